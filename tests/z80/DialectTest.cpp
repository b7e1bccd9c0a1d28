// The dialect a file name picks (the extension as the settings name it, the two setting values,
// a setting winning over the default rule) and what the dialect changes in a line's colours.
// Runs are written "(charPos,colorIndex)": 2 normal, 6 keyword, 7 comment, 8 number, 10 string.
#include "z80/Dialect.h"

#include "tests/support/CaseName.h"
#include "tests/z80/ParseHelpers.h"

#include <gtest/gtest.h>

namespace {

using kxtest::PrintTo;

// Each row follows one path through three steps: DialectExtension cuts out the extension,
// DialectSettingEntry turns that into the name of a settings entry, and DialectOfFile picks the
// dialect. A row holds the result of each step, so a failure shows which one went wrong.
struct FileCase {
    const char* name;
    const char* path;
    const char* extension;
    // "none" is a real entry name, used for files without an extension. It is not the same as the
    // empty string.
    const char* entry;  // the settings entry; empty: none is read
    Z80Dialect dialect;  // without a setting
};

// A dot counts only inside the file name and only with something on both sides of it. So
// "/src/.kas" has no extension and is Common although it ends in ".kas". The last two rows still
// report their extension, but its characters cannot form an entry name, so the entry is empty.
const FileCase kFileCases[] = {
    {"kas", "/src/main.kas", "kas", "kas", Z80Dialect::Kas},
    {"kas_upper_case", "/src/MAIN.KAS", "kas", "kas", Z80Dialect::Kas},
    {"asm", "/src/main.asm", "asm", "asm", Z80Dialect::Common},
    {"inc_mixed_case", "defs.Inc", "inc", "inc", Z80Dialect::Common},
    {"last_extension_counts", "/src/main.kas.asm", "asm", "asm", Z80Dialect::Common},
    {"kas_after_another", "/src/main.asm.kas", "kas", "kas", Z80Dialect::Kas},
    {"no_extension", "/src/Makefile", "", "none", Z80Dialect::Common},
    {"dot_in_folder_only", "/src/v1.2/main", "", "none", Z80Dialect::Common},
    {"hidden_name", "/src/.kas", "", "none", Z80Dialect::Common},
    {"trailing_full_stop", "/src/main.", "", "none", Z80Dialect::Common},
    {"digits_and_underscore", "/src/boot.z_80", "z_80", "z_80", Z80Dialect::Common},
    {"odd_characters_read_no_entry", "/src/a.x-y", "x-y", "", Z80Dialect::Common},
    {"latin1_byte_reads_no_entry", "/src/a.k\xE4s", "k\xE4s", "", Z80Dialect::Common},
};

class DialectOfFileName : public testing::TestWithParam<FileCase> {};

TEST_P(DialectOfFileName, FollowsTheLastExtension)
{
    const FileCase& c = GetParam();
    EXPECT_EQ(DialectExtension(c.path), c.extension);
    EXPECT_EQ(DialectSettingEntry(DialectExtension(c.path)), c.entry);
    EXPECT_EQ(DialectOfFile(c.path), c.dialect);
    EXPECT_EQ(DialectOfFile(c.path, "nonsense"), c.dialect) << "an invalid setting is none";
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Paths, DialectOfFileName, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Letter case is ignored, but the value must match as a whole: it is not trimmed, so "kas " with
// its blank gives nullopt just as an unknown word does.
TEST(DialectSetting, TwoValuesInAnyCaseAndTheyWin)
{
    EXPECT_EQ(ParseDialectSetting("kas"), Z80Dialect::Kas);
    EXPECT_EQ(ParseDialectSetting("KAS"), Z80Dialect::Kas);
    EXPECT_EQ(ParseDialectSetting("z80"), Z80Dialect::Common);
    EXPECT_EQ(ParseDialectSetting("Z80"), Z80Dialect::Common);
    for (const char* value : {"", "kas ", " z80", "common", "z8", "kasz80"})
        EXPECT_EQ(ParseDialectSetting(value), std::nullopt) << '"' << value << '"';
    EXPECT_STREQ(DialectSettingName(Z80Dialect::Kas), "kas");
    EXPECT_STREQ(DialectSettingName(Z80Dialect::Common), "z80");

    // The setting is tried against the file rule in both directions, and on a name without an
    // extension.
    EXPECT_EQ(DialectOfFile("/src/main.kas", "z80"), Z80Dialect::Common);
    EXPECT_EQ(DialectOfFile("/src/main.asm", "Kas"), Z80Dialect::Kas);
    EXPECT_EQ(DialectOfFile("/src/main", "kas"), Z80Dialect::Kas);
}

// The same line in both dialects: the keywords differ, nothing else does.
struct ColorCase {
    const char* name;
    const char* line;
    const char* kasRuns;
    const char* commonRuns;
};

// Neighbouring runs of the same colour are not merged. In the first row Kas does not know the
// upper case LD, so the keyword run (1,6) is missing, yet the blank after the word still starts
// its own run (3,2). A keyword in column 0 follows the line's opening run at the same position,
// which gives "(0,2) (0,6)" for ENDM.
const ColorCase kColorCases[] = {
    {"upper_case_instruction", "\tLD A,(IX+5)", "(0,2) (3,2) (5,2) (9,2) (10,8) (11,2)",
     "(0,2) (1,6) (3,2) (4,6) (5,2) (7,6) (9,2) (10,8) (11,2)"},
    {"lower_case_instruction", "\tld a,(ix+5)", "(0,2) (1,6) (3,2) (4,6) (5,2) (7,6) (9,2) (10,8) (11,2)",
     "(0,2) (1,6) (3,2) (4,6) (5,2) (7,6) (9,2) (10,8) (11,2)"},
    {"include_directive", "\tinclude \"defs.inc\"", "(0,2) (8,2) (9,10) (19,2)",
     "(0,2) (1,6) (8,2) (9,10) (19,2)"},
    {"data_directive_after_a_label", "Loop: DEFB 1,2 ; x",
     "(0,2) (4,2) (10,2) (11,8) (12,2) (13,8) (14,2) (15,7)",
     "(0,2) (4,2) (6,6) (10,2) (11,8) (12,2) (13,8) (14,2) (15,7)"},
    {"undocumented_names", "\tsll (IX+1)", "(0,2) (4,2) (8,2) (9,8) (10,2)",
     "(0,2) (1,6) (4,2) (6,6) (8,2) (9,8) (10,2)"},
    {"ix_half", "\tld a,hx", "(0,2) (1,6) (3,2) (4,6) (5,2)", "(0,2) (1,6) (3,2) (4,6) (5,2) (6,6)"},
    {"macro_end_in_column_0", "ENDM", "(0,2)", "(0,2) (0,6)"},
    {"dotted_directive_is_one_word", ".include \"x\"", "(0,2) (8,2) (9,10) (12,2)", "(0,2) (8,2) (9,10) (12,2)"},
};

std::string RunsIn(Z80Dialect dialect, std::string_view line)
{
    // The parser is handed no capacity, so the room must be there beforehand. A line of 12
    // characters gets 37 entries, and the extra one keeps the buffer from being empty for an empty
    // line.
    std::vector<ColorRun> runs(3 * line.size() + 1);
    int nCount = 0;
    ParseAsmLineColors(0, line.data(), int(line.size()), runs.data(), nCount, dialect);
    return FormatRuns(runs.data(), nCount);
}

class DialectColors : public testing::TestWithParam<ColorCase> {};

TEST_P(DialectColors, KeywordsFollowTheDialect)
{
    const ColorCase& c = GetParam();
    EXPECT_EQ(RunsIn(Z80Dialect::Kas, c.line), c.kasRuns);
    EXPECT_EQ(RunsIn(Z80Dialect::Common, c.line), c.commonRuns);
    // This call names no dialect. Only rows whose two run lists differ can notice a changed
    // default.
    EXPECT_EQ(ParseWithRuns(c.line, 0).runs, c.kasRuns) << "the default is the .kas dialect";
}

INSTANTIATE_TEST_SUITE_P(Lines, DialectColors, testing::ValuesIn(kColorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
