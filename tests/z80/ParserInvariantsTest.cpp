// What must hold for every line the parser sees, checked over whole Z80 sources (our fixtures,
// and the real ones of the corpus when it is there) and over random lines made of the
// characters the parser treats specially.
#include "tests/z80/ParseHelpers.h"
#include "tests/support/SampleSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// One line checked from one start state: both modes, then the run list. Empty when all holds;
// the end state is returned through dwEndState either way.
std::string CheckLine(std::string_view line, uint32_t dwStart, uint32_t& dwEndState)
{
    const int nLength = int(line.size());
    std::vector<ColorRun> runs(std::max(3 * nLength, 1));
    int nCount = 0;
    dwEndState = ParseAsmLineColors(dwStart, line.data(), nLength, runs.data(), nCount);
    std::ostringstream problem;
    const uint32_t dwStateOnly = ParseStateOnly(line, dwStart);
    if (dwStateOnly != dwEndState)
        problem << "state-only mode gives state " << dwStateOnly << ", with runs " << dwEndState << "; ";
    if (dwEndState & ~uint32_t(0x1F))
        problem << "state " << dwEndState << " has bits outside 0x1F; ";
    if (nCount > (nLength > 0 ? nLength + 1 : 0))
        problem << nCount << " runs for " << nLength << " characters; ";
    for (int nRun = 0; nRun < nCount; ++nRun) {
        const ColorRun& run = runs[nRun];
        if (nRun > 0 && run.charPos < runs[nRun - 1].charPos)
            problem << "run " << nRun << " starts before the one before it; ";
        if (!IsParserColor(run.colorIndex))
            problem << "run " << nRun << " has colour " << run.colorIndex << "; ";
        if (run.charPos < 0 || run.charPos > nLength)
            problem << "run " << nRun << " starts at " << run.charPos << "; ";
    }
    if (!problem.str().empty())
        problem << "runs " << FormatRuns(runs.data(), nCount);
    return problem.str();
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr int kMaxReported = 20;

TEST(AsmParserCorpus, EveryLineKeepsTheInvariants)
{
    ASSERT_FALSE(FixtureSources().empty()) << "fixtures under " << KX_FIXTURE_DIR;
    const std::vector<std::filesystem::path> files = SampleSources();

    long nLines = 0;
    int nReported = 0;
    for (const std::filesystem::path& path : files) {
        const std::string bytes = ReadBytes(path);
        const std::string_view text(bytes);
        uint32_t dwState = 0;
        size_t nStart = 0;
        for (int nLine = 1;; ++nLine) {
            const size_t nLf = text.find('\n', nStart);
            size_t nEnd = nLf == std::string_view::npos ? text.size() : nLf;
            if (nLf != std::string_view::npos && nEnd > nStart && text[nEnd - 1] == '\r')
                --nEnd;
            const std::string_view line = text.substr(nStart, nEnd - nStart);
            const uint32_t dwStart = dwState;
            const std::string problem = CheckLine(line, dwStart, dwState);
            ++nLines;
            if (!problem.empty() && nReported < kMaxReported) {
                ++nReported;
                ADD_FAILURE() << path.string() << ':' << nLine << " from state " << dwStart << ": " << problem
                              << "\n  line " << ShowLine(line);
            }
            if (nLf == std::string_view::npos)
                break;
            nStart = nLf + 1;
        }
    }
    RecordProperty("files", int(files.size()));
    RecordProperty("lines", int(nLines));
    EXPECT_GT(nLines, 0);
}

// splitmix64, so that every run checks the same lines.
class CRandom {
public:
    explicit CRandom(uint64_t nSeed) : m_nState(nSeed) {}

    uint64_t Next()
    {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned Below(unsigned n) { return unsigned(Next() % n); }

private:
    uint64_t m_nState;
};

// Short lines dense in quotes, backslashes, comment marks and a leading %, from every start
// state: the combinations the corpus seldom has.
TEST(AsmParserRandom, RandomLinesKeepTheInvariants)
{
    static const char kAlphabet[] = " \t;%\"'\\/*/*ax0h.9_,\xE9";
    const unsigned nAlphabet = sizeof kAlphabet - 1;
    CRandom random(0x4B4553545249Full);
    int nReported = 0;
    std::string line;
    for (int nCase = 0; nCase < 20000 && nReported < kMaxReported; ++nCase) {
        line.clear();
        const unsigned nLength = random.Below(20);
        for (unsigned n = 0; n < nLength; ++n)
            line += kAlphabet[random.Below(nAlphabet)];
        for (uint32_t dwStart = 0; dwStart <= 0x1F; ++dwStart) {
            uint32_t dwEnd = 0;
            const std::string problem = CheckLine(line, dwStart, dwEnd);
            if (!problem.empty() && nReported < kMaxReported) {
                ++nReported;
                ADD_FAILURE() << ShowLine(line) << " from state " << dwStart << ": " << problem;
            }
        }
    }
}

}  // namespace
