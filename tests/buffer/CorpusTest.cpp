// Real Z80 sources written elsewhere: each loads with the style its first block shows and saves
// back byte for byte.
#include "editor/buffer/VantorTextBuffer.h"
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

std::vector<std::filesystem::path> CorpusFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(KX_CORPUS_DIR, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::filesystem::path& path = it->path();
        const std::string ext = path.extension().string();
        if (path.filename() == "MANIFEST.tsv" || ext == ".md" || ext == ".py")
            continue;
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Corpus, EveryFileRoundTripsWithTheDetectedStyle)
{
    if (!std::filesystem::is_directory(KX_CORPUS_DIR))
        GTEST_SKIP() << "no corpus at " << KX_CORPUS_DIR;
    const std::vector<std::filesystem::path> files = CorpusFiles();
    ASSERT_FALSE(files.empty());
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
}

}  // namespace
