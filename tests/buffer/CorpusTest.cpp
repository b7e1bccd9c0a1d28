// Whole Z80 sources, our fixtures and the real ones of the corpus when it is there: each loads
// with the style its first block shows and the encoding its bytes show, measures its widest
// line by that encoding's rule and saves back byte for byte.
#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Utf8.h"
#include "tests/support/SampleSources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <iconv.h>

namespace {

// Whether the C library's converter takes the bytes as UTF-8: an oracle of its own for the
// editor's validator.
bool IconvTakesAsUtf8(const std::string& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "UTF-8");
    if (cd == iconv_t(-1))
        return false;
    std::string in = bytes;
    std::string out(in.size() + 16, '\0');
    char* pIn = in.data();
    size_t nIn = in.size();
    char* pOut = out.data();
    size_t nOut = out.size();
    const bool bOk = iconv(cd, &pIn, &nIn, &pOut, &nOut) != size_t(-1) && nIn == 0;
    iconv_close(cd);
    return bOk;
}

// The width of a line at tab size 4 under the rule of the encoding: bytes, or the cells of
// UTF-8 characters.
int LineWidth(std::string_view line, bool bUtf8)
{
    int nColumn = 0;
    for (size_t i = 0; i < line.size();) {
        char32_t cp = static_cast<unsigned char>(line[i]);
        const int n = bUtf8 ? utf8::DecodeOrReplace(line.data() + i, line.size() - i, cp) : 1;
        nColumn = cp == '\t' ? nColumn + 4 - nColumn % 4 : nColumn + (bUtf8 ? utf8::CellsOf(cp) : 1);
        i += size_t(n);
    }
    return nColumn;
}

// The style as seen from the first block of 32768 bytes, worked out without the buffer.
EolStyle StyleOfFirstBlock(std::string_view bytes)
{
    const std::string_view block = bytes.substr(0, 32768);
    const size_t nLf = block.find('\n');
    if (nLf == std::string_view::npos || (nLf > 0 && block[nLf - 1] == '\r'))
        return EOL_DOS;
    if (nLf + 1 < block.size() && block[nLf + 1] == '\r')
        return EOL_MAC;
    return EOL_UNIX;
}

TEST(Corpus, EveryFileRoundTripsWithTheDetectedStyle)
{
    // The fixtures cover the three styles, a file whose later lines end otherwise, NUL and CR
    // bytes inside lines and a last line with and without its end.
    ASSERT_GE(FixtureSources().size(), 4u) << "fixtures under " << KX_FIXTURE_DIR;
    const std::vector<std::filesystem::path> files = SampleSources();
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    const std::string out = dir / "out.kas";

    int nStyles[3] = {};
    int nUtf8 = 0;
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        const std::string bytes = ReadFileBytes(path.string());
        CVantorTextBuffer buf;
        ASSERT_TRUE(buf.LoadFile(path.c_str()));
        EXPECT_EQ(buf.GetEolStyle(), StyleOfFirstBlock(bytes));
        if (buf.GetEolStyle() == EOL_UNIX) {
            EXPECT_EQ(buf.LineCount(), std::count(bytes.begin(), bytes.end(), '\n') + 1);
        }
        EXPECT_EQ(buf.CheckInvariants(), "");
        // Every file that is UTF-8 with a byte above 0x7F opens as UTF-8, and no other file.
        const bool bHigh = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
        const bool bUtf8 = bHigh && IconvTakesAsUtf8(bytes);
        EXPECT_EQ(buf.IsUtf8(), bUtf8);
        EXPECT_EQ(buf.GetEncoding() == TextEncoding::Undecided, !bHigh);
        nUtf8 += bUtf8;
        int nWidest = 0;
        for (int i = 0; i < buf.LineCount(); ++i)
            nWidest = std::max(nWidest, LineWidth(buf.LineText(i), bUtf8));
        EXPECT_EQ(buf.LoadedWidestColumns(4), nWidest) << "the widest line at the default tab size";
        ASSERT_TRUE(buf.SaveFile(out.c_str()));
        const std::string saved = ReadFileBytes(out);
        EXPECT_TRUE(saved == bytes) << "saved " << saved.size() << " bytes of " << bytes.size();
        if (buf.GetEolStyle() >= 0 && buf.GetEolStyle() < 3)
            ++nStyles[buf.GetEolStyle()];
        buf.ReleaseAll();
    }
    RecordProperty("dos", nStyles[EOL_DOS]);
    RecordProperty("mac", nStyles[EOL_MAC]);
    RecordProperty("unix", nStyles[EOL_UNIX]);
    RecordProperty("files", int(files.size()));
    RecordProperty("utf8", nUtf8);
    EXPECT_GT(nUtf8, 0) << "the fixtures hold a UTF-8 file";
    // Each style was seen at least once, so that none goes unchecked.
    EXPECT_GT(nStyles[EOL_DOS], 0);
    EXPECT_GT(nStyles[EOL_MAC], 0);
    EXPECT_GT(nStyles[EOL_UNIX], 0);
}

}  // namespace
