// Tests of the label index: what a line defines, how F12 resolves a name from a line, and the
// index kept up to date by edits, undo, redo and loads staying equal to one read afresh.
#include "z80/LabelIndex.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/SampleSources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using kxtest::PrintTo;

// Each case's name becomes the last part of its test's name. GoogleTest takes only letters, digits
// and underscores there and wants each name once per suite, so the case tables below must keep to
// both.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

// A buffer from text (lines joined by LF) with an index over it, synced once.
struct CIndexed {
    // The index is built over the buffer while it is still empty. The text goes in afterwards, and
    // the Sync here reads it, so a test starts with a synced index and sees only the work of its
    // own edits in LinesReadBySync().
    explicit CIndexed(std::string_view text, Z80Dialect dialect = Z80Dialect::Kas) : index(buffer, dialect)
    {
        FillBuffer(buffer, SplitLines(text));
        index.Sync();
    }
    ~CIndexed() { buffer.ReleaseAll(); }

    void Insert(int nLine, int nChar, std::string_view text)
    {
        // InsertString wants somewhere to put the end of the inserted text; the tests have no use
        // for it. A failed ASSERT leaves only this helper, not the test that called it, so the
        // test runs on and may report further failures.
        int nEndLine = 0, nEndChar = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, nLine, nChar, text, nEndLine, nEndChar));
    }
    void Delete(int nStartLine, int nStartChar, int nEndLine, int nEndChar)
    {
        ASSERT_TRUE(buffer.DeleteRange(nullptr, nStartLine, nStartChar, nEndLine, nEndChar));
    }

    // The order of these two members matters: the index is constructed from the buffer, so the
    // buffer must come first. It also means that the index is destroyed before the buffer it was
    // built on.
    CVantorTextBuffer buffer;
    CLabelIndex index;
};

// The labels and includes as one line each, for comparisons that print what differs.
std::string Describe(const CLabelIndex& index)
{
    // Indexed by the number of the label's kind, so these words must stand in the order of the
    // enum's values. A kind added to the enum needs its word here, or the lookup reads past the
    // array.
    static const char* const kKinds[] = {"global", "local", "define", "equ"};
    std::ostringstream out;
    for (const CLabel& label : index.Labels()) {
        out << label.nLine << ' ' << kKinds[int(label.kind)] << ' ' << label.strName;
        // A local above the first global has no scope and is written without "in", as in "1 local
        // @@x".
        if (!label.strScope.empty())
            out << " in " << label.strScope;
        out << '\n';
    }
    for (const CInclude& include : index.Includes())
        out << include.nLine << " include " << include.strFile << '\n';
    return out.str();
}

// The yardstick of the edit tests: a second index that has seen none of the edits reads the whole
// buffer once. The dialect must be that of the index compared with it, so tests in the common
// dialect have to pass it; left out, it is Kas.
std::string Fresh(const CVantorTextBuffer& buffer, Z80Dialect dialect = Z80Dialect::Kas)
{
    CLabelIndex fresh(buffer, dialect);
    fresh.Sync();
    return Describe(fresh);
}

// What a text defines, as Describe writes it.
TEST(LabelIndexRead, EachKindOfLineDefinesItsName)
{
    CIndexed doc("start ld a,1\n"
                 ".loop: djnz .loop\n"
                 "  inner: nop\n"
                 "  notalabel nop\n"
                 "LD a,b\n"
                 "ld:\n"
                 "SIZE equ 10\n"
                 "  .count: EQU 3\n"
                 "%define WIDTH 32\n"
                 "  %INCLUDE \"lib/io.kas\"\n"
                 "; comment: here\n"
                 "/* open\n"
                 "hidden:\n"
                 "*/ after:\n"
                 "before: /* again\n"
                 "*/\n"
                 "Mixed_Case$1:");
    EXPECT_EQ(Describe(doc.index),
              "0 global start\n"
              "1 local .loop in start\n"
              "2 global inner\n"
              "5 global ld\n"
              "6 equ SIZE\n"
              "7 equ .count in ld\n"
              "8 define WIDTH\n"
              "14 global before\n"
              "16 global Mixed_Case$1\n"
              "9 include lib/io.kas\n");
}

// Directives, punctuation and END in the common dialect; the same text in a .kas file reads as
// it always did.
const char kDirectiveText[] = "include \"defs.inc\"\n"  // 0
                              "MACRO\n"                  // 1
                              "ENDM\n"                   // 2
                              "PUBLIC start\n"           // 3
                              ".include 'b.inc'\n"       // 4
                              "start:\n"                 // 5
                              "@@loop: djnz @@loop\n"    // 6
                              ".'text'\n"                // 7
                              ".\n"                      // 8
                              "@@\n"                     // 9
                              "name(1)\n"                // 10
                              "ld:\n"                    // 11
                              "end:\n"                   // 12
                              "END equ 1\n"              // 13
                              "Table db 1\n"             // 14
                              "\tEND start\n"           // 15
                              "after:\n"                 // 16
                              "%include \"late.inc\"";  // 17

TEST(LabelIndexRead, CommonDialectSkipsDirectivesPunctuationAndWhatFollowsEnd)
{
    CIndexed doc(kDirectiveText, Z80Dialect::Common);
    EXPECT_EQ(Describe(doc.index),
              "5 global start\n"
              "6 local @@loop in start\n"
              "11 global ld\n"
              "12 global end\n"
              "13 equ END\n"
              "14 global Table\n"
              "0 include defs.inc\n"
              "4 include b.inc\n");
    // The lookup follows the same reading: @@loop is found as a local from its own line, and a
    // name below END is not found at all.
    EXPECT_EQ(doc.index.FindDefinition("@@loop", 6), 6);
    EXPECT_EQ(doc.index.FindDefinition("after", 0), -1);
}

// A sjasmplus script block is Lua: its "end" ends no source, and its words define nothing.
TEST(LabelIndexRead, CommonDialectReadsNothingInALuaBlockAndGoesOnAfterIt)
{
    CIndexed doc("\tLUA ALLPASS\n"
                 "\tif pass == 1 then\n"
                 "x = 1\n"
                 "\tend\n"
                 "\tENDLUA\n"
                 "start:\n"
                 "\tlua\n"
                 "END\n"
                 "\tendlua\n"
                 "\tEND\n"
                 "after:",
                 Z80Dialect::Common);
    EXPECT_EQ(Describe(doc.index), "5 global start\n");
    // With the first ENDLUA gone, start: falls inside the script, which now closes at the second
    // endlua. The END after that still hides "after:", so nothing is defined. A change to one line
    // has to reach labels that were not edited themselves.
    doc.Delete(4, 0, 5, 0);  // the first ENDLUA goes: the script runs on to the second
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), "");
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer, Z80Dialect::Common));
}

TEST(LabelIndexRead, KasDialectReadsTheSameTextAsBefore)
{
    CIndexed doc(kDirectiveText);
    EXPECT_EQ(Describe(doc.index),
              "0 global include\n"
              "1 global MACRO\n"
              "2 global ENDM\n"
              "3 global PUBLIC\n"
              "4 local .include in PUBLIC\n"
              "5 global start\n"
              "6 global @@loop\n"
              "7 local . in @@loop\n"
              "8 local . in @@loop\n"
              "9 global @@\n"
              "10 global name\n"
              "11 global ld\n"
              "12 global end\n"
              "13 equ END\n"
              "14 global Table\n"
              "16 global after\n"
              "17 include late.inc\n");
}

TEST(LabelIndexRead, ADialectChangeReadsEveryLineAgain)
{
    // All three lines change their meaning with the dialect: ENDM stops being a label, @@x turns
    // from a global into a local without a scope, and the plain include begins to count. No text
    // was edited, so SetDialect itself must make the next Sync read all 3 lines.
    CIndexed doc("ENDM\n@@x: nop\n\tinclude \"a.inc\"");
    EXPECT_EQ(Describe(doc.index), "0 global ENDM\n1 global @@x\n");
    doc.index.SetDialect(Z80Dialect::Common);
    doc.index.Sync();
    EXPECT_EQ(doc.index.LinesReadBySync(), 3);
    EXPECT_EQ(Describe(doc.index), "1 local @@x\n2 include a.inc\n");
    doc.index.SetDialect(Z80Dialect::Common);
    doc.index.Sync();
    EXPECT_EQ(doc.index.LinesReadBySync(), 0) << "the same dialect again changes nothing";
}

// The word is looked up as seen from line nFrom, and nExpected is the line that defines it, or -1
// for none. Both count from 0.
struct FindCase {
    const char* name;
    const char* text;
    const char* word;
    int nFrom;
    int nExpected;
};

const char kTwoScopes[] = "first:\n"      // 0
                          ".loop: nop\n"  // 1
                          "  jr .loop\n"  // 2
                          "second:\n"     // 3
                          ".loop: nop\n"  // 4
                          "  jr .loop";   // 5

const FindCase kFindCases[] = {
    {"local_in_first_scope", kTwoScopes, ".loop", 2, 1},
    {"local_in_second_scope", kTwoScopes, ".loop", 5, 4},
    {"local_seen_from_its_global_line", kTwoScopes, ".loop", 3, 4},
    {"global_dot_local_from_above", kTwoScopes, "second.loop", 0, 4},
    {"global_dot_local_from_below", kTwoScopes, "first.loop", 5, 1},
    {"global_dot_unknown_local", kTwoScopes, "first.none", 5, -1},
    {"label_without_colon", "  jp start\nstart ld a,1", "start", 0, 1},
    {"indented_word_without_colon_is_no_label", "  start nop\n  jp start", "start", 1, -1},
    {"mnemonic_in_column_0_is_no_label", "ld a,b\nLD a,c\n  jp ld", "ld", 2, -1},
    {"mnemonic_with_colon_is_a_label", "  nop\n  ld: nop\n  jp ld", "ld", 2, 1},
    {"label_in_block_comment_not_indexed", "/*\nhidden:\n*/\n  jp hidden", "hidden", 3, -1},
    {"label_after_semicolon_not_indexed", "; hidden:\n  jp hidden", "hidden", 1, -1},
    {"equ_name", "  jp SIZE\nSIZE equ 10", "SIZE", 0, 1},
    {"define_name", "%define WIDTH 32\n  ld a,WIDTH", "WIDTH", 1, 0},
    {"local_before_any_global", ".early: nop\nmain:\n  jr .early", ".early", 0, 0},
    {"local_before_any_global_not_in_later_scope", ".early: nop\nmain:\n  jr .early", ".early", 2, -1},
    {"equ_opens_no_scope", "main:\nSIZE equ 4\n.loop: nop\n  jr .loop", "main.loop", 3, 2},
    {"equ_between_keeps_local_scope", "main:\n.loop: nop\nSIZE equ 4\n  jr .loop", ".loop", 3, 1},
    {"exact_case_first", "Start:\nstart:\n  jp start", "start", 2, 1},
    {"other_case_as_fallback", "Start:\n  jp START", "START", 1, 0},
    {"local_in_other_case", "main:\n.Loop: nop\n  jr .loop", ".loop", 2, 1},
    {"global_with_full_stop", "lib.init:\n  call lib.init", "lib.init", 1, 0},
    {"unknown_name", kTwoScopes, "third", 0, -1},
};

class LabelIndexFind : public testing::TestWithParam<FindCase> {};

TEST_P(LabelIndexFind, FindsTheDefinitionSeenFromTheLine)
{
    const FindCase& c = GetParam();
    CIndexed doc(c.text);
    EXPECT_EQ(doc.index.FindDefinition(c.word, c.nFrom), c.nExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelIndexFind, testing::ValuesIn(kFindCases), kCaseName);

// An empty string in kas or common means that the line names no file in that dialect.
struct IncludeCase {
    const char* name;
    const char* line;
    const char* kas;     // the file named in a .kas file
    const char* common;  // in the common dialect
};

// In a .kas file angle brackets are no quotes: "%include <defs.inc>" names "<defs.inc>", brackets
// and all, where the common dialect strips them. An opening quote or bracket that is never closed
// gives no name rather than the rest of the line, and a label before the word makes the line no
// include.
const IncludeCase kIncludeCases[] = {
    {"double_quotes", "include \"defs.inc\"", "", "defs.inc"},
    {"upper_case_single_quotes", "INCLUDE 'defs.inc'", "", "defs.inc"},
    {"indented_dot_angle_brackets", "  .include <lib/defs.inc>", "", "lib/defs.inc"},
    {"hash_bare_name", "#include defs.inc ; the constants", "", "defs.inc"},
    {"percent_in_both", "\t%include \"defs.inc\"", "defs.inc", "defs.inc"},
    {"percent_angle_brackets", "%include <defs.inc>", "<defs.inc>", "defs.inc"},
    {"quote_right_after_the_word", "\tinclude\"a b.inc\"", "", "a b.inc"},
    {"unclosed_quote", "include \"defs.inc", "", ""},
    {"unclosed_angle_bracket", "include <defs.inc", "", ""},
    {"no_name", "\tinclude", "", ""},
    {"only_a_comment", "\tinclude ;x", "", ""},
    {"incbin_is_no_include", "\tincbin \"defs.inc\"", "", ""},
    {"binary_is_no_include", "\tbinary \"defs.inc\"", "", ""},
    {"longer_word", "\tincludes \"defs.inc\"", "", ""},
    {"label_first", "x: include \"defs.inc\"", "", ""},
    {"two_prefixes", "#.include \"defs.inc\"", "", ""},
};

class IncludeSpellings : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeSpellings, NameTheFileInTheirDialect)
{
    const IncludeCase& c = GetParam();
    EXPECT_EQ(IncludedFileName(c.line, Z80Dialect::Kas), c.kas);
    EXPECT_EQ(IncludedFileName(c.line, Z80Dialect::Common), c.common);
    CIndexed doc(c.line, Z80Dialect::Common);
    const std::vector<CInclude> expected =
        *c.common ? std::vector<CInclude>{{0, c.common}} : std::vector<CInclude>{};
    EXPECT_EQ(doc.index.Includes(), expected) << "the index reads the line as IncludedFileName does";
}

INSTANTIATE_TEST_SUITE_P(Lines, IncludeSpellings, testing::ValuesIn(kIncludeCases), kCaseName);

// These calls leave the dialect out. A name without quotes ends at the blank before the comment,
// one in quotes may hold blanks, and %include counts only as the first word of its line.
TEST(LabelIndexIncludes, NamesTheFileInEachQuoting)
{
    EXPECT_EQ(IncludedFileName("%include \"a b.kas\""), "a b.kas");
    EXPECT_EQ(IncludedFileName("  %Include 'x.kas' ; lib"), "x.kas");
    EXPECT_EQ(IncludedFileName("%include plain.kas ; lib"), "plain.kas");
    EXPECT_EQ(IncludedFileName("%include \"unclosed"), "");
    EXPECT_EQ(IncludedFileName("x %include \"a.kas\""), "");
}

// Edits: the index follows them reading only what they touched.

TEST(LabelIndexEdit, KeyTypedReadsOneLine)
{
    CIndexed doc("first:\n.loop: nop\n  jr .loop\nsecond:\n.loop: nop");
    doc.Insert(3, 6, "x");  // second: -> secondx:
    doc.index.Sync();
    EXPECT_EQ(doc.index.LinesReadBySync(), 1);
    EXPECT_EQ(doc.index.FindDefinition("secondx.loop", 0), 4);
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));
    doc.index.Sync();
    EXPECT_EQ(doc.index.LinesReadBySync(), 0);
}

// What a Sync reports it changed: the labels of the lines it read, as places in Labels().
TEST(LabelIndexEdit, LastChangeNamesTheLabelsOfTheLinesRead)
{
    // nFirst is a place in Labels(), not a line; nOld labels from there on were replaced by nNew.
    struct ChangeCase {
        const char* what;
        int nLine, nChar;
        const char* text;
        size_t nFirst, nOld, nNew;
    };
    const ChangeCase kCases[] = {
        {"key in a label", 3, 6, "x", 2, 1, 1},
        {"new label line", 3, 0, "added:\r\n", 2, 1, 2},
        {"key in a plain line", 2, 0, " ", 2, 0, 0},
        {"comment opened", 0, 0, "/*", 0, 4, 0},
    };
    for (const ChangeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        CIndexed doc("first:\n.loop: nop\n  jr .loop\nsecond:\n.loop: nop");
        const uint64_t nGeneration = doc.index.Generation();
        doc.Insert(c.nLine, c.nChar, c.text);
        doc.index.Sync();
        // Counted for each Sync that read lines, even when no label changed, as the case of the
        // plain line shows.
        EXPECT_EQ(doc.index.Generation(), nGeneration + 1);
        const CLabelChange& change = doc.index.LastChange();
        EXPECT_FALSE(change.bAll);
        EXPECT_EQ(change.nFirst, c.nFirst);
        EXPECT_EQ(change.nOldCount, c.nOld);
        EXPECT_EQ(change.nNewCount, c.nNew);
    }
}

TEST(LabelIndexEdit, ClosingACommentAboveIndexesTheLabelsAgain)
{
    CIndexed doc("/* note\nhidden: nop\nmore:\n*/\nafter:\n.x: nop");
    ASSERT_EQ(doc.index.FindDefinition("hidden", 5), -1);
    doc.Insert(0, 7, " */");
    doc.index.Sync();
    EXPECT_EQ(doc.index.FindDefinition("hidden", 5), 1);
    EXPECT_EQ(doc.index.FindDefinition("more.x", 0), -1);
    EXPECT_EQ(doc.index.FindDefinition("after.x", 0), 5);
    // The lines up to the old end of the comment, where the state is as before, and no more.
    EXPECT_EQ(doc.index.LinesReadBySync(), 4);
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));

    // Undo opens the comment again, and the index has to drop the labels it has just gained. The
    // caret that UndoStep hands back is of no interest here.
    CPoint ptCaret;
    ASSERT_TRUE(doc.buffer.UndoStep(ptCaret));
    doc.index.Sync();
    EXPECT_EQ(doc.index.FindDefinition("hidden", 5), -1);
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));
}

TEST(LabelIndexEdit, NewGlobalLabelTakesTheLocalsBelowIt)
{
    CIndexed doc("first:\n.a: nop\n.b: nop\nsecond:\n.c: nop");
    doc.Insert(1, 0, "middle:\r\n");
    doc.index.Sync();
    EXPECT_EQ(doc.index.FindDefinition("middle.a", 0), 2);
    EXPECT_EQ(doc.index.FindDefinition("middle.b", 0), 3);
    EXPECT_EQ(doc.index.FindDefinition("second.c", 0), 5);
    EXPECT_EQ(doc.index.FindDefinition("first.a", 0), -1);
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));

    doc.Delete(0, 0, 2, 0);  // first and middle go: the locals have no global above them
    doc.index.Sync();
    EXPECT_EQ(doc.index.FindDefinition(".a", 0), 0);
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));
}

// END appears and goes: the labels below it go and come back, read on to the end and no further.
TEST(LabelIndexEdit, AnEndLineHidesAndRestoresTheLabelsBelowIt)
{
    CIndexed doc("first:\n\tnop\nsecond:\n.x: nop\n/* c\n*/\nthird:", Z80Dialect::Common);
    const std::string strAll = Describe(doc.index);
    doc.Insert(1, 4, " \\\r\n\tEND");
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), "0 global first\n");
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer, Z80Dialect::Common));
    // A line typed after END reads that line alone.
    doc.Insert(6, 0, "more:");
    doc.index.Sync();
    EXPECT_EQ(doc.index.LinesReadBySync(), 1);
    EXPECT_EQ(Describe(doc.index), "0 global first\n");
    CPoint ptCaret;
    ASSERT_TRUE(doc.buffer.UndoStep(ptCaret));
    ASSERT_TRUE(doc.buffer.UndoStep(ptCaret));
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), strAll);
    EXPECT_EQ(doc.index.LinesReadBySync(), 6) << "from the line END was on to the end";
}

TEST(LabelIndexEdit, LoadReadsTheNewFile)
{
    // The index is not told of the load and stays bound to the same buffer. The next Sync alone
    // has to find out that the whole text was replaced, and to drop before and more.
    CTempDir dir;
    const std::string path = dir.Path() + "/other.kas";
    ASSERT_TRUE(WriteFileBytes(path, "loaded:\r\n.x: nop\r\n%include \"y.kas\"\r\n"));
    CIndexed doc("before:\nmore:");
    ASSERT_TRUE(doc.buffer.LoadFile(path.c_str()));
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), "0 global loaded\n1 local .x in loaded\n2 include y.kas\n");
}

TEST(LabelIndexEdit, ManyEditsBetweenSyncsAndAGroupUndone)
{
    CIndexed doc("a:\n.l: nop\nb:\n.l: nop\nc:\n.l: nop");
    // Edits far apart between two Syncs, as Replace All makes them, in one undo group.
    doc.buffer.OpenUndoGroup();
    doc.Insert(5, 0, "; ");
    doc.Insert(0, 0, "/*\r\n");
    doc.Insert(3, 0, "*/");
    doc.Delete(2, 0, 2, 2);
    doc.buffer.CloseUndoGroup(nullptr);
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));
    CPoint ptCaret;
    // One step undoes all four edits, as they were made in one group. The labels are written out
    // here instead of compared with Fresh, so the test also fails if the undo does not bring the
    // text back.
    ASSERT_TRUE(doc.buffer.UndoStep(ptCaret));
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), "0 global a\n1 local .l in a\n2 global b\n3 local .l in b\n4 global c\n"
                                   "5 local .l in c\n");
    ASSERT_TRUE(doc.buffer.RedoStep(ptCaret));
    doc.index.Sync();
    EXPECT_EQ(Describe(doc.index), Fresh(doc.buffer));
}

// Random edits of the pieces that change what lines define, with undo and redo, and a few
// edits between Syncs; after every Sync the index equals one read afresh.

const std::string_view kPieces[] = {
    "\r\n", "/*", "*/", ";", "main:", ".loop:", "  nop", "x equ 1", "%define Q", "%include \"f.kas\"",
    "ld:", "lbl ", "\r\n.loc: ret\r\n", "/* a */", "a", "\r\n\r\n",
};

// Draws all its choices from one generator, so a seed gives the same edits again as long as the
// buffer starts with the same text. The numbers of std::mt19937 are fixed by the C++ standard.
struct CRandomEditor {
    explicit CRandomEditor(uint32_t nSeed) : rng(nSeed) {}

    // Gives 0 to n - 1. n must be above 0, since the remainder by 0 is undefined; callers that
    // draw a column add 1 to the line length, which covers empty lines and allows the place after
    // the last character.
    int Below(int n) { return int(rng() % uint32_t(n)); }

    // One edit, described for a failure message.
    std::string Step(CVantorTextBuffer& buffer)
    {
        const int nLine = Below(buffer.LineCount());
        const int nChar = Below(buffer.LineLength(nLine) + 1);
        CPoint ptCaret;
        // Of 8 equal chances, one is an undo, one a redo, two are deletes and the other four
        // inserts, so the text tends to get new pieces more often than it loses some.
        switch (Below(8)) {
        case 0:
            return buffer.UndoStep(ptCaret) ? "undo" : "undo (none)";
        case 1:
            return buffer.RedoStep(ptCaret) ? "redo" : "redo (none)";
        case 2:
        case 3: {
            const int nEndLine = std::min(buffer.LineCount() - 1, nLine + Below(3));
            // On one line the end must not lie before the start: from column 3 of a line of 10, it
            // is 3 plus 0 to 7. The range may be empty, and then the step deletes nothing.
            const int nEndChar = nEndLine == nLine ? nChar + Below(buffer.LineLength(nLine) - nChar + 1)
                                                   : Below(buffer.LineLength(nEndLine) + 1);
            buffer.DeleteRange(nullptr, nLine, nChar, nEndLine, nEndChar);
            return "delete " + std::to_string(nLine) + "," + std::to_string(nChar) + " to " +
                   std::to_string(nEndLine) + "," + std::to_string(nEndChar);
        }
        default: {
            const std::string_view piece = kPieces[Below(int(std::size(kPieces)))];
            int nEndLine = 0, nEndChar = 0;
            buffer.InsertString(nullptr, nLine, nChar, piece, nEndLine, nEndChar);
            return "insert at " + std::to_string(nLine) + "," + std::to_string(nChar) + ": " +
                   std::string(piece);
        }
        }
    }

    std::mt19937 rng;
};

struct SeedCase {
    const char* name;
    uint32_t nSeed;
};

// Each seed runs every test of LabelIndexRandom. The names carry the seeds, so that a failed test
// tells which one to repeat.
const SeedCase kSeeds[] = {{"seed_1", 1}, {"seed_77", 77}, {"seed_2024", 2024}, {"seed_90001", 90001}};

// The labels before some Syncs, with what the index says changed since applied, are those
// after them: the same names and kinds outside the range it names (line numbers and scopes may
// move there).
std::string CheckChange(const std::vector<CLabel>& before, const CLabelChange& change, const CLabelIndex& index)
{
    const std::vector<CLabel>& after = index.Labels();
    // The index names no range here and asks for everything to be read again, so any difference is
    // allowed.
    if (change.bAll)
        return {};
    // The first two checks also guard the third: once the range fits, the subtractions of unsigned
    // sizes cannot wrap round. With 4 labels, 1 old and 2 new, there must be 5 after: 4 - 1 equals
    // 5 - 2.
    if (change.nFirst + change.nOldCount > before.size() || change.nFirst + change.nNewCount > after.size() ||
        before.size() - change.nOldCount != after.size() - change.nNewCount)
        return "the range does not fit the labels";
    const auto same = [](const CLabel& a, const CLabel& b) { return a.strName == b.strName && a.kind == b.kind; };
    // Above the range the whole label must be equal, as an edit further down moves neither its
    // line nor its scope.
    for (size_t i = 0; i < change.nFirst; ++i)
        if (!(before[i] == after[i]))
            return "label " + std::to_string(i) + " above the range changed";
    // Both indexes start just after the range and go on in step. With nFirst 2, 1 old and 2 new,
    // before[3] is held against after[4]. The size check above makes both end together.
    for (size_t i = change.nFirst + change.nOldCount, j = change.nFirst + change.nNewCount; i < before.size(); ++i, ++j)
        if (!same(before[i], after[j]))
            return "label " + std::to_string(j) + " below the range is another one";
    return {};
}

// The same for one Sync, which also counts one generation when it read lines.
std::string CheckLastChange(const std::vector<CLabel>& before, uint64_t nGenerationBefore, const CLabelIndex& index)
{
    // A step may leave the text as it was, such as an undo with nothing to undo. A Sync that then
    // counts no generation must not have touched the labels either.
    if (index.Generation() == nGenerationBefore)
        return before == index.Labels() ? std::string() : "the labels changed, the generation did not";
    if (index.Generation() != nGenerationBefore + 1)
        return "one Sync counted " + std::to_string(index.Generation() - nGenerationBefore) + " generations";
    if (index.ChangeSince(nGenerationBefore).nFirst != index.LastChange().nFirst)
        return "the change since the last generation is not the last change";
    return CheckChange(before, index.LastChange(), index);
}

class LabelIndexRandom : public testing::TestWithParam<SeedCase> {};

TEST_P(LabelIndexRandom, EqualsAFreshIndexAfterEveryStep)
{
    const uint32_t nSeed = GetParam().nSeed;
    CIndexed doc("main:\n.loop: djnz .loop\n/* block\nin:\n*/\nnext: ; c\n.loop: ret\nEND equ 1");
    CRandomEditor editor(nSeed);
    std::string strSteps;
    for (int nStep = 0; nStep < 400; ++nStep) {
        const int nEdits = 1 + editor.Below(3);
        for (int i = 0; i < nEdits; ++i)
            strSteps += editor.Step(doc.buffer) + "\n";
        // A copy, taken before the Sync replaces the labels. The edits are already made, but
        // Labels() still holds what the last Sync read, which is the state that the reported
        // change starts from.
        const std::vector<CLabel> before = doc.index.Labels();
        const uint64_t nGeneration = doc.index.Generation();
        doc.index.Sync();
        ASSERT_EQ(CheckLastChange(before, nGeneration, doc.index), "")
            << "seed " << nSeed << ", step " << nStep << "; the last edits:\n" << strSteps;
        const std::string strFresh = Fresh(doc.buffer);
        ASSERT_EQ(Describe(doc.index), strFresh)
            << "seed " << nSeed << ", step " << nStep << "; the last edits:\n" << strSteps;
        // Only a step that passed gets here, so a failure message lists just the edits made since
        // the index was last right.
        strSteps.clear();
    }
}

// A reader that looks only every few Syncs (others synced the index in between) is told one
// range that covers all their changes.
TEST_P(LabelIndexRandom, TheChangeSinceSeveralSyncsCoversThemAll)
{
    const uint32_t nSeed = GetParam().nSeed;
    CIndexed doc("main:\n.loop: djnz .loop\n/* block\nin:\n*/\nnext: ; c\n.loop: ret\nEND equ 1");
    CRandomEditor editor(nSeed);
    // A generator of its own for the number of Syncs, from 1 to 5 a round, so that it draws
    // nothing from the editor's sequence.
    std::mt19937 rng(nSeed);
    doc.index.Sync();
    std::string strSteps;
    for (int nRound = 0; nRound < 150; ++nRound) {
        const std::vector<CLabel> before = doc.index.Labels();
        const uint64_t nSeen = doc.index.Generation();
        const int nSyncs = 1 + int(rng() % 5);
        for (int nSync = 0; nSync < nSyncs; ++nSync) {
            strSteps += editor.Step(doc.buffer) + "\n";
            doc.index.Sync();
        }
        // The change is asked for from the generation seen before the round. Edits in far apart
        // places must come back as one range wide enough for them all, though each Sync by itself
        // reported a smaller one.
        ASSERT_EQ(CheckChange(before, doc.index.ChangeSince(nSeen), doc.index), "")
            << "seed " << nSeed << ", round " << nRound << "; the edits:\n" << strSteps;
        strSteps.clear();
    }
    // Older than the changes the index keeps: read everything again.
    const uint64_t nSeen = doc.index.Generation();
    // Runs once more than the number of changes kept, and each round adds a label line that its
    // Sync has to read. So the change right after nSeen is no longer kept, and the index can only
    // answer with bAll; for the current generation it must not.
    for (size_t i = 0; i <= CLabelIndex::kRecentChanges; ++i) {
        doc.Insert(0, 0, "x:\n");
        doc.index.Sync();
    }
    EXPECT_TRUE(doc.index.ChangeSince(nSeen).bAll);
    EXPECT_FALSE(doc.index.ChangeSince(doc.index.Generation()).bAll);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelIndexRandom, testing::ValuesIn(kSeeds), kCaseName);

// The same in the common dialect, with END lines, directives and @@ locals among the pieces.
const std::string_view kCommonPieces[] = {
    "\r\n", "/*", "*/", ";", "main:", ".loop:", "  nop", "\tEND", "END", "end:", "@@l: ret", "MACRO",
    "include \"f.inc\"", ".", "'", "\\", "\r\n\r\n", "a", "\tLUA", "\tENDLUA",
};

TEST_P(LabelIndexRandom, CommonDialectEqualsAFreshIndexAfterEveryStep)
{
    const uint32_t nSeed = GetParam().nSeed;
    CIndexed doc("main:\n@@loop: djnz @@loop\n\tEND\nnext: ; c\n.loop: ret\nEND equ 1", Z80Dialect::Common);
    std::mt19937 rng(nSeed);
    const auto below = [&rng](int n) { return int(rng() % uint32_t(n)); };
    CRandomEditor editor(nSeed);
    std::string strSteps;
    for (int nStep = 0; nStep < 400; ++nStep) {
        const int nEdits = 1 + below(3);
        for (int i = 0; i < nEdits; ++i) {
            // Half of the edits come from the editor, with its undo, redo, deletes and general
            // pieces; the other half insert a piece that matters to the common dialect. The
            // editor's undo may take back those inserts too, as both work on the same buffer.
            if (below(2) == 0) {
                strSteps += editor.Step(doc.buffer) + "\n";
                continue;
            }
            const int nLine = below(doc.buffer.LineCount());
            const int nChar = below(doc.buffer.LineLength(nLine) + 1);
            const std::string_view piece = kCommonPieces[below(int(std::size(kCommonPieces)))];
            doc.Insert(nLine, nChar, piece);
            strSteps += "insert at " + std::to_string(nLine) + "," + std::to_string(nChar) + ": " +
                        std::string(piece) + "\n";
        }
        const std::vector<CLabel> before = doc.index.Labels();
        const uint64_t nGeneration = doc.index.Generation();
        doc.index.Sync();
        ASSERT_EQ(CheckLastChange(before, nGeneration, doc.index), "")
            << "seed " << nSeed << ", step " << nStep << "; the last edits:\n" << strSteps;
        ASSERT_EQ(Describe(doc.index), Fresh(doc.buffer, Z80Dialect::Common))
            << "seed " << nSeed << ", step " << nStep << "; the last edits:\n" << strSteps;
        strSteps.clear();
    }
}

// A seed that a file name always gives (FNV-1a), so that a failure repeats.
uint32_t SeedOf(std::string_view name)
{
    // The cast to uint8_t gives the same seed whether char is signed or not, and the product wraps
    // at 32 bits as unsigned arithmetic does. An empty name gives the start value.
    uint32_t n = 2166136261u;
    for (const char c : name)
        n = (n ^ uint8_t(c)) * 16777619u;
    return n;
}

// Our fixtures and, when it is there, the corpus: a few edits per file, each followed by a Sync
// that must equal an index read afresh.
TEST(LabelIndexSamples, EditsKeepTheIndexEqualToAFreshOne)
{
    for (const std::filesystem::path& path : SampleSources()) {
        SCOPED_TRACE(path.string());
        CVantorTextBuffer buffer;
        ASSERT_TRUE(buffer.LoadFile(path.c_str()));
        CLabelIndex index(buffer);
        index.Sync();
        // Seeded by the file name without its directory, so the edits of a file are the same
        // wherever the sources lie.
        CRandomEditor editor(SeedOf(path.filename().string()));
        for (int nStep = 0; nStep < 4; ++nStep) {
            const std::string strStep = editor.Step(buffer);
            index.Sync();
            ASSERT_EQ(Describe(index), Fresh(buffer)) << "step " << nStep << ": " << strStep;
        }
        buffer.ReleaseAll();
    }
}

}  // namespace
