// How much of a tree of real Z80 sources the Z80 tools understand: per top folder, the lines that
// name a Z80 mnemonic, the lines the timing pane gives a figure, and the labels the index finds.
//
// Usage: z80_corpus_pass ROOT [--misses N]
//   ROOT        a folder whose sub-folders each hold one project's sources (.asm .z80 .s .mac
//               .inc .a80 .z8a .azm .lib .180, any case)
//   --misses N  also print up to N lines per folder that name a mnemonic but get no figure
// Reads the files, writes nothing; built, never run by the tests.
#include "z80/LineParser.h"
#include "z80/ByteRules.h"
#include "z80/LabelIndex.h"
#include "z80/Z80Timing.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The mnemonics a line is counted for, fixed here so that the count of lines that name one does
// not move with the timing table: the documented ones and the undocumented shift.
const std::set<std::string, std::less<>> kMnemonics = {
    "adc",  "add",  "and",  "bit",  "call", "ccf",  "cp",   "cpd",  "cpdr", "cpi",  "cpir", "cpl",
    "daa",  "dec",  "di",   "djnz", "ei",   "ex",   "exx",  "halt", "im",   "in",   "inc",  "ind",
    "indr", "ini",  "inir", "jp",   "jr",   "ld",   "ldd",  "lddr", "ldi",  "ldir", "neg",  "nop",
    "or",   "otdr", "otir", "out",  "outd", "outi", "pop",  "push", "res",  "ret",  "reti", "retn",
    "rl",   "rla",  "rlc",  "rlca", "rld",  "rr",   "rra",  "rrc",  "rrca", "rrd",  "rst",  "sbc",
    "scf",  "set",  "sla",  "sll",  "sl1",  "sli",  "sra",  "srl",  "sub",  "xor",
};

std::string Lower(std::string_view word)
{
    std::string str(word);
    for (char& c : str)
        c = AsciiLower(c);
    return str;
}

// Whether the line's first word after any label is a Z80 mnemonic, read as the matcher reads a
// label: a word before a colon, or a word in the first column that is no mnemonic.
bool NamesMnemonic(std::string_view line, uint32_t dwState)
{
    if (dwState & ~PARSE_BLOCK_COMMENT)
        return false;
    size_t n = 0;
    if (dwState & PARSE_BLOCK_COMMENT) {
        const size_t nClose = line.find("*/");
        if (nClose == std::string_view::npos)
            return false;
        n = nClose + 2;
    }
    auto skipBlanks = [&] {
        n = SkipBlanks(line, n);
    };
    auto word = [&] {
        size_t nEnd = n;
        while (nEnd < line.size() && IsLabelChar(line[nEnd]))
            ++nEnd;
        return nEnd;
    };
    skipBlanks();
    const size_t nStart = n;
    size_t nEnd = word();
    const bool bKnown = kMnemonics.contains(Lower(line.substr(n, nEnd - n)));
    const bool bColon = nEnd < line.size() && line[nEnd] == ':';
    if (bColon || (!bKnown && nStart == 0 && nEnd > nStart)) {
        n = bColon ? nEnd + 1 : nEnd;
        skipBlanks();
        nEnd = word();
        return kMnemonics.contains(Lower(line.substr(n, nEnd - n)));
    }
    return bKnown;
}

bool IsSourceFile(const fs::path& path)
{
    static const std::set<std::string, std::less<>> kExtensions = {".asm", ".z80", ".s",   ".mac", ".inc",
                                                                    ".a80", ".z8a", ".azm", ".lib", ".180"};
    return kExtensions.contains(Lower(path.extension().string()));
}

struct CFolderCount {
    long nFiles = 0;
    long nLines = 0;
    long nMnemonicLines = 0;
    long nFiguredLines = 0;
    long nInstructions = 0;
    long nLabels = 0;
    std::vector<std::string> misses;
};

void CountFile(const fs::path& path, CFolderCount& count, size_t nMisses)
{
    CVantorTextBuffer buffer;
    if (!buffer.LoadFile(path.c_str())) {
        std::fprintf(stderr, "not read: %s\n", path.c_str());
        return;
    }
    ++count.nFiles;
    {
        CLabelIndex index(buffer);
        index.Sync();
        count.nLabels += long(index.Labels().size());
    }
    uint32_t dwState = 0;
    for (int nLine = 0; nLine < buffer.LineCount(); ++nLine) {
        const std::string_view line = buffer.LineText(nLine);
        ++count.nLines;
        const CZ80Sum sum = SumZ80Lines(buffer, nLine, nLine, dwState);
        const bool bMnemonic = NamesMnemonic(line, dwState);
        count.nMnemonicLines += bMnemonic;
        count.nFiguredLines += sum.nInstructions > 0;
        count.nInstructions += long(sum.nInstructions);
        if (bMnemonic && sum.nInstructions == 0 && count.misses.size() < nMisses)
            count.misses.push_back(std::string(line));
        int nRuns = 0;
        dwState = ParseAsmLineColors(dwState, line.data(), int(line.size()), nullptr, nRuns);
    }
    buffer.ReleaseAll();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--misses")) {
        std::fprintf(stderr, "usage: %s ROOT [--misses N]\n", argv[0]);
        return 2;
    }
    const size_t nMisses = argc == 4 ? size_t(std::strtoul(argv[3], nullptr, 10)) : 0;
    std::error_code ec;
    std::map<std::string, CFolderCount> folders;
    for (const fs::directory_entry& top : fs::directory_iterator(argv[1], ec)) {
        if (!top.is_directory())
            continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(top.path(), ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && IsSourceFile(it->path()))
                files.push_back(it->path());
        std::sort(files.begin(), files.end());
        CFolderCount& count = folders[top.path().filename().string()];
        for (const fs::path& path : files)
            CountFile(path, count, nMisses);
    }
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    CFolderCount total;
    std::printf("| folder | files | lines | name a mnemonic | with a figure | instructions | labels |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    auto row = [](const std::string& strName, const CFolderCount& c) {
        std::printf("| %s | %ld | %ld | %ld | %ld | %ld | %ld |\n", strName.c_str(), c.nFiles, c.nLines,
                    c.nMnemonicLines, c.nFiguredLines, c.nInstructions, c.nLabels);
    };
    for (const auto& [strName, count] : folders) {
        row(strName, count);
        total.nFiles += count.nFiles;
        total.nLines += count.nLines;
        total.nMnemonicLines += count.nMnemonicLines;
        total.nFiguredLines += count.nFiguredLines;
        total.nInstructions += count.nInstructions;
        total.nLabels += count.nLabels;
    }
    row("all", total);
    for (const auto& [strName, count] : folders)
        for (const std::string& strLine : count.misses)
            std::printf("miss %s: %s\n", strName.c_str(), strLine.c_str());
    return 0;
}
