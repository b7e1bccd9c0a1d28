// Z80 instruction sizes and T-states: a table of every documented instruction form, a matcher
// that finds the form of one source line, and the sum over a range of lines that the status
// bar's timing pane shows. Free of any view.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CVantorTextBuffer;

// What an operand slot of a form accepts. Classes of registers are written as the manual writes
// them (r, ss, qq, pp, rr, cc); the IX/IY halves are their own classes since a prefixed
// instruction cannot mix them with h, l or the other index register's halves.
enum class Z80Operand : uint8_t {
    None,
    R8,      // b c d e h l a
    R8Index, // b c d e a: the registers an instruction on ixh/ixl or iyh/iyl may name beside it
    A,
    I,
    R,
    IXHalf,  // ixh ixl (also xh xl)
    IYHalf,  // iyh iyl (also yh yl)
    BC,
    DE,
    HL,
    SP,
    AF,
    AFAlt,   // af'
    IX,
    IY,
    SS,      // bc de hl sp
    QQ,      // bc de hl af
    PX,      // bc de ix sp
    PY,      // bc de iy sp
    DDNoHL,  // bc de sp: the ED-prefixed 16-bit loads from and to memory
    MemHL,   // (hl)
    MemBC,
    MemDE,
    MemSP,
    MemC,    // (c) of in and out
    MemIX,   // (ix) of jp only
    MemIY,
    MemIXd,  // (ix+d), (ix-d) or (ix)
    MemIYd,
    MemNN,   // (expression)
    N,       // an expression: a byte, a word, a jump target
    Cond,    // nz z nc c po pe p m
    CondJR,  // nz z nc c
    Bit,     // 0 to 7
    ImMode,  // 0 1 2
    RstAddr, // 0 8 10h 18h 20h 28h 30h 38h
};

struct Z80Form {
    const char* pszMnemonic;
    Z80Operand op1;
    Z80Operand op2;
    uint8_t nBytes;
    uint8_t nT;          // taken, for the forms that branch or repeat
    uint8_t nTNotTaken;  // not taken or the last round of a repeat; 0 when it does not branch

    uint8_t TNotTaken() const { return nTNotTaken ? nTNotTaken : nT; }
};

// Every form, grouped by mnemonic.
std::span<const Z80Form> Z80Forms();

// The form of the instruction on one line, or null for a line that holds none (blank, comment,
// directive, data, equ, a label alone, text the table does not know). dwStartState is the
// parser's state at the start of the line (LineParser.h): a line that starts inside a block
// comment is read from where the comment ends; one continuing a string, a directive or a line
// comment holds no instruction.
const Z80Form* MatchZ80Line(std::string_view line, uint32_t dwStartState = 0);

struct CZ80Sum {
    uint64_t nT = 0;
    uint64_t nTNotTaken = 0;
    uint64_t nBytes = 0;
    int64_t nInstructions = 0;

    bool operator==(const CZ80Sum&) const = default;
};

// The sum over lines nFirst to nLast of the buffer, both included; dwStartState is the parser's
// state at the start of nFirst.
CZ80Sum SumZ80Lines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t dwStartState);

// The pane's text: "T 41/46, 12 B", "T 10, 3 B" when every branch takes as long as it does not,
// empty when no instruction was counted. A figure too wide for the pane ("T 99999/99999, 9999 B")
// shows in thousands or millions with a k or M after it, rounded down.
std::string FormatZ80Sum(const CZ80Sum& sum);
