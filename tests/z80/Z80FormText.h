// Source lines for every form of the Z80 timing table: each operand class spelled out with every
// register it stands for and a sample expression, as a programmer would write them.
#pragma once

#include "z80/Z80Timing.h"

#include <string>
#include <vector>

namespace kxtest {

// The spellings an operand class stands for, independent of the matcher's own lists.
inline std::vector<std::string> SpellingsOf(Z80Operand op)
{
    using enum Z80Operand;
    switch (op) {
    case None: return {};
    case R8: return {"b", "c", "d", "e", "h", "l", "a"};
    case R8Index: return {"b", "c", "d", "e", "a"};
    case A: return {"a"};
    case F: return {"f"};
    case I: return {"i"};
    case R: return {"r"};
    case IXHalf: return {"ixh", "ixl"};
    case IYHalf: return {"iyh", "iyl"};
    case BC: return {"bc"};
    case DE: return {"de"};
    case HL: return {"hl"};
    case SP: return {"sp"};
    case AF: return {"af"};
    case AFAlt: return {"af'"};
    case IX: return {"ix"};
    case IY: return {"iy"};
    case SS: return {"bc", "de", "hl", "sp"};
    case QQ: return {"bc", "de", "hl", "af"};
    case PX: return {"bc", "de", "ix", "sp"};
    case PY: return {"bc", "de", "iy", "sp"};
    case DDNoHL: return {"bc", "de", "sp"};
    case MemHL: return {"(hl)"};
    case MemBC: return {"(bc)"};
    case MemDE: return {"(de)"};
    case MemSP: return {"(sp)"};
    case MemC: return {"(c)"};
    case MemIX: return {"(ix)"};
    case MemIY: return {"(iy)"};
    case MemIXd: return {"(ix+5)", "(ix-3)", "(ix)"};
    case MemIYd: return {"(iy+5)", "(iy-3)", "(iy)"};
    case MemNN: return {"(12h)"};
    // Small enough for a relative jump from address 0.
    case N: return {"12h"};
    case Zero: return {"0"};
    case Cond: return {"nz", "z", "nc", "c", "po", "pe", "p", "m"};
    case CondJR: return {"nz", "z", "nc", "c"};
    case Bit: return {"0", "3", "7"};
    case ImMode: return {"0", "1", "2"};
    case RstAddr: return {"0", "8", "10h", "18h", "20h", "28h", "30h", "38h"};
    }
    return {};
}

struct CFormLine {
    const Z80Form* pForm;
    std::string strLine;  // "ld b,(ix+5)", "res 3,(iy-3),a"
};

// Every form of the table with every spelling of its operands.
inline std::vector<CFormLine> AllFormLines()
{
    std::vector<CFormLine> lines;
    for (const Z80Form& form : Z80Forms()) {
        // The operand lists, each operand in every spelling, one slot after the other.
        std::vector<std::string> texts = {""};
        for (Z80Operand op : {form.op1, form.op2, form.op3}) {
            if (op == Z80Operand::None)
                break;
            std::vector<std::string> longer;
            for (const std::string& text : texts)
                for (const std::string& spelling : SpellingsOf(op))
                    longer.push_back(text.empty() ? spelling : text + "," + spelling);
            texts = std::move(longer);
        }
        for (const std::string& text : texts)
            lines.push_back({&form, text.empty() ? std::string(form.pszMnemonic) : form.pszMnemonic + (" " + text)});
    }
    return lines;
}

}  // namespace kxtest
