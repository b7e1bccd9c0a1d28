// The uses of labels: the label words of a line (no comments, strings, numbers or keywords), the
// references of a label across an include tree by scope, doubtful words, the edits of a rename
// and its refusals, and the labels nothing uses.
#include "z80/LabelUses.h"
#include "z80/LineParser.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// dwState is the parse state in which the line begins: 0 for plain code, PARSE_BLOCK_COMMENT when
// a comment opened on a line above is still open.
struct WordsCase {
    const char* name;
    const char* line;
    uint32_t dwState;
    Z80Dialect dialect;
    const char* expected;  // the words, separated by blanks
};

// A word is dropped for what it is, not for where it stands: LD and HL are keywords in any case,
// 10h and 0x1f are numbers. In "each+ah+0ffh" all three could be hex digits with an h, but only
// 0ffh begins with a digit, so the other two count as names.
const WordsCase kWordsCases[] = {
    {"label_and_operand_not_the_comment", "start: jp loop ; loop here", 0, Z80Dialect::Kas, "start loop"},
    {"block_comment_inside_the_line", "ld a,b /* foo */ call bar", 0, Z80Dialect::Kas, "bar"},
    {"block_comment_from_the_line_before", "foo */ jp bar", PARSE_BLOCK_COMMENT, Z80Dialect::Kas, "bar"},
    {"string_and_character_literal", "db \"foo\",'x'+bar", 0, Z80Dialect::Kas, "bar"},
    {"numbers_are_none", "ld a,10h+0x1f+3+count", 0, Z80Dialect::Kas, "count"},
    {"keywords_in_any_case", "LD HL,table", 0, Z80Dialect::Kas, "table"},
    {"common_directives", "Table: DEFB size,.db", 0, Z80Dialect::Common, "Table size"},
    {"define_keeps_its_name_not_the_directive", "%define SIZE other", 0, Z80Dialect::Kas, "SIZE other"},
    {"dollar_alone_is_none", "jr $+2", 0, Z80Dialect::Kas, ""},
    {"scoped_local_is_one_word", "jr main.loop", 0, Z80Dialect::Kas, "main.loop"},
    {"index_register_offset", "ld a,(ix+field)", 0, Z80Dialect::Kas, "field"},
    // Read as hex numbers with an h, but a word that begins with a letter is a name.
    {"names_that_look_like_hex_numbers", "ld a,each+ah+0ffh", 0, Z80Dialect::Kas, "each ah"},
};

class LabelWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(LabelWordsTest, TakesTheWordsThatMayNameALabel)
{
    const WordsCase& c = GetParam();
    std::vector<CWordSpan> words;
    LabelWordsOfLine(c.line, c.dwState, c.dialect, words);
    // The spans are a start and a length within the line. Cutting them out of it checks the
    // positions as well as the words: a span that is off by one gives another text.
    std::string strWords;
    for (const CWordSpan& span : words)
        strWords += (strWords.empty() ? "" : " ") + std::string(c.line).substr(size_t(span.nStart), size_t(span.nLength));
    EXPECT_EQ(strWords, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LabelWordsTest, testing::ValuesIn(kWordsCases), [](const auto& info) { return std::string(info.param.name); });

// bLocal tells which kind of name is wanted, since a new name has to stay of the kind of the label
// it replaces.
struct NameCase {
    const char* name;
    const char* text;
    Z80Dialect dialect;
    bool bLocal;
    bool bValid;
};

// The dialect decides what is local: "@@next" is valid as a local in the common dialect and as a
// global in .kas. A full stop inside a global is refused, although the index itself reads such
// labels. "beach" is allowed, though its letters could be a hex number with an h.
const NameCase kNameCases[] = {
    {"plain_global", "new_name", Z80Dialect::Kas, false, true},
    {"special_characters", "$io?x@1", Z80Dialect::Kas, false, true},
    {"plain_local", ".next", Z80Dialect::Kas, true, true},
    {"at_at_local_in_common", "@@next", Z80Dialect::Common, true, true},
    {"at_at_is_global_in_kas", "@@next", Z80Dialect::Kas, false, true},
    {"local_for_a_global", ".next", Z80Dialect::Kas, false, false},
    {"global_for_a_local", "next", Z80Dialect::Kas, true, false},
    {"digit_first", "1abc", Z80Dialect::Kas, false, false},
    {"local_digit_first", ".1", Z80Dialect::Kas, true, false},
    {"mnemonic_any_case", "Ld", Z80Dialect::Kas, false, false},
    {"register", "hl", Z80Dialect::Kas, false, false},
    {"common_directive", "defb", Z80Dialect::Common, false, false},
    {"full_stop_inside", "a.b", Z80Dialect::Kas, false, false},
    {"blank_inside", "a b", Z80Dialect::Kas, false, false},
    {"empty", "", Z80Dialect::Kas, false, false},
    {"punctuation_only", "$?", Z80Dialect::Kas, false, false},
    {"letters_that_read_as_hex", "beach", Z80Dialect::Kas, false, true},
};

class LabelNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(LabelNameTest, ChecksANewName)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(IsValidLabelName(c.text, c.dialect, c.bLocal), c.bValid);
}

INSTANTIATE_TEST_SUITE_P(Names, LabelNameTest, testing::ValuesIn(kNameCases), [](const auto& info) { return std::string(info.param.name); });

// main.kas includes inc.kas; both have a .loop in several scopes, and "helper" stands in a
// comment, a string and a block comment besides its uses.
constexpr const char* kMain = "main:\n"                                   // 0
                              ".loop:  djnz .loop      ; .loop here\n"    // 1
                              "        jr main.loop\n"                    // 2
                              "        call helper\n"                     // 3
                              "        ld hl,msg\n"                       // 4
                              "        jp other        ; helper\n"        // 5
                              "other:\n"                                  // 6
                              ".loop:  jr .loop\n"                        // 7
                              "        db \"helper\"\n"                   // 8
                              "/* helper\n"                               // 9
                              "   call helper */ call dup\n"              // 10
                              ".done:  call Helper\n"                     // 11
                              "%include \"inc.kas\"\n"                    // 12
                              "%include \"more.kas\"\n";                  // 13
constexpr const char* kInc = "helper:\n"                 // 0
                             "        call main.loop\n"  // 1
                             "        jp helper\n"       // 2
                             ".loop:  jr .loop\n"        // 3
                             "msg:    db 0\n"            // 4
                             "dup:    ret\n";            // 5
// The second dup makes the call in main.kas ambiguous, while the jp dup here has a dup in its own
// file.
constexpr const char* kMore = "dup:    ret\n"
                              "unused_one: jp dup\n";

class LabelTreeTest : public testing::Test {
protected:
    // All three files are on disk before the tree is made, and main.kas is also loaded into a
    // buffer. The tree is given the index of that buffer for main.kas, and inc.kas and more.kas
    // have to be found through its %include lines.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsValid());
        ASSERT_TRUE(WriteFileBytes(m_dir / "main.kas", kMain));
        ASSERT_TRUE(WriteFileBytes(m_dir / "inc.kas", kInc));
        ASSERT_TRUE(WriteFileBytes(m_dir / "more.kas", kMore));
        ASSERT_TRUE(m_main.LoadFile((m_dir / "main.kas").c_str()));
        m_pTree = std::make_unique<CLabelTree>(m_included, m_index, m_dir / "main.kas");
    }

    std::string FileName(int nFile) const
    {
        // The main file has an empty path in Files(), so it gets its name here; an included file
        // is named by its path without directory and extension, as "inc" for inc.kas.
        const std::string& strPath = m_pTree->Files()[size_t(nFile)].strPath;
        return strPath.empty() ? "main" : std::filesystem::path(strPath).stem().string();
    }
    std::string Text(int nFile, int nLine, CWordSpan span) const
    {
        // Reads the word from the buffer of the file it was found in, so a wrong file, line or
        // span shows up as a wrong word in the rows.
        return std::string(m_pTree->Files()[size_t(nFile)].pIndex->Buffer().LineText(nLine).substr(
            size_t(span.nStart), size_t(span.nLength)));
    }
    // "file:line:column:word", the definition marked with a *.
    std::vector<std::string> References(int nLine, int nChar) const
    {
        // The place is always one in file 0, main.kas. Where no label is meant the result is the
        // single row "none", which a test can tell from a label without references.
        const std::optional<CLabelRef> ref = m_pTree->LabelAt(0, nLine, nChar);
        if (!ref)
            return {"none"};
        std::vector<std::string> rows;
        for (const CLabelUse& use : m_pTree->FindReferences(*ref))
            rows.push_back(FileName(use.nFile) + ":" + std::to_string(use.nLine) + ":" +
                           std::to_string(use.word.nStart) + ":" + Text(use.nFile, use.nLine, use.word) +
                           (use.bDefinition ? "*" : ""));
        return rows;
    }
    std::vector<std::string> Rename(int nLine, int nChar, const char* pszNew, RenameRefusal expected = RenameRefusal::None)
    {
        const std::optional<CLabelRef> ref = m_pTree->LabelAt(0, nLine, nChar);
        if (!ref)
            return {"none"};
        std::vector<CRenameEdit> edits;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. After a refusal the tests want no rows, and "none" for a
        // place without a label would fail them.
        EXPECT_EQ(m_pTree->PlanRename(*ref, pszNew, edits), expected) << pszNew;
        std::vector<std::string> rows;
        // The rows show the old word and its new text. The edits are only planned and nothing is
        // written to the files, so the next Rename in a test starts from the same tree.
        for (const CRenameEdit& edit : edits)
            rows.push_back(FileName(edit.nFile) + ":" + std::to_string(edit.nLine) + ":" +
                           Text(edit.nFile, edit.nLine, edit.word) + ">" + edit.strText);
        return rows;
    }

    // The order of the members is needed: the index is built on m_main, and the tree, made from
    // m_included and m_index, comes last so that it is destroyed before them.
    CTempDir m_dir;
    CVantorTextBuffer m_main;
    CLabelIndex m_index{m_main};
    CIncludedLabels m_included{nullptr};
    std::unique_ptr<CLabelTree> m_pTree;
};

TEST_F(LabelTreeTest, ALocalIsFoundInItsScopeAndByItsGlobalNameNotInOtherScopes)
{
    const std::vector<std::string> expected{"main:1:0:.loop*", "main:1:13:.loop", "main:2:11:main.loop",
                                            "inc:1:13:main.loop"};
    EXPECT_EQ(References(1, 1), expected) << "from the definition";
    EXPECT_EQ(References(2, 12), expected) << "from main.loop";
    EXPECT_EQ(References(7, 12), (std::vector<std::string>{"main:7:0:.loop*", "main:7:11:.loop"}));
}

TEST_F(LabelTreeTest, AGlobalOfAnIncludedFileHasItsDefinitionFirstAndNoHitsInCommentsOrStrings)
{
    EXPECT_EQ(References(3, 14), (std::vector<std::string>{"inc:0:0:helper*", "main:3:13:helper", "inc:2:11:helper"}));
    EXPECT_EQ(References(5, 28), (std::vector<std::string>{"none"})) << "a word in a comment";
    EXPECT_EQ(References(8, 13), (std::vector<std::string>{"none"})) << "a word in a string";
    EXPECT_EQ(References(4, 15), (std::vector<std::string>{"inc:4:0:msg*", "main:4:14:msg"}));
}

TEST_F(LabelTreeTest, AWordOfDoubtfulMeaningIsNoReference)
{
    // dup is defined in two included files; Helper matches helper only in another case.
    EXPECT_EQ(References(10, 24), (std::vector<std::string>{"none"}));
    // A single index takes a name in another case as a fallback, but for the tree such a match is
    // too uncertain to be listed or renamed.
    EXPECT_EQ(References(11, 14), (std::vector<std::string>{"none"}));
    bool bDoubt = false;
    EXPECT_FALSE(m_pTree->Resolve(0, "dup", 10, &bDoubt));
    EXPECT_TRUE(bDoubt);
    // bDoubt is still true from the call before, so this also checks that Resolve clears it. A
    // name that is defined nowhere is unknown, not doubtful.
    EXPECT_FALSE(m_pTree->Resolve(0, "nothing", 10, &bDoubt));
    EXPECT_FALSE(bDoubt);
}

TEST_F(LabelTreeTest, RenameChangesTheDefinitionAndTheUsesInEveryFileOfTheTree)
{
    // Here the rows follow the files, main.kas before inc.kas, and the definition has no place of
    // its own at the front.
    EXPECT_EQ(Rename(3, 14, "assist"),
              (std::vector<std::string>{"main:3:helper>assist", "inc:0:helper>assist", "inc:2:helper>assist"}));
    EXPECT_EQ(Rename(1, 1, ".next"), (std::vector<std::string>{"main:1:.loop>.next", "main:1:.loop>.next",
                                                               "main:2:main.loop>main.next", "inc:1:main.loop>main.next"}));
    // The locals of a renamed global are named from afar by the new name.
    EXPECT_EQ(Rename(0, 0, "start"), (std::vector<std::string>{"main:0:main>start", "main:2:main.loop>start.loop",
                                                               "inc:1:main.loop>start.loop"}));
}

TEST_F(LabelTreeTest, RenameRefusesAnInvalidNameOrOneTheScopeHasAlready)
{
    // Each refusal must also leave the list of edits empty, so that no half of a rename can be
    // applied.
    EXPECT_TRUE(Rename(3, 14, "msg", RenameRefusal::NameExists).empty());
    EXPECT_TRUE(Rename(3, 14, "MSG", RenameRefusal::NameExists).empty()) << "in another case too";
    EXPECT_TRUE(Rename(3, 14, "unused_one", RenameRefusal::NameExists).empty()) << "in another file";
    EXPECT_TRUE(Rename(3, 14, "ld", RenameRefusal::InvalidName).empty());
    EXPECT_TRUE(Rename(3, 14, ".local", RenameRefusal::InvalidName).empty());
    EXPECT_TRUE(Rename(7, 1, "global", RenameRefusal::InvalidName).empty()) << "a local stays local";
    EXPECT_TRUE(Rename(7, 1, ".done", RenameRefusal::NameExists).empty()) << "other: has .done";
    // The same local name in another scope or another file is no clash.
    EXPECT_EQ(Rename(1, 1, ".loop2").size(), 4u);
    EXPECT_TRUE(Rename(11, 1, ".loop", RenameRefusal::NameExists).empty());
}

TEST_F(LabelTreeTest, UnusedLabelsAreThoseNothingMeansNorMightMean)
{
    // A label used only by its own line counts as used: the .loop of other and the one of helper
    // are each named by nothing but their own jr, and neither is listed.
    std::vector<std::string> unused;
    for (const CLabelRef& ref : m_pTree->FindUnused())
        unused.push_back(FileName(ref.nFile) + ":" + m_pTree->LabelOf(ref).strName);
    // main is named only as the scope of main.loop; the dup of inc.kas might be what main.kas
    // calls, so it is not listed.
    EXPECT_EQ(unused, (std::vector<std::string>{"main:main", "main:.done", "more:unused_one"}));
}

// A name defined again (in the branches of an IF, or as a counter set twice) is one label to the
// tools: its uses mean the first definition, so the others are renamed, listed and used with it.
TEST(LabelTreeDefinedAgain, IsOneLabelForReferencesRenameAndUnused)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(WriteFileBytes(dir / "main.kas", "buf equ 4000h\n"   // 0
                                                 " if 0\n"           // 1
                                                 "buf equ 8000h\n"   // 2
                                                 " endif\n"          // 3
                                                 " ld hl,buf\n"      // 4
                                                 "spare equ 1\n"     // 5
                                                 "spare equ 2\n"));  // 6
    CVantorTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFile((dir / "main.kas").c_str()));
    CLabelIndex index(buffer);
    CIncludedLabels included(nullptr);
    const CLabelTree tree(included, index, dir / "main.kas");

    const std::optional<CLabelRef> ref = tree.LabelAt(0, 0, 0);
    ASSERT_TRUE(ref);
    EXPECT_EQ(tree.LabelAt(0, 2, 0), ref) << "from the second definition";
    std::vector<std::string> rows;
    for (const CLabelUse& use : tree.FindReferences(*ref))
        rows.push_back(std::to_string(use.nLine) + ":" + std::to_string(use.word.nStart) + (use.bDefinition ? "*" : ""));
    EXPECT_EQ(rows, (std::vector<std::string>{"0:0*", "2:0*", "4:7"}));

    std::vector<CRenameEdit> edits;
    ASSERT_EQ(tree.PlanRename(*ref, "scr", edits), RenameRefusal::None);
    std::vector<int> lines;
    for (const CRenameEdit& edit : edits)
        lines.push_back(edit.nLine);
    // Sorted first, so the test checks which lines are edited and not the order in which the edits
    // come.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<int>{0, 2, 4}));

    std::vector<int> unused;
    for (const CLabelRef& label : tree.FindUnused())
        unused.push_back(tree.LabelOf(label).nLine);
    EXPECT_EQ(unused, (std::vector<int>{5, 6})) << "buf is used; spare is not, either time";
}

}  // namespace
