// What a load makes of a file's bytes: UTF-8, 8-bit or undecided, the widest line under the
// rule of that encoding, byte-exact saves either way, and the invariant that a UTF-8 document
// holds only valid UTF-8.
#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Utf8.h"
#include "tests/support/BufferText.h"
#include "tests/support/CaseName.h"
#include "tests/support/SampleSources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using kxtest::PrintTo;

// The screen width of a line under the UTF-8 rule, worked out character by character.
int Utf8Width(std::string_view line, int nTabSize)
{
    int nColumn = 0;
    for (size_t i = 0; i < line.size();) {
        char32_t cp;
        const int n = utf8::Decode(line.data() + i, line.size() - i, cp);
        EXPECT_GT(n, 0) << "invalid UTF-8 in a line measured as UTF-8";
        if (n == 0)
            return -1;
        nColumn = cp == '\t' ? nColumn + nTabSize - nColumn % nTabSize : nColumn + utf8::CellsOf(cp);
        i += size_t(n);
    }
    return nColumn;
}

// The same under the 8-bit rule, byte by byte.
int ByteWidth(std::string_view line, int nTabSize)
{
    int nColumn = 0;
    for (char c : line)
        nColumn = c == '\t' ? nColumn + nTabSize - nColumn % nTabSize : nColumn + 1;
    return nColumn;
}

int WidestUnder(const CVantorTextBuffer& buf, int nTabSize, bool bUtf8)
{
    int nWidest = 0;
    for (int i = 0; i < buf.LineCount(); ++i)
        nWidest = std::max(nWidest, bUtf8 ? Utf8Width(buf.LineText(i), nTabSize) : ByteWidth(buf.LineText(i), nTabSize));
    return nWidest;
}

const char* NameOf(TextEncoding e)
{
    return e == TextEncoding::Utf8 ? "Utf8" : e == TextEncoding::EightBit ? "EightBit" : "Undecided";
}

class Encodings : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(m_buf.CheckInvariants(), ""); }

    // Loads the bytes from a file of the temporary folder and checks the encoding, the widest
    // line at tab sizes 4 and 3, and a byte-exact save.
    void ExpectLoad(const std::string& bytes, TextEncoding expected)
    {
        const std::string path = m_dir / "in.kas";
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        for (int nTabSize : {4, 3}) {
            m_buf.SetLoadTabWidth(nTabSize);
            ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
            ASSERT_STREQ(NameOf(m_buf.GetEncoding()), NameOf(expected));
            EXPECT_EQ(m_buf.LoadedWidestColumns(nTabSize), WidestUnder(m_buf, nTabSize, m_buf.IsUtf8()))
                << "tab size " << nTabSize;
            EXPECT_EQ(m_buf.CheckInvariants(), "");
        }
        ASSERT_TRUE(m_buf.SaveFile((m_dir / "out.kas").c_str()));
        EXPECT_TRUE(ReadFileBytes(m_dir / "out.kas") == bytes);
    }

    CTempDir m_dir;
    CVantorTextBuffer m_buf;
};

struct FixtureCase {
    const char* name;
    const char* file;
    TextEncoding encoding;
    bool bValidUtf8;
    int nWidest4;  // cells in UTF-8, bytes otherwise
};

const FixtureCase kFixtureCases[] = {
    {"utf8", "encoding/utf8.kas", TextEncoding::Utf8, true, 30},
    {"latin1", "encoding/latin1.kas", TextEncoding::EightBit, false, 18},
    {"ascii", "encoding/ascii.kas", TextEncoding::Undecided, false, 18},
    {"invalid", "encoding/invalid.kas", TextEncoding::EightBit, false, 14},
};

class FixtureEncodings : public Encodings, public testing::WithParamInterface<FixtureCase> {};

TEST_P(FixtureEncodings, LoadTellsTheEncodingMeasuresByItAndSavesTheSameBytes)
{
    const FixtureCase& c = GetParam();
    const std::string path = FixturePath(c.file);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty());
    m_buf.SetLoadTabWidth(4);
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), NameOf(c.encoding));
    EXPECT_EQ(m_buf.LoadedValidUtf8(), c.bValidUtf8);
    EXPECT_EQ(m_buf.LoadedWidestColumns(4), c.nWidest4);
    ExpectLoad(bytes, c.encoding);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureEncodings, testing::ValuesIn(kFixtureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A load asked for 8-bit reads a UTF-8 file byte by byte but remembers that it could be UTF-8;
// the next load that detects reads it as UTF-8 again.
TEST_F(Encodings, ForcedEightBitThenDetectAgain)
{
    const std::string path = FixturePath("encoding/utf8.kas");
    m_buf.SetLoadTabWidth(4);
    m_buf.SetLoadEncoding(LoadEncoding::EightBit);
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), "EightBit");
    EXPECT_TRUE(m_buf.LoadedValidUtf8());
    EXPECT_EQ(m_buf.LoadedWidestColumns(4), 37) << "bytes, not cells";
    // Forcing makes nothing of an ASCII file.
    ASSERT_TRUE(m_buf.LoadFile(FixturePath("encoding/ascii.kas").c_str()));
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), "Undecided");
    m_buf.SetLoadEncoding(LoadEncoding::Detect);
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), "Utf8");
    EXPECT_EQ(m_buf.LoadedWidestColumns(4), 30);
}

// Text made without a file, emptied or left by a failed load is undecided.
TEST_F(Encodings, NewEmptiedAndFailedTextIsUndecided)
{
    const std::string path = FixturePath("encoding/utf8.kas");
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    ASSERT_TRUE(m_buf.IsUtf8());
    m_buf.ReleaseAll();
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), "Undecided");
    EXPECT_FALSE(m_buf.LoadedValidUtf8());
    m_buf.CreateEmpty();
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), "Undecided");

    // A cancelled load of a UTF-8 file of over a megabyte.
    std::string big;
    while (big.size() < (size_t(3) << 20))
        big += "\tld a,1\t; café → 日本\n";
    ASSERT_TRUE(WriteFileBytes(m_dir / "big.kas", big));
    m_buf.SetFileProgress([](uint64_t, uint64_t) { return false; });
    EXPECT_FALSE(m_buf.LoadFile((m_dir / "big.kas").c_str()));
    m_buf.SetFileProgress({});
    EXPECT_STREQ(NameOf(m_buf.GetEncoding()), "Undecided");
}

// The first read takes 32768 bytes: a character cut by its end, in every way, is whole when the
// next read goes on; a cut sequence that the next read does not complete makes the file 8-bit.
TEST_F(Encodings, SequenceAcrossTheFirstReadStaysUtf8)
{
    for (std::string_view ch : {"é", "日", "\xf0\x9f\x98\x80"}) {
        for (size_t nBefore = 1; nBefore < ch.size(); ++nBefore) {
            SCOPED_TRACE(std::string(ch) + " cut after " + std::to_string(nBefore));
            std::string bytes = "; x\n";
            bytes += std::string(32768 - bytes.size() - nBefore, 'a');
            bytes += ch;
            bytes += "\tend\n";
            ExpectLoad(bytes, TextEncoding::Utf8);
            std::string cut = bytes;
            cut.erase(32768, ch.size() - nBefore);
            ExpectLoad(cut, TextEncoding::EightBit);
        }
    }
}

// Several megabytes of lines that mix ASCII, tabs, two-, three- and four-byte characters, wide
// ones and combining marks, some lines longer than a read: wherever the reads end, the widest
// line is the one worked out character by character. The first high byte comes only after
// several reads, and an invalid byte in the last read makes the whole file 8-bit.
TEST_F(Encodings, LargeMixedFileMeasuresLikeCharacterByCharacter)
{
    std::mt19937 random(22);
    const std::string_view pieces[] = {"\t", "é", "日", "→", "\xcc\x81", "\xf0\x9f\x98\x80", "x", " ", "ab"};
    std::string bytes;
    while (bytes.size() < (size_t(1) << 20))
        bytes += "\tld a,(ix+1)\t; " + std::string(random() % 60, 'q') + "\n";
    while (bytes.size() < (size_t(4) << 20)) {
        size_t nLength = random() % 40;
        if (random() % 2000 == 0)
            nLength = 300000 + random() % 100;
        for (size_t i = 0; i < nLength; ++i)
            bytes += random() % 4 == 0 ? pieces[random() % std::size(pieces)] : std::string_view("abcdefgh").substr(random() % 8, 1);
        bytes += '\n';
    }
    // The widest line under UTF-8 is narrower in cells than in bytes, so a measure by the
    // wrong rule shows.
    bytes += std::string(200, '\t') + "日\n";
    ExpectLoad(bytes, TextEncoding::Utf8);
    EXPECT_LT(WidestUnder(m_buf, 3, true), WidestUnder(m_buf, 3, false));
    ExpectLoad(bytes + "caf\xe9\n", TextEncoding::EightBit);

    // The widest line in the ASCII part before the first high byte counts under both rules.
    std::string late = std::string(100, '\t') + "x\n";
    while (late.size() < (size_t(1) << 20))
        late += "\tnop\n";
    ExpectLoad(late + "; café\n", TextEncoding::Utf8);
    EXPECT_EQ(m_buf.LoadedWidestColumns(3), 301);
}

TEST_F(Encodings, InvalidLineInUtf8TextBreaksTheInvariant)
{
    ASSERT_TRUE(m_buf.LoadFile(FixturePath("encoding/utf8.kas").c_str()));
    ASSERT_EQ(m_buf.CheckInvariants(), "");
    int nEndLine, nEndChar;
    ASSERT_TRUE(m_buf.InsertRaw(nullptr, 2, 1, "\xe9", nEndLine, nEndChar));
    EXPECT_EQ(m_buf.CheckInvariants(), "line 2: not valid UTF-8 in a UTF-8 document");
    // The same bytes in 8-bit text are just characters.
    m_buf.SetEncoding(TextEncoding::EightBit);
    EXPECT_EQ(m_buf.CheckInvariants(), "");
}

}  // namespace
