// The labels across %include lines: the word at the caret, how an include's name becomes a
// file, the walk through included files (depth first, each file once, unreadable files
// skipped, open documents first) and the definitions found on it.
#include "z80/IncludedLabels.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using kxtest::PrintTo;

struct WordCase {
    const char* name;
    const char* line;
    int nChar;
    const char* expected;
};

const WordCase kWordCases[] = {
    {"inside", "\tjp start", 6, "start"},
    {"at_its_start", "\tjp start", 4, "start"},
    {"just_after_it", "\tjp start", 9, "start"},
    {"local_with_its_dot", "\tdjnz .loop", 8, ".loop"},
    {"scoped_local", "\tjr main.loop", 5, "main.loop"},
    {"special_characters", "\tcall $io?x@_1", 7, "$io?x@_1"},
    {"stops_at_comma", "\tld a,count", 4, "a"},
    {"after_a_word_before_blanks", "\tld  a", 3, "ld"},
    {"blank_run", "\tld   a", 5, ""},
    {"empty_line", "", 0, ""},
    {"beyond_the_end", "nop", 9, "nop"},
};

class LabelWordAtTest : public testing::TestWithParam<WordCase> {};

TEST_P(LabelWordAtTest, TakesTheLabelCharactersAroundTheCaret)
{
    EXPECT_EQ(LabelWordAt(GetParam().line, GetParam().nChar), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LabelWordAtTest, testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResolveIncludePath, RelativeToTheIncludingFileAbsoluteAsItIsNormalised)
{
    EXPECT_EQ(ResolveIncludePath("/src/game/main.kas", "lib/io.kas"), "/src/game/lib/io.kas");
    EXPECT_EQ(ResolveIncludePath("/src/game/lib/io.kas", "../main.kas"), "/src/game/main.kas");
    EXPECT_EQ(ResolveIncludePath("/src/game/main.kas", "./x//y.kas"), "/src/game/x/y.kas");
    EXPECT_EQ(ResolveIncludePath("/src/game/main.kas", "/abs/z.kas"), "/abs/z.kas");
    EXPECT_EQ(ResolveIncludePath("", "z.kas"), (std::filesystem::current_path() / "z.kas").string());
}

class IncludedLabelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsValid());
        std::filesystem::create_directory(m_dir / "lib");
        // main includes a (which includes b and main again) and then b again and a missing file.
        Write("main.kas", "main:\n%include \"lib/a.kas\"\n%include 'lib/b.kas'\n%include gone.kas\n.loop:\n");
        Write("lib/a.kas", "a_one:\n%include \"b.kas\"\n%include \"../main.kas\"\na_two:\n");
        Write("lib/b.kas", "b_only:\n.inner: nop\n");
        ASSERT_TRUE(m_main.LoadFile((m_dir / "main.kas").c_str()));
    }
    void Write(const char* pszName, const char* pszText) { ASSERT_TRUE(WriteFileBytes(m_dir / pszName, pszText)); }
    std::string MainPath() const { return m_dir / "main.kas"; }

    static std::vector<std::string> Names(const std::vector<CFoundLabel>& found, const std::string& strBase)
    {
        std::vector<std::string> names;
        for (const CFoundLabel& label : found)
            names.push_back(label.label.strName + "@" +
                            (label.strPath.empty() ? "" : label.strPath.substr(strBase.size() + 1)) + ":" +
                            std::to_string(label.label.nLine));
        return names;
    }

    CTempDir m_dir;
    CVantorTextBuffer m_main;
};

TEST_F(IncludedLabelsTest, CollectWalksDepthFirstEachFileOnce)
{
    CLabelIndex index(m_main);
    CIncludedLabels included(nullptr);
    EXPECT_EQ(Names(included.Collect(index, MainPath()), m_dir.Path()),
              (std::vector<std::string>{"main@:0", ".loop@:4", "a_one@lib/a.kas:0", "a_two@lib/a.kas:3",
                                        "b_only@lib/b.kas:0", ".inner@lib/b.kas:1"}));
}

TEST_F(IncludedLabelsTest, AnOpenDocumentIsReadInsteadOfItsFile)
{
    CVantorTextBuffer openB;
    ASSERT_TRUE(openB.LoadFile((m_dir / "lib/b.kas").c_str()));
    int nEndLine = 0, nEndChar = 0;
    ASSERT_TRUE(openB.InsertString(nullptr, 0, 0, "unsaved:\r\n", nEndLine, nEndChar));
    CLabelIndex openIndex(openB);
    std::vector<std::string> asked;
    CIncludedLabels included([&](const std::string& strPath) -> CLabelIndex* {
        asked.push_back(strPath.substr(m_dir.Path().size() + 1));
        return strPath == m_dir / "lib/b.kas" ? &openIndex : nullptr;
    });
    CLabelIndex index(m_main);
    const std::vector<std::string> names = Names(included.Collect(index, MainPath()), m_dir.Path());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{"unsaved@lib/b.kas:0", "b_only@lib/b.kas:1", ".inner@lib/b.kas:2"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"lib/a.kas", "lib/b.kas", "gone.kas"}));
}

TEST_F(IncludedLabelsTest, DefinitionsHereFirstThenInIncludedFilesButNoBareLocalsThere)
{
    CLabelIndex index(m_main);
    CIncludedLabels included(nullptr);
    auto where = [&](const char* pszWord) {
        const std::optional<CFoundLabel> found = included.FindDefinition(index, MainPath(), pszWord, 4);
        return found ? Names({*found}, m_dir.Path()).front() : std::string("none");
    };
    EXPECT_EQ(where("main"), "main@:0");
    EXPECT_EQ(where(".loop"), ".loop@:4");
    EXPECT_EQ(where("b_only"), "b_only@lib/b.kas:0");
    EXPECT_EQ(where("b_only.inner"), ".inner@lib/b.kas:1");
    EXPECT_EQ(where(".inner"), "none") << "a local of another file";
    EXPECT_EQ(where("nowhere"), "none");
}

// Files that include each other across levels: main [a, d], a [b, c], b [d], c [d, e], d [a, e].
// Each file comes right after the one whose include line names it first on the walk, and dup,
// defined in c and in e, is found in e, which the walk reaches first although c lies higher.
TEST(IncludedLabelsOrder, ADiamondWithACycleIsWalkedDepthFirstAndTheFirstFoundDefinitionWins)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    const std::pair<const char*, const char*> files[] = {
        {"main.kas", "main:\n%include a.kas\n%include d.kas\n"},
        {"a.kas", "a:\n%include b.kas\n%include c.kas\n"},
        {"b.kas", "b:\n%include d.kas\n"},
        {"c.kas", "c:\n%include d.kas\n%include e.kas\ndup:\n"},
        {"d.kas", "d:\n%include a.kas\n%include e.kas\n"},
        {"e.kas", "e:\ndup:\n"},
    };
    for (const auto& [pszName, pszText] : files)
        ASSERT_TRUE(WriteFileBytes(dir / pszName, pszText));
    CVantorTextBuffer main;
    ASSERT_TRUE(main.LoadFile((dir / "main.kas").c_str()));
    CLabelIndex index(main);
    CIncludedLabels included(nullptr);
    std::vector<std::string> names;
    for (const CFoundLabel& label : included.Collect(index, dir / "main.kas"))
        names.push_back(label.label.strName);
    EXPECT_EQ(names, (std::vector<std::string>{"main", "a", "b", "d", "e", "dup", "c", "dup"}));
    const std::optional<CFoundLabel> found = included.FindDefinition(index, dir / "main.kas", "dup", 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->strPath, dir / "e.kas");
    EXPECT_EQ(found->label.nLine, 1);
}

// Each file includes the next one: the walk goes as deep as the chain, with no recursion that
// a long chain could run out of stack with.
TEST(IncludedLabelsOrder, AChainOfSixtyThousandFilesIsWalkedToItsEnd)
{
    constexpr int kFiles = 60000;
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    for (int i = 1; i < kFiles; ++i)
        ASSERT_TRUE(WriteFileBytes(dir / (std::to_string(i) + ".kas"),
                                   "l" + std::to_string(i) + ":\n%include " + std::to_string(i + 1) + ".kas\n"));
    ASSERT_TRUE(WriteFileBytes(dir / (std::to_string(kFiles) + ".kas"), "deepest:\n"));
    CVantorTextBuffer first;
    ASSERT_TRUE(first.LoadFile((dir / "1.kas").c_str()));
    CLabelIndex index(first);
    CIncludedLabels included(nullptr);
    const std::optional<CFoundLabel> found = included.FindDefinition(index, dir / "1.kas", "deepest", 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->strPath, dir / (std::to_string(kFiles) + ".kas"));
    const std::vector<CFoundLabel> all = included.Collect(index, dir / "1.kas");
    ASSERT_EQ(all.size(), size_t(kFiles));
    EXPECT_EQ(all[12345].label.strName, "l12346");
    EXPECT_EQ(all.back().label.strName, "deepest");
}

TEST_F(IncludedLabelsTest, AnIncludeOfAPipeOrADeviceAddsNothingAndDoesNotHang)
{
    // Opening a pipe waits for a writer, and a device such as /dev/zero never ends: neither is
    // a source, and the label list must come up without them.
    ASSERT_EQ(::mkfifo((m_dir / "pipe.kas").c_str(), 0600), 0);
    Write("other.kas", "%include \"pipe.kas\"\n%include \"/dev/zero\"\n%include \"lib\"\nafter:\n");
    CVantorTextBuffer other;
    ASSERT_TRUE(other.LoadFile((m_dir / "other.kas").c_str()));
    CLabelIndex index(other);
    CIncludedLabels included(nullptr);
    EXPECT_EQ(Names(included.Collect(index, m_dir / "other.kas"), m_dir.Path()),
              (std::vector<std::string>{"after@:3"}));
}

}  // namespace
