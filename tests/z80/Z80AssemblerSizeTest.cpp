// The timing table's byte counts against two real assemblers: every form with every spelling of
// its operands is assembled on its own with z80asm and with pasmo, and the size of the output
// must be the table's. Both assemblers are installed by tools/debian-packages.txt; a missing
// one fails the test.
#include "z80/Z80Timing.h"

#include "tests/z80/Z80FormText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct CAssembler {
    const char* pszName;
    // The command line for source and output file names.
    std::string (*command)(const std::string& strSource, const std::string& strOutput);
    // The line as this assembler must be given it.
    std::string (*spell)(const std::string& strLine);
    // Lines this assembler cannot take at all, with the reason.
    std::vector<std::pair<std::string, const char*>> refused;
};

bool OnPath(const char* pszProgram)
{
    return std::system(("command -v " + std::string(pszProgram) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReplaceAll(std::string strText, const std::string& strFrom, const std::string& strTo)
{
    for (size_t n = strText.find(strFrom); n != std::string::npos; n = strText.find(strFrom, n + strTo.size()))
        strText.replace(n, strFrom.size(), strTo);
    return strText;
}

std::string SpellForZ80asm(const std::string& strLine)
{
    // z80asm crashes on a bare (ix) or (iy) as a data operand; it takes (ix+0). jp (ix) is fine.
    if (strLine.starts_with("jp "))
        return strLine;
    return ReplaceAll(ReplaceAll(strLine, "(ix)", "(ix+0)"), "(iy)", "(iy+0)");
}

std::string SpellAsIs(const std::string& strLine) { return strLine; }

const char* const kZ80asmHalves =
    "z80asm reads an IX/IY half after \"ld a,\" and after inc or dec as a symbol, not as a register";

std::vector<CAssembler> Assemblers()
{
    std::vector<std::pair<std::string, const char*>> z80asmRefused;
    for (const char* pszHalf : {"ixh", "ixl", "iyh", "iyl"}) {
        z80asmRefused.push_back({std::string("ld a,") + pszHalf, kZ80asmHalves});
        z80asmRefused.push_back({std::string("inc ") + pszHalf, kZ80asmHalves});
        z80asmRefused.push_back({std::string("dec ") + pszHalf, kZ80asmHalves});
    }
    return {
        {"z80asm",
         [](const std::string& strSource, const std::string& strOutput) {
             return "z80asm -i '" + strSource + "' -o '" + strOutput + "'";
         },
         SpellForZ80asm, z80asmRefused},
        {"pasmo",
         [](const std::string& strSource, const std::string& strOutput) {
             return "pasmo '" + strSource + "' '" + strOutput + "'";
         },
         SpellAsIs,
         {}},
    };
}

bool IsRefused(const CAssembler& assembler, const std::string& strLine)
{
    for (const auto& [strRefused, pszReason] : assembler.refused)
        if (strRefused == strLine)
            return true;
    return false;
}

class AssemblerSizes : public testing::TestWithParam<int> {};

TEST_P(AssemblerSizes, MatchTheTableForEveryForm)
{
    const CAssembler assembler = Assemblers()[size_t(GetParam())];
    ASSERT_TRUE(OnPath(assembler.pszName)) << assembler.pszName << " is not installed (tools/debian-packages.txt)";
    CTempDir dir;
    ASSERT_FALSE(dir.Path().empty());

    const std::vector<kxtest::CFormLine> lines = kxtest::AllFormLines();
    // Every refused line must be a line of the table, so that the list cannot go stale.
    for (const auto& [strRefused, pszReason] : assembler.refused) {
        bool bKnown = false;
        for (const kxtest::CFormLine& line : lines)
            bKnown = bKnown || line.strLine == strRefused;
        EXPECT_TRUE(bKnown) << strRefused << " is listed as refused but is no line of the table";
    }

    std::atomic<size_t> nNext{0};
    std::mutex mutex;
    std::vector<std::string> differences;
    auto work = [&](int nWorker) {
        const std::string strSource = dir / ("w" + std::to_string(nWorker) + ".asm");
        const std::string strOutput = dir / ("w" + std::to_string(nWorker) + ".bin");
        const std::string strLog = dir / ("w" + std::to_string(nWorker) + ".log");
        for (size_t i = nNext++; i < lines.size(); i = nNext++) {
            const kxtest::CFormLine& line = lines[i];
            if (IsRefused(assembler, line.strLine))
                continue;
            const std::string strSpelled = assembler.spell(line.strLine);
            std::filesystem::remove(strOutput);
            WriteFileBytes(strSource, "\t" + strSpelled + "\n");
            const int nStatus = std::system((assembler.command(strSource, strOutput) + " >'" + strLog + "' 2>&1").c_str());
            std::error_code ec;
            const auto nSize = std::filesystem::file_size(strOutput, ec);
            std::string strProblem;
            if (nStatus != 0 || ec)
                strProblem = "not assembled: " + ReadFileBytes(strLog);
            else if (nSize != line.pForm->nBytes)
                strProblem = std::to_string(nSize) + " bytes, the table says " + std::to_string(line.pForm->nBytes);
            if (!strProblem.empty()) {
                std::lock_guard lock(mutex);
                differences.push_back(strSpelled + ": " + strProblem);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int n = 0; n < 4; ++n)
        workers.emplace_back(work, n);
    for (std::thread& worker : workers)
        worker.join();

    std::string strAll;
    for (const std::string& s : differences)
        strAll += s + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << strAll;
    for (const auto& [strRefused, pszReason] : assembler.refused)
        std::printf("not given to %s: %s (%s)\n", assembler.pszName, strRefused.c_str(), pszReason);
}

INSTANTIATE_TEST_SUITE_P(Z80Timing, AssemblerSizes, testing::Values(0, 1),
                         [](const auto& info) { return std::string(Assemblers()[size_t(info.param)].pszName); });

}  // namespace
