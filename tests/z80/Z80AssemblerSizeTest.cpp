// The timing table's byte counts against two real assemblers: every form with every spelling of
// its operands is assembled on its own with z80asm and with pasmo, and the size of the output
// must be the table's; so must the other spellings a line may use (brackets, several
// instructions), summed over the line's forms. Both assemblers are installed by
// tools/debian-packages.txt; a missing one fails the test.
#include "z80/Z80Timing.h"

#include "tests/z80/Z80FormText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Forms of the table an assembler does not know, by a rule over the form.
struct CRefusedForms {
    // Names the group of forms in the failure message for a rule that refuses nothing and in the
    // list printed at the end of the test; it takes no part in matching.
    const char* pszWhat;
    // A plain function pointer, so a rule is a named function or a lambda without captures. It
    // judges a whole form, so every operand spelling of that form is refused together.
    bool (*refuses)(const Z80Form& form);
    const char* pszReason;
};

// What one run of the test needs to know about an assembler: how to call it, how to write a line
// for it, and what to hold back. A line of the table can be refused by its text or by a rule over
// its form, an alias line by its text alone.
struct CAssembler {
    const char* pszName;
    // The command line for source and output file names.
    std::string (*command)(const std::string& strSource, const std::string& strOutput);
    // The line as this assembler must be given it.
    std::string (*spell)(const std::string& strLine);
    // Lines this assembler cannot take at all, with the reason.
    std::vector<std::pair<std::string, const char*>> refused;
    // Each rule must refuse at least one form of the table, otherwise the test fails.
    std::vector<CRefusedForms> refusedForms;
    // Lines of kAliasLines it cannot take or assembles as something else, with the reason.
    std::vector<std::pair<std::string, const char*>> refusedAliases;
};

// Spellings beside the table's own, each line summed over the forms the matcher finds on it.
const char* const kAliasLines[] = {
    "jp [hl]",     "jp [ix]",    "ld a,[hl]",       "ld [hl],a",          "ld a,[ix+5]",    "set 7,[iy-2]",
    "ld a,[1234h]", "ld a,hx",   "ld lx,5",         "ld bc,de",           "ld ix,de",       "push hl,de",
    "pop af,bc,de", "nop \\ nop", "ld e,(hl) \\ inc hl", "ld a,b : inc a", "LD A,(IX+5)",
    "ld b,rlc (ix+5)",
};

// The string_view on the right makes this a comparison of the characters; two char pointers would
// be compared by address.
bool Is(const Z80Form& form, std::string_view mnemonic) { return form.pszMnemonic == mnemonic; }

// The last three names, sll, sli and sl1, are one undocumented shift. CopiesToRegister needs all
// of them, because each can carry a copy register.
bool IsShift(const Z80Form& form)
{
    for (const char* psz : {"rlc", "rl", "rrc", "rr", "sla", "sra", "srl", "sll", "sli", "sl1"})
        if (Is(form, psz))
            return true;
    return false;
}

// rlc (ix+5),b and res 0,(ix+5),a: the DD CB forms that copy the result to a register.
bool CopiesToRegister(const Z80Form& form)
{
    // A third operand is by itself a copy, as in res 0,(ix+5),a, where the bit and the memory take
    // the first two places. A shift has no bit number, so its copy register comes second, as in
    // rlc (ix+5),b; the mnemonic is checked there because other instructions also have a plain
    // register second.
    return form.op3 != Z80Operand::None || (IsShift(form) && form.op2 == Z80Operand::R8);
}

bool IsJumpToPair(const Z80Form& form)
{
    using enum Z80Operand;
    // These classes are the bare register names. The spellings with parentheses are classes of
    // their own (MemHL, MemIX, MemIY), so jp (hl) is still assembled.
    return Is(form, "jp") && (form.op1 == HL || form.op1 == IX || form.op1 == IY);
}

// The quoted af' is a separate class, AFAlt, so this rule leaves ex af,af' alone.
bool IsExAfAf(const Z80Form& form) { return Is(form, "ex") && form.op2 == Z80Operand::AF; }

// Only the first operand is looked at: ex de,hl begins with DE and ex (sp),hl with MemSP, so
// neither is caught.
bool IsExHlDe(const Z80Form& form) { return Is(form, "ex") && form.op1 == Z80Operand::HL; }

bool IsInFlagsOnly(const Z80Form& form)
{
    // The empty second operand marks the bare in (c). The spelling in f,(c) has F first and is not
    // matched here, which is why the pasmo rule tests for F as well.
    return Is(form, "in") && form.op1 == Z80Operand::MemC && form.op2 == Z80Operand::None;
}

const char* const kNoSeparators = "no instruction separators";
const char* const kNoPairLoads = "no ld of two register pairs";
const char* const kNoHalvesHxLx = "no hx/lx names for the IX halves";
const char* const kNoUnquotedExAf = "ex af,af only with the quote";
const char* const kNoExHlDe = "ex de,hl only in that order";
const char* const kNoJumpToPair = "jp (hl), jp (ix) and jp (iy) only with the parentheses";

bool OnPath(const char* pszProgram)
{
    // The shell's command -v exits with 0 when it finds the program, and its output is thrown
    // away. The name goes into the command unquoted, so it must be a single plain word.
    return std::system(("command -v " + std::string(pszProgram) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReplaceAll(std::string strText, const std::string& strFrom, const std::string& strTo)
{
    // The search goes on behind the inserted text, so a replacement that contains strFrom is not
    // replaced again without end. strFrom must not be empty, because an empty string is found at
    // every position.
    for (size_t n = strText.find(strFrom); n != std::string::npos; n = strText.find(strFrom, n + strTo.size()))
        strText.replace(n, strFrom.size(), strTo);
    return strText;
}

std::string SpellForZ80asm(const std::string& strLine)
{
    // z80asm crashes on a bare (ix) or (iy) as a data operand; it takes (ix+0). jp (ix) is fine.
    if (strLine.starts_with("jp "))
        return strLine;
    // The closing parenthesis is part of the search text, so (ix+5) stays as it is while ld a,(ix)
    // becomes ld a,(ix+0). The size does not change, because the indexed form carries a
    // displacement byte either way.
    return ReplaceAll(ReplaceAll(strLine, "(ix)", "(ix+0)"), "(iy)", "(iy+0)");
}

std::string SpellAsIs(const std::string& strLine) { return strLine; }

const char* const kZ80asmHalves =
    "z80asm reads an IX/IY half after \"ld a,\" and after inc or dec as a symbol, not as a register";

// The position in this vector is the test parameter, so a further assembler also needs its index
// in the Values list at the end.
std::vector<CAssembler> Assemblers()
{
    std::vector<std::pair<std::string, const char*>> z80asmRefused;
    // Four halves with three instructions each give twelve whole lines, such as "inc ixh". They
    // are listed by text because a rule would drop every spelling of a form. The text must equal
    // what AllFormLines writes, with no blank after the comma.
    for (const char* pszHalf : {"ixh", "ixl", "iyh", "iyl"}) {
        z80asmRefused.push_back({std::string("ld a,") + pszHalf, kZ80asmHalves});
        z80asmRefused.push_back({std::string("inc ") + pszHalf, kZ80asmHalves});
        z80asmRefused.push_back({std::string("dec ") + pszHalf, kZ80asmHalves});
    }
    return {
        {"z80asm",
         [](const std::string& strSource, const std::string& strOutput) {
             return "z80asm -i '" + strSource + "' -o '" + strOutput + "'";
         },
         SpellForZ80asm, z80asmRefused,
         {{"sll and sl1", [](const Z80Form& f) { return Is(f, "sll") || Is(f, "sl1"); },
           "z80asm knows the undocumented shift only as sli"},
          {"jp hl, jp ix, jp iy", IsJumpToPair, kNoJumpToPair},
          {"ex af,af", IsExAfAf, kNoUnquotedExAf},
          {"ex hl,de", IsExHlDe, kNoExHlDe},
          {"in (c)", IsInFlagsOnly, "z80asm writes it in f,(c)"}},
         {{"jp [hl]", "z80asm has no square brackets"},
          {"jp [ix]", "z80asm has no square brackets"},
          {"ld a,[hl]", "z80asm has no square brackets and makes another instruction of it (4a) without an error"},
          {"ld [hl],a", "z80asm has no square brackets"},
          {"ld a,[ix+5]", "z80asm has no square brackets and makes another instruction of it (4a) without an error"},
          {"set 7,[iy-2]", "z80asm has no square brackets"},
          {"ld a,[1234h]", "z80asm has no square brackets and makes another instruction of it (4a) without an error"},
          {"ld a,hx", kNoHalvesHxLx},
          {"ld lx,5", kNoHalvesHxLx},
          {"ld bc,de", kNoPairLoads},
          {"ld ix,de", kNoPairLoads},
          {"push hl,de", "z80asm pushes the first register only and ignores the rest without an error"},
          {"pop af,bc,de", "z80asm pops the first register only and ignores the rest without an error"},
          {"nop \\ nop", "z80asm ignores what follows the first instruction"},
          {"ld e,(hl) \\ inc hl", "z80asm ignores what follows the first instruction"},
          {"ld a,b : inc a", "z80asm ignores what follows the first instruction"},
          {"ld b,rlc (ix+5)", "z80asm makes no bytes of it, without an error"}}},
        {"pasmo",
         [](const std::string& strSource, const std::string& strOutput) {
             // pasmo takes the two names by position, the source first and the output second.
             return "pasmo '" + strSource + "' '" + strOutput + "'";
         },
         SpellAsIs,
         {},
         {{"DD CB forms with a register copy", CopiesToRegister, "pasmo has no DD CB / FD CB forms with a copy"},
          {"sli and sl1", [](const Z80Form& f) { return Is(f, "sli") || Is(f, "sl1"); },
           "pasmo knows the undocumented shift only as sll"},
          {"jp hl, jp ix, jp iy", IsJumpToPair, kNoJumpToPair},
          {"ex af,af", IsExAfAf, kNoUnquotedExAf},
          {"ex hl,de", IsExHlDe, kNoExHlDe},
          {"in (c), in f,(c)",
           [](const Z80Form& f) { return Is(f, "in") && (f.op1 == Z80Operand::F || IsInFlagsOnly(f)); },
           "pasmo has no in that only sets the flags"},
          {"out (c),0", [](const Z80Form& f) { return Is(f, "out") && f.op2 == Z80Operand::Zero; },
           "pasmo has no out (c),0"}},
         {{"ld a,hx", kNoHalvesHxLx},
          {"ld lx,5", kNoHalvesHxLx},
          {"ld bc,de", kNoPairLoads},
          {"ld ix,de", kNoPairLoads},
          {"push hl,de", "pasmo takes one register per push"},
          {"pop af,bc,de", "pasmo takes one register per pop"},
          {"nop \\ nop", kNoSeparators},
          {"ld e,(hl) \\ inc hl", kNoSeparators},
          {"ld a,b : inc a", kNoSeparators},
          {"ld b,rlc (ix+5)", "pasmo has no ld r,shift (ix+d) spelling of the DD CB copies"}}},
    };
}

// The whole line must match exactly, including case and blanks. The same lookup serves the refused
// table lines and the refused aliases.
bool IsListed(const std::vector<std::pair<std::string, const char*>>& list, const std::string& strLine)
{
    for (const auto& [strRefused, pszReason] : list)
        if (strRefused == strLine)
            return true;
    return false;
}

// One matching rule or one listed text is enough to hold a line back.
bool IsRefused(const CAssembler& assembler, const kxtest::CFormLine& line)
{
    for (const CRefusedForms& rule : assembler.refusedForms)
        if (rule.refuses(*line.pForm))
            return true;
    return IsListed(assembler.refused, line.strLine);
}

// A line to assemble and the bytes the table gives it.
struct CSizedLine {
    std::string strLine;
    // The expected size of the whole line, which for an alias may be the sum of several forms.
    int nBytes;
};

// The lines of the table and the alias lines this assembler takes, with the table's sizes.
std::vector<CSizedLine> LinesFor(const CAssembler& assembler)
{
    std::vector<CSizedLine> lines;
    for (const kxtest::CFormLine& line : kxtest::AllFormLines())
        if (!IsRefused(assembler, line))
            lines.push_back({line.strLine, line.pForm->nBytes});
    for (const char* pszLine : kAliasLines) {
        if (IsListed(assembler.refusedAliases, pszLine))
            continue;
        // The array is not initialised, so only the first nForms entries may be read.
        const Z80Form* forms[Z80_MAX_FORMS_PER_LINE];
        // The 0 is the state the line starts in, with nothing carried over from a line above. A
        // line the matcher does not know gives no forms and an expected size of 0, which shows up
        // as a difference as soon as the assembler writes any byte.
        const int nForms = MatchZ80Forms(pszLine, 0, forms);
        int nBytes = 0;
        for (int i = 0; i < nForms; ++i)
            nBytes += forms[i]->nBytes;
        lines.push_back({pszLine, nBytes});
    }
    return lines;
}

class AssemblerSizes : public testing::TestWithParam<int> {};

TEST_P(AssemblerSizes, MatchTheTableForEveryForm)
{
    // A copy, because the vector Assemblers returns is gone at the end of this statement and a
    // reference into it would dangle.
    const CAssembler assembler = Assemblers()[size_t(GetParam())];
    // Stops here, since without the program every single line would be reported as not assembled.
    ASSERT_TRUE(OnPath(assembler.pszName)) << assembler.pszName << " is not installed (tools/debian-packages.txt)";
    CTempDir dir;
    ASSERT_FALSE(dir.Path().empty());

    // Every refused line must be a line of the table or of the aliases, and every rule must
    // refuse some form, so that the lists cannot go stale.
    const std::vector<kxtest::CFormLine> tableLines = kxtest::AllFormLines();
    for (const auto& [strRefused, pszReason] : assembler.refused) {
        bool bKnown = false;
        for (const kxtest::CFormLine& line : tableLines)
            bKnown = bKnown || line.strLine == strRefused;
        EXPECT_TRUE(bKnown) << strRefused << " is listed as refused but is no line of the table";
    }
    // Rules are tried on the forms themselves, not on their spelled lines, because a rule sees
    // nothing of the spelling.
    for (const CRefusedForms& rule : assembler.refusedForms) {
        bool bUsed = false;
        for (const Z80Form& form : Z80Forms())
            bUsed = bUsed || rule.refuses(form);
        EXPECT_TRUE(bUsed) << "the rule for " << rule.pszWhat << " refuses no form";
    }
    for (const auto& [strRefused, pszReason] : assembler.refusedAliases)
        EXPECT_TRUE(std::find(std::begin(kAliasLines), std::end(kAliasLines), strRefused) != std::end(kAliasLines))
            << strRefused << " is listed as refused but is no alias line";
    // Complete before the workers start and not changed afterwards, so they read it without a
    // lock.
    const std::vector<CSizedLine> lines = LinesFor(assembler);

    std::atomic<size_t> nNext{0};
    std::mutex mutex;
    std::vector<std::string> differences;
    // Each worker has its own source, output and log file, named by its number, so that no process
    // overwrites what another is reading. The lambda holds references to the locals above, so the
    // workers must be joined before the test returns.
    auto work = [&](int nWorker) {
        const std::string strSource = dir / ("w" + std::to_string(nWorker) + ".asm");
        const std::string strOutput = dir / ("w" + std::to_string(nWorker) + ".bin");
        const std::string strLog = dir / ("w" + std::to_string(nWorker) + ".log");
        // The atomic increment hands each index to exactly one worker. Each worker stops at its
        // first index past the end.
        for (size_t i = nNext++; i < lines.size(); i = nNext++) {
            const CSizedLine& line = lines[i];
            const std::string strSpelled = assembler.spell(line.strLine);
            // Without this, an assembler that writes nothing would leave the previous line's
            // output in place and its size would be taken for this line's. A file that is not
            // there yet is no error.
            std::filesystem::remove(strOutput);
            // The tab keeps the mnemonic out of column 0, where an assembler may read a label.
            WriteFileBytes(strSource, "\t" + strSpelled + "\n");
            const int nStatus = std::system((assembler.command(strSource, strOutput) + " >'" + strLog + "' 2>&1").c_str());
            std::error_code ec;
            // The error_code form reports a missing output in ec. The other form would throw, and
            // an exception leaving a thread ends the whole program.
            const auto nSize = std::filesystem::file_size(strOutput, ec);
            std::string strProblem;
            // Only the length is compared, not the bytes. An assembler that quietly makes another
            // instruction of the same length would pass, so such lines belong in the refused
            // lists.
            if (nStatus != 0 || ec)
                strProblem = "not assembled: " + ReadFileBytes(strLog);
            else if (nSize != uintmax_t(line.nBytes))
                strProblem = std::to_string(nSize) + " bytes, the table says " + std::to_string(line.nBytes);
            if (!strProblem.empty()) {
                // Only the shared list needs the lock; the assembling itself runs in parallel. The
                // order of the entries depends on which worker finishes first.
                std::lock_guard lock(mutex);
                differences.push_back(strSpelled + ": " + strProblem);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int n = 0; n < 4; ++n)
        workers.emplace_back(work, n);
    // After the joins no worker touches the list of differences, so it is read below without the
    // lock. A thread destroyed unjoined would end the program.
    for (std::thread& worker : workers)
        worker.join();

    std::string strAll;
    for (const std::string& s : differences)
        strAll += s + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << strAll;
    // Printed on success too, so that the log shows which lines and forms the result does not
    // cover.
    for (const auto& [strRefused, pszReason] : assembler.refused)
        std::printf("not given to %s: %s (%s)\n", assembler.pszName, strRefused.c_str(), pszReason);
    for (const CRefusedForms& rule : assembler.refusedForms)
        std::printf("not given to %s: %s (%s)\n", assembler.pszName, rule.pszWhat, rule.pszReason);
    for (const auto& [strRefused, pszReason] : assembler.refusedAliases)
        std::printf("not given to %s: %s (%s)\n", assembler.pszName, strRefused.c_str(), pszReason);
}

// The parameters are indices into Assemblers. The generator makes pszName part of the test's name,
// so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Z80Timing, AssemblerSizes, testing::Values(0, 1),
                         [](const auto& info) { return std::string(Assemblers()[size_t(info.param)].pszName); });

}  // namespace
