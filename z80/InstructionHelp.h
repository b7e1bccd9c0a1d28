// What the instruction help tooltip says of a form of the timing table: the form as the manual
// writes it, its bytes and T-states, its flags and one line of what it does; and which form of a
// source line a mnemonic under the pointer stands for. Free of any view.
#pragma once

#include "z80/Dialect.h"
#include "z80/Z80Timing.h"

#include <cstdint>
#include <string>
#include <string_view>

// The flags column letters, for S Z H P/V N C in that order: the flag's own letter (S, Z, H, N,
// C; V for overflow or P for parity in the P/V slot) when the instruction sets it from its
// result; 0 or 1 when it always clears or sets it; - when it leaves it alone; X when it changes
// it in a way the manual leaves undefined; * in the P/V slot when it holds something else than
// overflow or parity (IFF2, BC not 0), which the note names.
struct CInstructionHelp {
    std::string strForm;    // "ld r,(ix+d)"
    char szFlags[7] = {};   // "SZHV0C"
    std::string strEffect;  // "r ← (IX+d)", UTF-8
    std::string strNote;    // what a * or X in the flags means, or what else to know; may be empty
    bool bUndocumented = false;
};

// The help of a form of Z80Forms(). Every form has its form text, flags and effect.
CInstructionHelp InstructionHelpOf(const Z80Form& form);

// The tooltip's text, lines separated by \n (UTF-8):
//   djnz e
//   2 bytes, 13/8 T-states
//   Flags (S Z H P/V N C): - - - - - -
//   B ← B-1, if B ≠ 0: PC ← PC+e
// then the note and "Undocumented instruction." when they apply.
std::string FormatInstructionHelp(const Z80Form& form);

// The form that the mnemonic word at nChar of the line stands for, as MatchZ80Forms reads the
// line; null when the word there is no mnemonic of an instruction the matcher found (a comment,
// a line the matcher does not count, a pseudo-instruction such as ld bc,de or push bc,de that
// stands for several forms).
const Z80Form* FormAtMnemonic(std::string_view line, uint32_t dwStartState, int nChar, Z80Dialect dialect);

// The colour index the colouring gives the character at nChar (CI_KEYWORD, CI_NUMBER,
// CI_COMMENT, CI_NORMALTEXT, ...).
int WordColorAt(std::string_view line, uint32_t dwStartState, int nChar, Z80Dialect dialect);

// The value of the number at nChar as hexadecimal, decimal and binary ("1Fh = 31 = 11111b"):
// a word the colouring shows as a number (IsNumberToken) that begins with a digit and is one of
// 0x1f, 1fh or 31. Empty elsewhere: in a comment or string, on 1.5 or 2e3, on a value wider
// than 32 bits.
std::string NumberHelpAt(std::string_view line, uint32_t dwStartState, int nChar, Z80Dialect dialect);
