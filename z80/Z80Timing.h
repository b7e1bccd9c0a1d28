// Z80 instruction sizes and T-states: a table of every documented instruction form and of the
// undocumented ones real sources use, a matcher that finds the forms of the instructions on one
// source line, and the sum over a range of lines that the status bar's timing pane shows. Free
// of any view.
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
    F,       // f: only in f,(c)
    I,
    R,
    IXHalf,  // ixh ixl (also xh xl, hx lx)
    IYHalf,  // iyh iyl (also yh yl, hy ly)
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
    Zero,    // the number 0: only out (c),0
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
    // A third operand: the register a DD CB / FD CB instruction also copies its result to. Last,
    // so that the rows of two operands leave it out.
    Z80Operand op3 = Z80Operand::None;

    int OperandCount() const
    {
        return (op1 != Z80Operand::None) + (op2 != Z80Operand::None) + (op3 != Z80Operand::None);
    }
    uint8_t TNotTaken() const { return nTNotTaken ? nTNotTaken : nT; }
};

// Every form, grouped by mnemonic.
std::span<const Z80Form> Z80Forms();

// The most forms one line may hold; a line of more counts nothing.
constexpr int Z80_MAX_FORMS_PER_LINE = 16;

// The forms of the instructions on one line, in order, written to forms; their count, 0 for a
// line that holds none (blank, comment, directive, data, equ, a label alone) and for a line that
// is not exactly a sequence of known forms: one wrong or unknown part (an operand the table does
// not know, trailing text, an empty instruction between separators) makes the whole line count
// nothing, since a wrong figure is worse than none. Instructions are separated by \ or, after
// the operands, by :, and only the first may carry a label; a final \ continues the line and
// separates nothing. push and pop take several operands (one instruction each); ld of two
// register pairs (ld bc,de) stands for the two loads of their halves. dwStartState is the
// parser's state at the start of the line (LineParser.h): a line that starts inside a block
// comment is read from where the comment ends; one continuing a string, a directive or a line
// comment holds no instruction. At most forms.size() forms are written; a line of more counts
// nothing.
int MatchZ80Forms(std::string_view line, uint32_t dwStartState, std::span<const Z80Form*> forms);

// The form of a line that holds exactly one instruction, else null (see MatchZ80Forms).
const Z80Form* MatchZ80Line(std::string_view line, uint32_t dwStartState = 0);

struct CZ80Sum {
    uint64_t nT = 0;
    uint64_t nTNotTaken = 0;
    uint64_t nBytes = 0;
    int64_t nInstructions = 0;

    bool operator==(const CZ80Sum&) const = default;
    CZ80Sum& operator+=(const CZ80Sum& other)
    {
        nT += other.nT;
        nTNotTaken += other.nTNotTaken;
        nBytes += other.nBytes;
        nInstructions += other.nInstructions;
        return *this;
    }
};

// The sum over lines nFirst to nLast of the buffer, both included; dwStartState is the parser's
// state at the start of nFirst.
CZ80Sum SumZ80Lines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t dwStartState);

// The same sum on the calling thread alone; dwState goes in as the state at the start of nFirst
// and comes out as the state at the end of nLast, so that a run can continue where one ended.
CZ80Sum SumZ80Run(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t& dwState);
// The parser's state at the end of nLast when nFirst starts in dwState, without matching: most
// lines need no parse at all for it.
uint32_t Z80StateAfterLines(const CVantorTextBuffer& buffer, int nFirst, int nLast, uint32_t dwState);

// The pane's text: "T 41/46, 12 B", "T 10, 3 B" when every branch takes as long as it does not,
// empty when no instruction was counted. A figure too wide for the pane ("T 99999/99999, 9999 B")
// shows in thousands or millions with a k or M after it, rounded down.
std::string FormatZ80Sum(const CZ80Sum& sum);
