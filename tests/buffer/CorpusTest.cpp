// Whole Z80 sources, our fixtures and the real ones of the corpus when it is there: each loads
// with the style its first block shows, measures its widest line and saves back byte for byte.
#include "editor/buffer/TabStop.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/SampleSources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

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
        int nWidest = 0;
        for (int i = 0; i < buf.LineCount(); ++i)
            nWidest = std::max(nWidest, ColumnOf(buf.LineChars(i), buf.LineLength(i), 4));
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
    // Each style was seen at least once, so that none goes unchecked.
    EXPECT_GT(nStyles[EOL_DOS], 0);
    EXPECT_GT(nStyles[EOL_MAC], 0);
    EXPECT_GT(nStyles[EOL_UNIX], 0);
}

}  // namespace
