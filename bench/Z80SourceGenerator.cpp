// Generation of Z80 assembler source for the benchmarks, and scratch files to hold it.
#include "bench/Z80SourceGenerator.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kxbench {
namespace {

// splitmix64: small, fast, and the same sequence on every platform and library, which
// the standard distributions do not promise.
class Random {
public:
    // The seed is the state itself. Zero works as well as other seeds, because Next adds its
    // constant before it mixes.
    explicit Random(uint64_t seed) : m_state(seed) {}

    // The state moves by an odd constant, so it passes through all 2^64 values before it repeats.
    // The shifts and multiplications work on a copy and never feed back into the state.
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [0, n).
    unsigned Below(unsigned n) { return unsigned((Next() >> 32) * n >> 32); }
    // A value in [lo, hi].
    int Between(int lo, int hi) { return lo + int(Below(unsigned(hi - lo + 1))); }
    // True with the given chance in percent.
    bool Percent(unsigned p) { return Below(100) < p; }
    // Costs exactly one draw whatever the table. The table's length decides which entry a draw
    // lands on, so adding or removing a word changes the generated text even for the same seed.
    template <typename T, size_t N>
    const T& Pick(const std::array<T, N>& items)
    {
        return items[Below(unsigned(N))];
    }

private:
    uint64_t m_state;
};

// A word listed twice, as "counter" is, comes up twice as often.
constexpr std::array<std::string_view, 64> kCommentWords = {
    "load",      "the",        "sprite",    "counter",   "for",       "next",      "frame",     "clear",
    "screen",    "attribute",  "pointer",   "to",        "table",     "byte",      "keep",      "flags",
    "wait",      "vertical",   "blank",     "border",    "colour",    "save",      "registers", "restore",
    "scroll",    "row",        "column",    "check",     "key",       "pressed",   "high",      "low",
    "nibble",    "carry",      "set",       "if",        "bank",      "page",      "music",     "tick",
    "buffer",    "end",        "of",        "list",      "player",    "score",     "lives",     "timer",
    "interrupt", "collision",  "background", "character", "address",  "keyboard",  "counter",   "loop",
    "HL",        "DE",         "BC",        "points",    "into",      "remaining", "previous",  "offset",
};

constexpr std::array<std::string_view, 32> kNameHeads = {
    "draw",  "clear", "print", "scan",  "read",  "write", "init",  "update",
    "move",  "copy",  "fill",  "test",  "wait",  "play",  "load",  "save",
    "check", "set",   "get",   "reset", "show",  "hide",  "scroll", "plot",
    "calc",  "find",  "next",  "send",  "recv",  "mix",   "decode", "spin",
};

// Shared by routine names, data labels and constants. Entries must be plain lower-case letters,
// because Constants turns them to upper case by arithmetic on each character.
constexpr std::array<std::string_view, 32> kNameTails = {
    "sprite", "screen", "char",   "string", "keys",   "joy",    "tape",   "block",
    "line",   "attr",   "border", "sound",  "note",   "frame",  "score",  "lives",
    "map",    "tile",   "enemy",  "player", "bullet", "table",  "buffer", "irq",
    "port",   "bank",   "font",   "digit",  "timer",  "level",  "menu",   "row",
};

constexpr std::array<std::string_view, 7> kReg8 = {"a", "b", "c", "d", "e", "h", "l"};
constexpr std::array<std::string_view, 4> kReg16 = {"bc", "de", "hl", "sp"};
constexpr std::array<std::string_view, 4> kPushable = {"af", "bc", "de", "hl"};
constexpr std::array<std::string_view, 4> kConditions = {"nz", "z", "nc", "c"};
// Each entry carries its own separator, "a," or a space, so the operand can follow directly. The
// entries of kShiftOps do not, and Instruction adds the space there.
constexpr std::array<std::string_view, 8> kAluOps = {"add a,", "adc a,", "sub ", "sbc a,",
                                                     "and ",   "xor ",   "or ",  "cp "};
constexpr std::array<std::string_view, 8> kShiftOps = {"rlc", "rrc", "rl", "rr", "sla", "sra", "srl", "sll"};
// "ret" stands here three times, which gives it 3 chances in 20 against 1 for each other entry.
constexpr std::array<std::string_view, 20> kNoOperand = {
    "ret",  "exx",  "ldir", "lddr", "nop",  "di",   "ei",   "halt", "neg",  "cpl",
    "rlca", "rrca", "rla",  "rra",  "scf",  "ccf",  "daa",  "cpir", "ret",  "ret",
};
// Data writes these between double quotes without escaping, so an entry must not contain a double
// quote.
constexpr std::array<std::string_view, 16> kStrings = {
    "PRESS ANY KEY",  "GAME OVER",   "HIGH SCORE",     "Player 1",
    "Insert tape",    "Loading...",  "Kestrix demo",   "Level complete",
    "Hello, world",   "READY",       "Bonus: ",        "Lives left",
    "(C) 1987",       "Paused",      "Select option:", "Thanks for playing",
};
constexpr std::array<std::string_view, 12> kIncludes = {
    "hardware.inc", "macros.inc", "screen.inc", "sound.inc", "keys.inc",  "tape.inc",
    "font.inc",     "maps.inc",   "sprites.inc", "irq.inc",  "banks.inc", "debug.inc",
};
constexpr std::array<std::string_view, 8> kSymbols = {
    "DEBUG", "FAST_DRAW", "USE_AY", "NTSC", "BANKED", "CHEATS", "TAPE_TURBO", "SHOW_FPS",
};

// Builds the source one unit at a time in m_unit and appends it to m_out only when it fits. All
// choices come from the one m_random in a fixed order, so adding, dropping or reordering a single
// draw changes everything generated after it. An object is good for one Run, which moves the
// result out.
class Generator {
public:
    // Keeps a reference to the options, not a copy, so they must outlive the generator.
    Generator(const Z80SourceOptions& options) : m_options(options), m_random(options.seed)
    {
        m_eol = options.crlf ? "\r\n" : "\n";
    }

    // Alternates between making a unit and testing it against the budget. The first unit that does
    // not fit switches to single instructions until the budget is used up, and that also ends the
    // outer loop.
    Z80Source Run()
    {
        // A non-zero maxLines makes lines the budget, and targetBytes is then ignored.
        const bool byLines = m_options.maxLines != 0;
        // Only an estimate to avoid regrowth: 48 bytes a line, or the byte target with room for
        // the overrun of the last line. A longer text still grows as usual.
        m_out.text.reserve(byLines ? m_options.maxLines * 48 : m_options.targetBytes + 4096);
        Header();
        while (!Done()) {
            // A whole unit goes in only while it fits the budget; the last few lines are
            // single instructions, so the size comes out exact in lines, or within one
            // line in bytes.
            m_unit.clear();
            m_unitLines = 0;
            Unit();
            // Units go in whole or not at all, so a block comment, %if, %macro or %rep is never
            // cut off before its end. The draws spent on a rejected unit stay spent, which keeps
            // the result a function of the options alone.
            if (Fits(m_unit.size(), m_unitLines)) {
                m_out.text += m_unit;
                m_out.lines += m_unitLines;
            } else {
                // Each Instruction adds exactly one line. With maxLines 1000, 990 lines written
                // and a unit of 25 refused, ten instructions follow. In byte mode the loop stops
                // at the first line that reaches the target, so it overshoots by less than that
                // line.
                while (!Done()) {
                    m_unit.clear();
                    m_unitLines = 0;
                    Instruction();
                    m_out.text += m_unit;
                    m_out.lines += m_unitLines;
                }
            }
        }
        return std::move(m_out);
    }

private:
    bool Done() const
    {
        if (m_options.maxLines)
            return m_out.lines >= m_options.maxLines;
        return m_out.text.size() >= m_options.targetBytes;
    }
    // Filling the budget exactly still fits: with 95 lines written and a limit of 100, a unit of 5
    // goes in and one of 6 does not.
    bool Fits(size_t bytes, size_t lines) const
    {
        if (m_options.maxLines)
            return m_out.lines + lines <= m_options.maxLines;
        return m_out.text.size() + bytes <= m_options.targetBytes;
    }

    // Output into the current unit.
    void Put(std::string_view s) { m_unit += s; }
    void Put(char c) { m_unit += c; }
    // The one place that ends a line, so m_unitLines equals the line ends in m_unit. Text handed
    // to Put must hold no newline, or the line budget would be miscounted.
    void EndLine()
    {
        // Must come before the line end, since Utf8Comment works on the unfinished line. Blank
        // lines pass through here too and so get a comment of their own.
        if (m_options.utf8Comments)
            Utf8Comment();
        m_unit += m_eol;
        ++m_unitLines;
    }
    // Picks the notation by eighths: three for suffix hex, two for dollar hex, one for binary and
    // two for decimal. Values above 255 have no binary form here, so their decimal share is three.
    void Number(unsigned value)
    {
        char buf[24];
        switch (m_random.Below(8)) {
        case 0:
        case 1:
        case 2: {
            // Suffix hex; a leading letter needs a zero in front.
            int n = std::snprintf(buf, sizeof buf, value > 0xFF ? "%04Xh" : "%02Xh", value);
            // Letters sort after '9' in ASCII. So 200 gives "C8h" and becomes "0C8h", which cannot
            // be taken for a name, while 10 gives "0Ah" and needs nothing.
            if (buf[0] > '9')
                Put('0');
            Put(std::string_view(buf, size_t(n)));
            break;
        }
        case 3:
        case 4:
            Put(std::string_view(buf, size_t(std::snprintf(buf, sizeof buf, value > 0xFF ? "$%04X" : "$%02X", value))));
            break;
        case 5:
            if (value <= 0xFF) {
                Put('%');
                // Four digits are enough only up to 15, so 5 comes out as %0101 or %00000101,
                // while 16 and up take eight. The short circuit means that the extra draw happens
                // only for the small values.
                int width = value > 0x0F || m_random.Percent(50) ? 8 : 4;
                for (int bit = width - 1; bit >= 0; --bit)
                    Put((value >> bit) & 1 ? '1' : '0');
                break;
            }
            [[fallthrough]];
        default:
            Put(std::string_view(buf, size_t(std::snprintf(buf, sizeof buf, "%u", value))));
            break;
        }
    }
    // The 30 percent branch favours small numbers: about 34 percent of bytes come out below 16,
    // where an even spread would give 6.
    void Byte() { Number(m_random.Percent(30) ? m_random.Below(16) : m_random.Below(256)); }
    // Two draws in five land in 0x4000 to 0x5AFF, the rest anywhere in 16 bits. A result of 255 or
    // less is written in the short byte forms.
    void Word() { Number(m_random.Percent(40) ? 0x4000 + m_random.Below(0x1B00) : m_random.Below(0x10000)); }
    // The sign is always written, because the text follows "ix" or "iy" directly: -3 gives "-3", 5
    // gives "+5" and 0 gives "+0".
    void Displacement()
    {
        int d = m_random.Between(-8, 24);
        char buf[8];
        Put(std::string_view(buf, size_t(std::snprintf(buf, sizeof buf, d < 0 ? "%d" : "+%d", d))));
    }
    void Indexed()
    {
        Put(m_random.Percent(70) ? "(ix" : "(iy");
        Displacement();
        Put(')');
    }
    // Both bounds are included. Spaces go only between words, so the caller supplies whatever
    // stands before and after.
    void CommentWords(int lo, int hi)
    {
        int n = m_random.Between(lo, hi);
        for (int i = 0; i < n; ++i) {
            if (i)
                Put(' ');
            Put(m_random.Pick(kCommentWords));
        }
    }
    // The UTF-8 text of the variant at the end of the line being made: into its comment, or as
    // a comment of its own. A ';' inside quotes starts no comment, nor does one before the end
    // of a block comment on the line.
    void Utf8Comment()
    {
        // m_unit may hold many lines, so the scan starts after the last newline. That works for
        // CRLF too, as its '\n' comes last.
        const size_t nNewline = m_unit.rfind('\n');
        const size_t lineStart = nNewline == std::string::npos ? 0 : nNewline + 1;
        bool bComment = false;
        char quote = 0;
        for (size_t i = lineStart; i < m_unit.size() && !bComment; ++i) {
            const char c = m_unit[i];
            // A quote is closed only by the same character that opened it, so an apostrophe inside
            // double quotes changes nothing. The scan stops at the first ';' outside quotes.
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else
                bComment = c == ';';
        }
        // Text after the close of a block comment is code again, so the addition needs its own
        // ';'. Lines inside the block get the tab and ';' as well, which there is just more
        // comment text.
        if (m_unit.find("*/", lineStart) != std::string::npos)
            bComment = false;
        Put(bComment ? " caf\xC3\xA9 \xE2\x86\x92 \xE2\x94\x80 \xE6\x97\xA5\xE6\x9C\xAC"
                     : "\t; \xE2\x94\x80 caf\xC3\xA9 \xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC");
    }
    // A comment after the code of a line, tab-aligned to column 32 (tabs of 8) as most sources
    // do, or one tab after the code when the code is too long for that.
    void TrailingComment()
    {
        // Measures the line still being made, so this must run before EndLine.
        size_t lineStart = m_unit.rfind('\n');
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        size_t column = 0;
        for (size_t i = lineStart; i < m_unit.size(); ++i)
            column = m_unit[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
        // At least one tab always goes in, which keeps the comment apart from the code. After a
        // tab and "ld a,b" the column is 14, and three tabs lead through 16 and 24 to 32. Code
        // that ends at column 33 gets one tab, to 40.
        do {
            Put('\t');
            column = (column / 8 + 1) * 8;
        } while (column < 32);
        Put("; ");
        CommentWords(4, 10);
    }
    // The running number at the end makes each name unique, even when the same head and tail are
    // drawn again.
    void NewRoutineName()
    {
        m_routine.assign(m_random.Pick(kNameHeads));
        m_routine += '_';
        m_routine += m_random.Pick(kNameTails);
        m_routine += '_';
        m_routine += std::to_string(++m_routineCount);
        // A ring of the last 64 names: routine 1 goes into slot 0, and routine 65 replaces it. The
        // name is stored before the body is made, so a routine may call itself.
        m_known[(m_routineCount - 1) % m_known.size()] = m_routine;
        // Local labels belong to the routine above them, so numbering starts again at .l1.
        m_localCount = 0;
    }
    // A routine defined earlier (or the current one at the start).
    void KnownRoutine()
    {
        // Only filled slots may be drawn, since the others hold empty strings. Before the first
        // routine the target is the label that Header writes.
        size_t filled = std::min<size_t>(m_routineCount, m_known.size());
        if (filled == 0) {
            Put("start");
            return;
        }
        Put(m_known[m_random.Below(unsigned(filled))]);
    }
    // Writes the bare name, such as ".l3". The place that defines the label adds the colon.
    void LocalLabel(int n)
    {
        Put(".l");
        Put(std::to_string(n));
    }
    // A jump target: a local label defined earlier in the routine, or a routine.
    void JumpTarget()
    {
        // Labels 1 to m_localCount are already written, so local jumps always go backwards.
        // Instructions in a directive block after a routine can still use that routine's labels,
        // since only Data and a new routine reset the count.
        if (m_localCount > 0)
            LocalLabel(m_random.Between(1, m_localCount));
        else
            KnownRoutine();
    }
    // The 32 tails and 64 numbers make 2048 possible names, drawn afresh both where Data defines a
    // label and where an instruction refers to one.
    void DataLabel()
    {
        Put(m_random.Pick(kNameTails));
        Put("_data");
        Put(std::to_string(m_random.Below(64)));
    }

    // One tab-indented instruction line, with a trailing comment half of the time.
    void Instruction()
    {
        Put('\t');
        // The number of case labels on a branch is its weight in 32nds. Register loads have three,
        // and the default takes 28 to 31, so one instruction in eight has no operand. A new case
        // takes its share from the default.
        switch (m_random.Below(32)) {
        case 0:
        case 1:
        case 2:
            Put("ld ");
            Put(m_random.Pick(kReg8));
            Put(',');
            Put(m_random.Pick(kReg8));
            break;
        case 3:
        case 4:
            Put("ld ");
            Put(m_random.Pick(kReg8));
            Put(',');
            Byte();
            break;
        case 5:
        case 6:
            Put("ld ");
            Put(m_random.Pick(kReg8));
            Put(',');
            Indexed();
            break;
        case 7:
            Put("ld ");
            Indexed();
            Put(',');
            Put(m_random.Pick(kReg8));
            break;
        case 8:
        case 9:
            Put("ld ");
            Put(m_random.Pick(kReg16));
            Put(',');
            if (m_random.Percent(50))
                Word();
            else
                DataLabel();
            break;
        case 10:
            Put(m_random.Percent(50) ? "ld a,(" : "ld hl,(");
            DataLabel();
            Put(')');
            break;
        case 11:
            Put("ld (");
            DataLabel();
            Put(m_random.Percent(50) ? "),a" : "),hl");
            break;
        case 12:
            Put("ld a,(hl)");
            break;
        case 13:
            Put(m_random.Percent(50) ? "push " : "pop ");
            Put(m_random.Pick(kPushable));
            break;
        case 14:
        case 15:
            Put(m_random.Pick(kAluOps));
            if (m_random.Percent(50))
                Byte();
            else
                Put(m_random.Pick(kReg8));
            break;
        case 16:
            Put("add hl,");
            Put(m_random.Pick(kReg16));
            break;
        case 17:
            Put(m_random.Percent(50) ? "inc " : "dec ");
            // Both arms return a reference to a view of the same type, so one Put serves 8-bit and
            // 16-bit registers. Only the chosen table costs a draw.
            Put(m_random.Percent(60) ? m_random.Pick(kReg8) : m_random.Pick(kReg16));
            break;
        case 18:
            Put("jr ");
            Put(m_random.Pick(kConditions));
            Put(',');
            JumpTarget();
            break;
        case 19:
            Put("jp ");
            Put(m_random.Pick(kConditions));
            Put(',');
            KnownRoutine();
            break;
        case 20:
            Put("djnz ");
            JumpTarget();
            break;
        case 21:
        case 22:
            Put("call ");
            if (m_random.Percent(20)) {
                Put(m_random.Pick(kConditions));
                Put(',');
            }
            KnownRoutine();
            break;
        case 23:
            if (m_random.Percent(50)) {
                Put("out (");
                Byte();
                Put("),a");
            } else {
                Put("in a,(");
                Byte();
                Put(')');
            }
            break;
        case 24:
            // The second draw is made only when the first fails, which gives "bit" half of the
            // cases and "set" and "res" a quarter each.
            Put(m_random.Percent(50) ? "bit " : (m_random.Percent(50) ? "set " : "res "));
            Put(char('0' + m_random.Below(8)));
            Put(',');
            // The operand is indexed in 40 percent of cases; the rest is split evenly between (hl)
            // and a register, 30 percent each.
            if (m_random.Percent(40))
                Indexed();
            else
                Put(m_random.Percent(50) ? "(hl)" : m_random.Pick(kReg8));
            break;
        case 25:
            Put(m_random.Pick(kShiftOps));
            Put(' ');
            Put(m_random.Pick(kReg8));
            break;
        case 26:
            Put("ex de,hl");
            break;
        case 27:
            Put("sbc hl,");
            Put(m_random.Pick(kReg16));
            break;
        default:
            Put(m_random.Pick(kNoOperand));
            break;
        }
        // Nine instructions in ten get a trailing comment, so comment text makes up much of the
        // generated bytes.
        if (m_random.Percent(90))
            TrailingComment();
        EndLine();
    }

    // Takes no random draws, so these six lines are the same for every seed.
    void Header()
    {
        m_unit.clear();
        m_unitLines = 0;
        Put("/* Kestrix benchmark program: sprites, keyboard and sound for a 48K machine.");
        EndLine();
        Put("   Generated text; every build of the benchmarks makes the same bytes. */");
        EndLine();
        Put("%include \"hardware.inc\"");
        EndLine();
        Put("%define SCREEN 4000h");
        EndLine();
        Put("\torg 8000h");
        EndLine();
        Put("start:");
        EndLine();
        // All or nothing, like any other unit: a limit of five lines leaves the header out, and
        // the text then starts with the first unit from Run.
        if (Fits(m_unit.size(), m_unitLines)) {
            m_out.text += m_unit;
            m_out.lines += m_unitLines;
        }
    }

    // One draw picks the kind, and the limits are cumulative: 72 percent routines, 12 data, 6
    // constants, 4 block comments and 6 directives.
    void Unit()
    {
        unsigned kind = m_random.Below(100);
        if (kind < 72)
            Routine();
        else if (kind < 84)
            Data();
        else if (kind < 90)
            Constants();
        else if (kind < 94)
            BlockComment();
        else
            DirectiveBlock();
    }

    // Comes to between 9 and 35 lines: a blank line, an optional two-line banner, the label, 6 to
    // 30 body lines and the closing jump or return.
    void Routine()
    {
        // Must come first: the banner and label use m_routine, and the body needs the local label
        // count at zero.
        NewRoutineName();
        EndLine();
        if (m_random.Percent(30)) {
            Put("; ----------------------------------------------------------------");
            EndLine();
            Put("; ");
            Put(m_routine);
            Put(": ");
            CommentWords(3, 9);
            EndLine();
        }
        Put(m_routine);
        Put(':');
        if (m_random.Percent(20))
            TrailingComment();
        EndLine();
        int body = m_random.Between(6, 30);
        for (int i = 0; i < body; ++i) {
            unsigned what = m_random.Below(100);
            // At most four local labels per routine. Once there are four, draws 0 to 8 fail this
            // test and fall through to the next one, so they become comment lines and raise that
            // share from 4 to 13 percent.
            if (what < 9 && m_localCount < 4) {
                // The count goes up first, so numbering starts at 1 and the new label is at once a
                // valid target for the lines below it.
                LocalLabel(++m_localCount);
                Put(':');
                EndLine();
            } else if (what < 13) {
                Put("\t; ");
                CommentWords(3, 8);
                EndLine();
            } else if (what < 15) {
                EndLine();
            } else {
                Instruction();
            }
        }
        // Either ending leaves the routine without a condition, so control does not run on into
        // whatever unit follows.
        if (m_random.Percent(80)) {
            Put("\tret");
        } else {
            Put("\tjp ");
            KnownRoutine();
        }
        EndLine();
    }

    void Data()
    {
        m_localCount = 0;  // a new scope for local labels
        EndLine();
        DataLabel();
        Put(':');
        EndLine();
        int rows = m_random.Between(2, 8);
        for (int i = 0; i < rows; ++i) {
            // Two rows in five are strings, two are byte lists and one is a list of words.
            switch (m_random.Below(5)) {
            case 0:
            case 1:
                Put("\tdb \"");
                Put(m_random.Pick(kStrings));
                Put(m_random.Percent(70) ? "\",0" : "\",13,10,0");
                break;
            case 2:
            case 3: {
                Put("\tdb ");
                int n = m_random.Between(4, 8);
                for (int k = 0; k < n; ++k) {
                    if (k)
                        Put(',');
                    Byte();
                }
                break;
            }
            default: {
                Put("\tdw ");
                int n = m_random.Between(2, 4);
                for (int k = 0; k < n; ++k) {
                    if (k)
                        Put(',');
                    // Half of the words are routine names, which makes rows that look like jump
                    // tables and gives label references outside instructions.
                    if (m_random.Percent(50))
                        KnownRoutine();
                    else
                        Word();
                }
                break;
            }
            }
            if (m_random.Percent(50))
                TrailingComment();
            EndLine();
        }
        if (m_random.Percent(30)) {
            Put("\tds ");
            Number(unsigned(m_random.Between(4, 256)));
            Put(",0");
            EndLine();
        }
    }

    void Constants()
    {
        int n = m_random.Between(3, 8);
        for (int i = 0; i < n; ++i) {
            std::string name(m_random.Pick(kNameTails));
            // Plain ASCII arithmetic, right only for 'a' to 'z'. "sprite" becomes "SPRITE", and
            // the finished name may read SPRITE_42.
            for (char& c : name)
                c = char(c - 'a' + 'A');
            Put(name);
            Put('_');
            Put(std::to_string(m_random.Below(100)));
            Put("\tequ ");
            if (m_random.Percent(50))
                Byte();
            else
                Word();
            if (m_random.Percent(70))
                TrailingComment();
            EndLine();
        }
    }

    // Stays open over several lines, 3 to 7 with the blank one in front, so a reader of the text
    // has to carry the comment state from line to line.
    void BlockComment()
    {
        EndLine();
        Put("/* ");
        CommentWords(3, 8);
        int extra = m_random.Between(1, 4);
        for (int i = 0; i < extra; ++i) {
            EndLine();
            Put("   ");
            CommentWords(4, 9);
        }
        if (m_random.Percent(50)) {
            Put(" */");
        } else {
            EndLine();
            Put("*/");
        }
        EndLine();
    }

    // The five kinds are equally likely. Those that open a block also close it within the same
    // unit.
    void DirectiveBlock()
    {
        switch (m_random.Below(5)) {
        case 0:
            Put("%include \"");
            Put(m_random.Pick(kIncludes));
            Put('"');
            EndLine();
            break;
        case 1: {
            Put(m_random.Percent(50) ? "%if " : "%ifdef ");
            Put(m_random.Pick(kSymbols));
            EndLine();
            int n = m_random.Between(1, 5);
            for (int i = 0; i < n; ++i)
                Instruction();
            if (m_random.Percent(30)) {
                Put("%else");
                EndLine();
                Instruction();
            }
            Put("%endif");
            EndLine();
            break;
        }
        case 2: {
            Put("%macro ");
            Put(m_random.Pick(kNameHeads));
            Put("_m");
            Put(std::to_string(m_random.Below(50)));
            Put(' ');
            // Gives a parameter count of 1 to 3 as a single digit. The body is made of ordinary
            // instructions and does not refer to the parameters.
            Put(char('1' + m_random.Below(3)));
            EndLine();
            int n = m_random.Between(2, 6);
            for (int i = 0; i < n; ++i)
                Instruction();
            Put("%endmacro");
            EndLine();
            break;
        }
        case 3:
            Put("%align ");
            Put(m_random.Percent(50) ? "256" : "16");
            EndLine();
            break;
        default: {
            Put("%rep ");
            // Gives a repeat count of 2 to 8. Adding to a character works only while the result
            // stays a single digit.
            Put(char('2' + m_random.Below(7)));
            EndLine();
            Instruction();
            Put("%endrep");
            EndLine();
            break;
        }
        }
    }

    const Z80SourceOptions& m_options;
    Random m_random;
    // Points at a string literal, so it stays valid for the life of the program.
    std::string_view m_eol;
    Z80Source m_out;
    // The unit being made, not yet accepted. The comment methods read its last line back to find
    // the column or an open quote.
    std::string m_unit;
    size_t m_unitLines = 0;
    std::string m_routine;
    std::array<std::string, 64> m_known;
    // Counts all names made, including those in a unit that was then refused, so a number is never
    // used twice.
    size_t m_routineCount = 0;
    int m_localCount = 0;
};

// Scratch directories still present, removed at exit.
std::vector<std::filesystem::path>& LiveDirectories()
{
    static std::vector<std::filesystem::path> live;
    return live;
}

void RemoveLiveDirectories()
{
    for (const auto& path : LiveDirectories()) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    LiveDirectories().clear();
}

}  // namespace

// A new generator for each call means no state carries over: equal options give equal text. The
// options are borrowed only until the call returns.
Z80Source GenerateZ80Source(const Z80SourceOptions& options)
{
    return Generator(options).Run();
}

ScratchDirectory::ScratchDirectory(std::string_view prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the directory would be made relative to the
    // current one.
    std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable string
    // that ends in six of them. On failure the exception leaves before m_path is set.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    m_path = pattern;
    static const bool registered = (std::atexit(RemoveLiveDirectories), true);
    (void)registered;
    LiveDirectories().push_back(m_path);
}

ScratchDirectory::~ScratchDirectory()
{
    Remove();
}

// May be called early and again by the destructor: the cleared path makes the second call do
// nothing.
void ScratchDirectory::Remove()
{
    if (m_path.empty())
        return;
    // With an error code remove_all reports a file system failure here instead of throwing, which
    // matters because the destructor calls this. The code is not looked at, so a failure is
    // silent.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    auto& live = LiveDirectories();
    std::erase(live, m_path);
    m_path.clear();
}

// Returns true only when every byte was written and the close succeeded. Empty input gives an
// empty file.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    // An existing file is cut to zero length at once, so its old content is gone even if a later
    // write fails.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        // write may take only part of the data. The view is then moved on by that amount and the
        // loop sends the rest.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A count of zero is treated as failure too, since retrying it might never make progress.
        ok = n > 0;
        if (ok)
            bytes.remove_prefix(size_t(n));
    }
    // The close stands first so that it runs even after a failed write. With the operands swapped,
    // the short circuit would leave the descriptor open.
    return ::close(fd) == 0 && ok;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    // Cleared before the open, so a file that cannot be opened leaves an empty string. After a
    // read error the string holds what came before it, and the result is false.
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char block[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero means the end of the file and a negative count a real error; interrupted reads
            // were already retried above.
            ok = n == 0;
            break;
        }
        bytes.append(block, size_t(n));
    }
    ::close(fd);
    return ok;
}

namespace {
// One setting for the whole process. It starts off, and TakeSourceFlags turns it on.
bool g_bUtf8Comments = false;
}  // namespace

// Gives the right answer only after TakeSourceFlags has gone through the command line.
bool Utf8CommentsRequested()
{
    return g_bUtf8Comments;
}

// Removes the flags it knows from argv and closes the gaps, so the caller can pass the rest to
// another parser. With a null pbCrLf, --kx_lf is not recognised and stays in the list. On false,
// argc is unchanged but argv may already be partly shifted.
bool TakeSourceFlags(int& argc, char** argv, const char* pszProgram, size_t& nSizeBytes, bool* pbCrLf)
{
    // Slot 0, the program name, is always kept.
    int nOut = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--kx_size_mb=")) {
            char* pEnd = nullptr;
            // The 13 is the length of "--kx_size_mb=" and must change with it.
            const double nMiB = std::strtod(argv[i] + 13, &pEnd);
            // Trailing characters, as in "4x", are refused by the end pointer. An empty value
            // converts to 0 and is refused by the last test.
            if (!pEnd || *pEnd || nMiB <= 0) {
                std::fprintf(stderr, "%s: bad size in %s\n", pszProgram, argv[i]);
                return false;
            }
            // Fractions are allowed: 0.5 gives 524288 bytes. Any part of a byte is cut off.
            nSizeBytes = size_t(nMiB * 1048576.0);
        } else if (arg == "--kx_utf8") {
            g_bUtf8Comments = true;
        } else if (pbCrLf && arg == "--kx_lf") {
            *pbCrLf = false;
        } else {
            // nOut never runs ahead of i, so an argument not yet read is not overwritten.
            argv[nOut++] = argv[i];
        }
    }
    argc = nOut;
    // Keeps the rule that argv ends in a null pointer. The slot exists because the list only got
    // shorter or stayed the same.
    argv[argc] = nullptr;
    return true;
}

}  // namespace kxbench
