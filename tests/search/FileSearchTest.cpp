// Find in Files over fixture folders made in a temporary folder: subfolders, types, open
// documents, binary and oversized files, FIFOs, link loops, matching rules and cancelling.
#include "editor/search/FileSearch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder with five small files, which it may extend with Write
// before calling Search. Search turns the hits into text rows that can be compared whole, and
// TearDown deletes the folder with everything in it.
class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/kx-fif-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        Write("main.asm", "start:\n  ld a,1\n  call Sub\n");
        Write("defs.inc", "SUB equ 1\r\nld b,2\r\n");
        Write("notes.txt", "ld a,1\n");
        Write("src/sub.z80", "Sub:\n  ld a,2\n  ret\n");
        Write("src/deep/more.kas", "  ld a,3 ; ld a,4\n");
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the link loops
    // made by one test do no harm here.
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& strName, std::string_view text)
    {
        const fs::path path = m_root / strName;
        fs::create_directories(path.parent_path());
        // Binary mode and the explicit length keep CR, LF and NUL bytes exactly as given. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // search reads it.
        std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }

    struct Result {
        FileSearchSummary summary;
        // "relative/name:line:start:text" per hit.
        std::vector<std::string> rows;
    };
    Result Search(FileSearchOptions options, const OpenDocumentTexts& open = {}, std::atomic<bool>* pCancel = nullptr)
    {
        CFileSearch search(std::move(options));
        std::string strError;
        // EXPECT is needed because the ASSERT macros return without a value and would not compile
        // in a function that returns a Result.
        EXPECT_TRUE(search.Prepare(strError)) << strError;
        Result result;
        result.summary = search.Run(m_root.string(), open, [&](const std::string& strPath, std::vector<FileHit>&& hits) {
            // Lines count from 0 in a hit and from 1 in a row, while the start stays a byte offset
            // from 0: nLine 1 and nStart 2 give "main.asm:2:2". Cutting the match out of the line
            // makes a wrong start or length visible.
            for (const FileHit& hit : hits)
                result.rows.push_back(fs::path(strPath).lexically_relative(m_root).string() + ":" +
                                      std::to_string(hit.nLine + 1) + ":" + std::to_string(hit.nStart) + ":" +
                                      hit.strLine.substr(hit.nStart, hit.nLength) + ":" + hit.strLine);
            // The flag is set from inside the callback, so the stop comes at the same point in
            // every run, after the first file with hits.
            if (pCancel)
                pCancel->store(true);
        }, pCancel);
        return result;
    }
    static FileSearchOptions Find(std::string strPattern)
    {
        FileSearchOptions options;
        options.strPattern = std::move(strPattern);
        return options;
    }

    fs::path m_root;
};

TEST_F(FileSearchTest, SubfoldersAndTypes)
{
    // The rows are compared in order, so files must come sorted and before the subfolders beside
    // them: src/sub.z80 precedes src/deep/more.kas. notes.txt also holds the text, but the default
    // types leave it out.
    Result all = Search(Find("ld a,"));
    EXPECT_EQ(all.rows, (std::vector<std::string>{"main.asm:2:2:ld a,:  ld a,1", "src/sub.z80:2:2:ld a,:  ld a,2",
                                                 "src/deep/more.kas:1:2:ld a,:  ld a,3 ; ld a,4",
                                                 "src/deep/more.kas:1:11:ld a,:  ld a,3 ; ld a,4"}));
    EXPECT_EQ(FileSearchSummaryText(all.summary), "4 hits in 3 files");

    FileSearchOptions top = Find("ld a,");
    top.bSubfolders = false;
    EXPECT_EQ(Search(top).rows, (std::vector<std::string>{"main.asm:2:2:ld a,:  ld a,1"}));

    FileSearchOptions types = Find("ld");
    // The given types replace the default ones. "*.TXT" has to match notes.txt despite the case,
    // and the blank after the semicolon must not become part of a pattern.
    types.strTypes = "*.TXT; *.inc";
    EXPECT_EQ(Search(types).rows,
              (std::vector<std::string>{"defs.inc:2:0:ld:ld b,2", "notes.txt:1:0:ld:ld a,1"}));
}

TEST_F(FileSearchTest, CaseAndWholeWordAsTheViewSearches)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool bMatchCase, bWholeWord;
        std::vector<std::string> rows;
    };
    // "su" begins Sub and SUB but is never a whole word, so its case expects no rows at all.
    const Case kCases[] = {
        {"folded", "sub", false, false,
         {"defs.inc:1:0:SUB:SUB equ 1", "main.asm:3:7:Sub:  call Sub", "src/sub.z80:1:0:Sub:Sub:"}},
        {"exact_case", "Sub", true, false, {"main.asm:3:7:Sub:  call Sub", "src/sub.z80:1:0:Sub:Sub:"}},
        {"whole_word", "su", false, true, {}},
        {"whole_word_hit", "equ", false, true, {"defs.inc:1:4:equ:SUB equ 1"}},
    };
    for (const Case& c : kCases) {
        FileSearchOptions options = Find(c.pattern);
        options.bMatchCase = c.bMatchCase;
        options.bWholeWord = c.bWholeWord;
        EXPECT_EQ(Search(options).rows, c.rows) << c.name;
    }
}

TEST_F(FileSearchTest, Utf8CharactersAreWordCharactersInUtf8Files)
{
    Write("u.asm", "\xC3\xA9ld x\n");   // "éld": UTF-8, é makes "ld" part of a word
    Write("l.asm", "\xE9ld y\n");       // Latin-1 é: an 8-bit file, where 0xE9 is no word byte
    FileSearchOptions options = Find("ld");
    options.bWholeWord = true;
    options.strTypes = "u.asm;l.asm";
    EXPECT_EQ(Search(options).rows, (std::vector<std::string>{"l.asm:1:1:ld:\xE9ld y"}));
}

TEST_F(FileSearchTest, RegularExpressionsThroughTheSharedMatcher)
{
    FileSearchOptions options = Find("ld\\s+a\\s*,\\s*[0-9]");
    options.bRegex = true;
    Result result = Search(options);
    EXPECT_EQ(result.rows.size(), 4u);
    EXPECT_EQ(result.rows[0], "main.asm:2:2:ld a,1:  ld a,1");

    // An empty match moves on by one character and ends.
    FileSearchOptions empty = Find("x*");
    empty.bRegex = true;
    empty.strTypes = "notes.txt";
    // "ld a,1" has six characters, so the empty match occurs before each of them and once at the
    // line's end, which makes 7; the final line break adds no further line.
    EXPECT_EQ(Search(empty).summary.nHits, 7);

    FileSearchOptions invalid = Find("ld (");
    invalid.bRegex = true;
    CFileSearch bad(invalid);
    std::string strError;
    EXPECT_FALSE(bad.Prepare(strError));
    // The pattern is four characters long, so offset 4 is its end, where the closing parenthesis
    // is still awaited.
    EXPECT_NE(strError.find("offset 4"), std::string::npos) << strError;
}

TEST_F(FileSearchTest, OpenDocumentIsSearchedInItsText)
{
    FileId id;
    // Open documents are keyed by file identity, not by path, so the key has to be taken from the
    // file on disk.
    ASSERT_TRUE(FileIdOf((m_root / "main.asm").string(), id));
    OpenDocumentTexts open;
    open[id] = {"start:\n  nop\n  nop\n  ld a,9\n", false};
    const Result result = Search(Find("ld a,"), open);
    EXPECT_EQ(result.rows.front(), "main.asm:4:2:ld a,:  ld a,9");
    // One hit comes from the open text and three from the other files; searching the disk copy of
    // main.asm as well would give 5.
    EXPECT_EQ(result.summary.nHits, 4);
}

TEST_F(FileSearchTest, BinaryLargeAndSpecialFilesAreSkipped)
{
    std::string binary = "ld a,1\n";
    binary += '\0';
    Write("bin.asm", binary);
    // A NUL after the first 8 KB leaves a text file.
    Write("late.asm", std::string(FILESEARCH_BINARY_PROBE, 'x') + '\0' + "\nld a,5\n");
    // This file has 10007 bytes and exceeds the limit of 9000 set below, while late.asm stays
    // under it despite its 8 KB of filler.
    Write("big.asm", std::string(10000, ' ') + "ld a,7\n");
    // Opening a FIFO for reading blocks until a writer appears, so a search that opened this one
    // would hang the test.
    ASSERT_EQ(::mkfifo((m_root / "pipe.asm").c_str(), 0600), 0);
    FileSearchOptions options = Find("ld a,");
    options.nSizeLimit = 9000;
    options.bSubfolders = false;
    const Result result = Search(options);
    EXPECT_EQ(result.rows, (std::vector<std::string>{"late.asm:2:0:ld a,:ld a,5", "main.asm:2:2:ld a,:  ld a,1"}));
    EXPECT_EQ(result.summary.nBinarySkipped, 1);
    EXPECT_EQ(result.summary.nLargeSkipped, 1);
    EXPECT_EQ(FileSearchSummaryText(result.summary), "2 hits in 2 files; 1 binary skipped; 1 over 256 MB skipped");
}

TEST_F(FileSearchTest, FolderLinkLoopIsWalkedOnce)
{
    fs::create_directory_symlink(m_root, m_root / "src" / "up");
    fs::create_directory_symlink(m_root / "src", m_root / "again");
    // src/up leads back to the root and again is a second way into src. Following both blindly
    // would never end or would count files twice; 4 is the count without any links.
    EXPECT_EQ(Search(Find("ld a,")).summary.nHits, 4);
}

TEST_F(FileSearchTest, LineEndStylesGiveTheBufferLines)
{
    Write("lfcr.asm", "a\n\rld a,1\n\rb ld a,2");
    FileSearchOptions options = Find("ld a,");
    options.strTypes = "lfcr.asm";
    EXPECT_EQ(Search(options).rows,
              (std::vector<std::string>{"lfcr.asm:2:0:ld a,:ld a,1", "lfcr.asm:3:2:ld a,:b ld a,2"}));
}

TEST_F(FileSearchTest, CancelStopsBetweenFiles)
{
    std::atomic<bool> cancel = false;
    const Result result = Search(Find("ld a,"), {}, &cancel);
    // Three files hold hits, but the flag raised after main.asm keeps the other two from being
    // reported.
    EXPECT_EQ(result.rows.size(), 1u);
    EXPECT_TRUE(result.summary.bCancelled);
    EXPECT_NE(FileSearchSummaryText(result.summary).find("(stopped)"), std::string::npos);
}

}  // namespace
