// The string table: the texts that code loads by number, and the status prompts and tooltips of commands.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Copies string nID into out and returns true; returns false and leaves out
// untouched when the table has no string of that number.
bool LoadResString(unsigned nID, std::string& out);

// The text of string nID, or an empty view when there is none. The view refers
// to static data and stays valid for the life of the program.
std::string_view ResString(unsigned nID);

// String nID with each "%s" replaced by the next argument, in order; an empty argument still
// leaves the text around it ("&Undo \tCtrl+Z").
std::string FormatResString(unsigned nID, std::initializer_list<std::string_view> args);
