// The completion candidates: which ones a word finds and in what order (the caret scope's locals,
// prefix before substring, included files' labels, the dialect's keywords), case folding, one
// entry per name, the narrowing as the word grows, and which words may be completed at all.
#include "z80/Completion.h"

#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// Two routines with a local of the same name each, a constant, and a label that holds "loop"
// later in its name.
constexpr const char* kSource = "first:\n"
                                ".loop:\tdjnz .loop\n"
                                ".lost:\tret\n"
                                "second:\n"
                                ".loop2:\tnop\n"
                                "\n"  // line 5: in second's scope
                                "count equ 3\n"
                                "reloop:\tret\n"
                                "Loopy:\tret\n";

std::vector<std::string> Shown(const CCompletionList& list)
{
    std::vector<std::string> names;
    for (int n = 0; n < list.Count(); ++n)
        names.emplace_back(list.Name(n));
    return names;
}

struct CIndexed {
    explicit CIndexed(std::string_view text, Z80Dialect dialect = Z80Dialect::Kas) : index(buffer, dialect)
    {
        FillBuffer(buffer, text);
        index.Sync();
    }
    ~CIndexed() { buffer.ReleaseAll(); }

    CVantorTextBuffer buffer;
    CLabelIndex index;
};

TEST(CompletionTest, ScopeLocalsFirstThenPrefixBeforeSubstring)
{
    CIndexed doc(kSource);
    CCompletionList list;
    list.Gather(doc.index, nullptr, 5, "loo");
    // second's .loop2 is a local of the caret's scope; first's .loop and .lost are not offered.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{".loop2", "Loopy", "reloop"}));
    EXPECT_TRUE(list.IsPrefixMatch(1));
    EXPECT_FALSE(list.IsPrefixMatch(2));
    EXPECT_EQ(list.Group(0), CompletionGroup::ScopeLocal);

    list.Gather(doc.index, nullptr, 1, "lo");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{".loop", ".lost", "Loopy", "reloop"}));
}

TEST(CompletionTest, CaretAboveEveryGlobalLabelHasNoScopeLocals)
{
    CIndexed doc("\tnop\n.early:\tnop\nmain:\n.inner:\tnop\n");
    CCompletionList list;
    list.Gather(doc.index, nullptr, 0, ".");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{".early"}));
}

// A constant with a local name belongs to its scope as a local label does.
TEST(CompletionTest, ALocalNamedConstantIsOfferedInItsScopeOnly)
{
    CIndexed doc("first:\n.size equ 4\n\tnop\nsecond:\n\tnop\n");
    CCompletionList list;
    list.Gather(doc.index, nullptr, 2, ".si");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{".size"}));
    list.Gather(doc.index, nullptr, 4, ".si");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{})) << "not in second's scope";
}

TEST(CompletionTest, KeywordsFollowLabelsByGroup)
{
    CIndexed doc("ldscreen:\tret\nold_ld:\tret\n");
    CCompletionList list;
    list.Gather(doc.index, nullptr, 0, "ld");
    // Prefix matches: the label, then mnemonics in name order; then the substring match.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"ldscreen", "ld", "ldd", "lddr", "ldi", "ldir", "old_ld", "rld"}));
    EXPECT_EQ(list.Group(1), CompletionGroup::Mnemonic);

    list.Gather(doc.index, nullptr, 0, "hl");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"hl"}));
    EXPECT_EQ(list.Group(0), CompletionGroup::Register);
}

struct DialectCase {
    const char* name;
    Z80Dialect dialect;
    const char* word;
    std::vector<std::string> expected;
};

const DialectCase kDialectCases[] = {
    // Kas knows no defb and no macro; the common dialect has both, in any case.
    {"kas_def", Z80Dialect::Kas, "def", {}},
    {"common_def", Z80Dialect::Common, "def", {"defb", "defl", "defm", "defs", "defw", "ifdef", "ifndef"}},
    {"common_upper", Z80Dialect::Common, "MAC", {"macro"}},
    {"kas_res", Z80Dialect::Kas, "res", {"res", "resb", "resd", "resq", "rest", "resw"}},
    {"common_undocumented_half", Z80Dialect::Common, "ixh", {"ixh"}},
};

class CompletionDialectTest : public testing::TestWithParam<DialectCase> {};

TEST_P(CompletionDialectTest, OffersTheDialectsKeywords)
{
    const DialectCase& c = GetParam();
    CIndexed doc("", c.dialect);
    CCompletionList list;
    list.Gather(doc.index, nullptr, 0, c.word);
    EXPECT_EQ(Shown(list), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dialects, CompletionDialectTest, testing::ValuesIn(kDialectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionTest, CaseIsFoldedAndKeywordsFollowAnUpperCaseWord)
{
    CIndexed doc("Target_Label:\tret\n", Z80Dialect::Common);
    CCompletionList list;
    list.Gather(doc.index, nullptr, 0, "TARG");
    ASSERT_EQ(Shown(list), (std::vector<std::string>{"Target_Label"}));
    EXPECT_EQ(list.InsertText(0), "Target_Label");

    list.Gather(doc.index, nullptr, 0, "LDI");
    ASSERT_EQ(Shown(list), (std::vector<std::string>{"ldi", "ldir"}));
    EXPECT_EQ(list.InsertText(1), "LDIR");
    list.Gather(doc.index, nullptr, 0, "Ldi");
    EXPECT_EQ(list.InsertText(1), "ldir");

    // Kas keywords are lower case only, whatever was typed.
    CIndexed kas("");
    list.Gather(kas.index, nullptr, 0, "LDI");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.InsertText(1), "ldir");
}

TEST(CompletionTest, IncludedLabelsComeAfterTheDocumentsAndOnce)
{
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir / "defs.kas", "target_io:\tret\ntarget_main:\tret\n.target_local:\tret\n"));
    CIndexed doc("%include \"defs.kas\"\ntarget_main:\tret\n");
    CIncludedLabels included(nullptr);
    const std::vector<CFoundLabel> found = included.Collect(doc.index, dir / "main.kas");
    CCompletionList list;
    list.Gather(doc.index, &found, 1, "targ");
    // target_main is the document's (listed once, in its group); the include's local is not offered.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"target_main", "target_io"}));
    EXPECT_EQ(list.Group(0), CompletionGroup::Label);
    EXPECT_EQ(list.Group(1), CompletionGroup::IncludedLabel);

    // The included files' labels alone give the same list, and hold nothing of the document.
    const std::vector<CFoundLabel> includedOnly = included.CollectIncluded(doc.index, dir / "main.kas");
    ASSERT_EQ(includedOnly.size(), 3u);
    for (const CFoundLabel& label : includedOnly)
        EXPECT_EQ(label.strPath, dir / "defs.kas") << label.label.strName;
    list.Gather(doc.index, &includedOnly, 1, "targ");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"target_main", "target_io"}));
}

TEST(CompletionTest, FilteringNarrowsAsTheWordGrowsAndAsksForAGatherOtherwise)
{
    CIndexed doc("draw_sprite:\tret\ndraw_screen:\tret\nredraw:\tret\nmy_drawsprite:\tret\n");
    CCompletionList list;
    list.Gather(doc.index, nullptr, 0, "dr");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"draw_screen", "draw_sprite", "my_drawsprite", "redraw", "cpdr",
                                                     "indr", "lddr", "otdr"}));

    ASSERT_TRUE(list.Filter("draw_s"));
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"draw_screen", "draw_sprite"}));
    ASSERT_TRUE(list.Filter("draw_sp"));
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"draw_sprite"}));
    EXPECT_EQ(list.Word(), "draw_sp");
    // A word that matches as a prefix in one name and inside another keeps the name order of
    // each kind of match.
    ASSERT_TRUE(list.Filter("drA"));
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"draw_screen", "draw_sprite", "my_drawsprite", "redraw"}));
    ASSERT_TRUE(list.Filter("drawsp"));
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"my_drawsprite"}));
    ASSERT_TRUE(list.Filter("xyz_dr"));
    EXPECT_EQ(list.Count(), 0);

    // Shorter than the gathered word: nothing changes, the caller gathers again.
    EXPECT_FALSE(list.Filter("d"));
    EXPECT_EQ(list.Word(), "xyz_dr");
}

TEST(CompletionTest, AFilterAfterADemotionKeepsEachKindInNameOrder)
{
    // "ab" starts both; "aby" starts neither but stands inside ab_xaby, which drops from the
    // prefix matches to the substring ones, ahead of zaby by name.
    CIndexed doc("ab_xaby:\tret\nzaby:\tret\nabyss:\tret\n");
    CCompletionList list;
    list.Gather(doc.index, nullptr, 0, "ab");
    ASSERT_TRUE(list.Filter("aby"));
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"abyss", "ab_xaby", "zaby"}));
    EXPECT_TRUE(list.IsPrefixMatch(0));
    EXPECT_FALSE(list.IsPrefixMatch(1));
}

struct WordCase {
    const char* name;
    const char* word;
    bool bCompletable;
};

const WordCase kWordCases[] = {
    {"label", "targ", true},     {"local", ".lo", true},      {"at_local", "@@x", true},
    {"empty", "", false},        {"decimal", "12ab", false},  {"dollar_hex", "$4f", false},
    {"dollar_name", "$io", true}, {"bare_dollar", "$", true}, {"blank_inside", "ta g", false},
};

class CompletableWordTest : public testing::TestWithParam<WordCase> {};

TEST_P(CompletableWordTest, Decides)
{
    EXPECT_EQ(IsCompletableWord(GetParam().word), GetParam().bCompletable);
}

INSTANTIATE_TEST_SUITE_P(Words, CompletableWordTest, testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
