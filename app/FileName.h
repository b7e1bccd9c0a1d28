// File names as the system gives them: bytes, which need not be UTF-8 ("caf\xE9.kas" from a
// Latin-1 system). They stay bytes everywhere; a QString is made of one only to show it, and a
// name Qt gives (a file dialog, a drop) is turned into the system's bytes at once.
#pragma once

#include <QString>

#include <string>

class QUrl;

// The name to show: what is not UTF-8 shows as U+FFFD. Never turned back into a file name.
QString FileNameForDisplay(const std::string& strPath);
// The system's bytes for a name that Qt gives.
std::string FileNameFromQt(const QString& path);
// The bytes of a dropped file: the URL's percent-encoded path decoded, so that a byte which is
// not UTF-8 (%E9) stays that byte.
std::string FileNameFromUrl(const QUrl& url);
// The absolute form of the name (from the working folder), without "." and ".." parts.
std::string AbsoluteFileName(const std::string& strPath);
// The last part of the name: "b.kas" of "/a/b.kas".
std::string LastPartOfFileName(const std::string& strPath);
// The folder of an absolute name: "/a" of "/a/b.kas".
std::string FolderOfFileName(const std::string& strPath);
// Whether the name is that of a folder.
bool IsFolder(const std::string& strPath);
