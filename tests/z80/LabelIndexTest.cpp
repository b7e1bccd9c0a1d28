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

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

// A buffer from text (lines joined by LF) with an index over it, synced once.
struct CIndexed {
    explicit CIndexed(std::string_view text)
    {
        FillBuffer(buffer, SplitLines(text));
        index.Sync();
    }
    ~CIndexed() { buffer.ReleaseAll(); }

    void Insert(int nLine, int nChar, std::string_view text)
    {
        int nEndLine = 0, nEndChar = 0;
        ASSERT_TRUE(buffer.InsertString(nullptr, nLine, nChar, text, nEndLine, nEndChar));
    }
    void Delete(int nStartLine, int nStartChar, int nEndLine, int nEndChar)
    {
        ASSERT_TRUE(buffer.DeleteRange(nullptr, nStartLine, nStartChar, nEndLine, nEndChar));
    }

    CVantorTextBuffer buffer;
    CLabelIndex index{buffer};
};

// The labels and includes as one line each, for comparisons that print what differs.
std::string Describe(const CLabelIndex& index)
{
    static const char* const kKinds[] = {"global", "local", "define", "equ"};
    std::ostringstream out;
    for (const CLabel& label : index.Labels()) {
        out << label.nLine << ' ' << kKinds[int(label.kind)] << ' ' << label.strName;
        if (!label.strScope.empty())
            out << " in " << label.strScope;
        out << '\n';
    }
    for (const CInclude& include : index.Includes())
        out << include.nLine << " include " << include.strFile << '\n';
    return out.str();
}

std::string Fresh(const CVantorTextBuffer& buffer)
{
    CLabelIndex fresh(buffer);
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

TEST(LabelIndexEdit, LoadReadsTheNewFile)
{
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

struct CRandomEditor {
    explicit CRandomEditor(uint32_t nSeed) : rng(nSeed) {}

    int Below(int n) { return int(rng() % uint32_t(n)); }

    // One edit, described for a failure message.
    std::string Step(CVantorTextBuffer& buffer)
    {
        const int nLine = Below(buffer.LineCount());
        const int nChar = Below(buffer.LineLength(nLine) + 1);
        CPoint ptCaret;
        switch (Below(8)) {
        case 0:
            return buffer.UndoStep(ptCaret) ? "undo" : "undo (none)";
        case 1:
            return buffer.RedoStep(ptCaret) ? "redo" : "redo (none)";
        case 2:
        case 3: {
            const int nEndLine = std::min(buffer.LineCount() - 1, nLine + Below(3));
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

const SeedCase kSeeds[] = {{"seed_1", 1}, {"seed_77", 77}, {"seed_2024", 2024}, {"seed_90001", 90001}};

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
        doc.index.Sync();
        const std::string strFresh = Fresh(doc.buffer);
        ASSERT_EQ(Describe(doc.index), strFresh)
            << "seed " << nSeed << ", step " << nStep << "; the last edits:\n" << strSteps;
        strSteps.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelIndexRandom, testing::ValuesIn(kSeeds), kCaseName);

// A seed that a file name always gives (FNV-1a), so that a failure repeats.
uint32_t SeedOf(std::string_view name)
{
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
