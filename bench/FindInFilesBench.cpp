// Find in Files over a folder given on the command line, timed warm, to set beside
// `grep -rn PATTERN FOLDER` (bench/find-in-files-vs-grep.sh runs both).
#include "editor/search/FileSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Takes the folder and pattern from the first two arguments and the options from the rest, then
// repeats one search and reduces the times to a best and a median. Bad arguments or a failed
// Prepare end it with status 2 before any figure is printed.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER PATTERN [--types LIST] [--ignore-case] [--regex] [--runs N]\n", argv[0]);
        return 2;
    }
    FileSearchOptions options;
    options.strPattern = argv[2];
    options.bMatchCase = true;
    options.strTypes = "*";  // grep -rn reads every file
    int nRuns = 7;
    for (int i = 3; i < argc; ++i) {
        // An option with a value matches only if another argument follows, so a trailing --types
        // or --runs ends as unknown. A count of 0 or a non-number becomes 1, which keeps times
        // from being empty below.
        if (!std::strcmp(argv[i], "--types") && i + 1 < argc)
            options.strTypes = argv[++i];
        else if (!std::strcmp(argv[i], "--ignore-case"))
            options.bMatchCase = false;
        else if (!std::strcmp(argv[i], "--regex"))
            options.bRegex = true;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            nRuns = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::vector<double> times;
    FileSearchSummary summary;
    // One run first to warm the page cache, then the timed ones.
    for (int nRun = 0; nRun <= nRuns; ++nRun) {
        // Built and prepared anew for each pass, before the clock starts, so the figures cover Run
        // alone.
        CFileSearch search(options);
        std::string strError;
        if (!search.Prepare(strError)) {
            std::fprintf(stderr, "%s\n", strError.c_str());
            return 2;
        }
        long long nRows = 0;
        const auto start = std::chrono::steady_clock::now();
        summary = search.Run(argv[1], {}, [&](const std::string&, std::vector<FileHit>&& hits) { nRows += (long long)hits.size(); });
        const auto stop = std::chrono::steady_clock::now();
        // Pass 0 is left out: the default of 7 makes 8 searches and keeps 7 times.
        if (nRun > 0)
            times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    // The order makes front() the best and the middle element the median: index 3 of 7, or the
    // upper middle, index 2, of 4.
    std::sort(times.begin(), times.end());
    std::printf("%s; %lld files searched\nfind in files: best %.1f ms, median %.1f ms over %zu runs\n",
                FileSearchSummaryText(summary).c_str(), summary.nFilesSearched, times.front(),
                times[times.size() / 2], times.size());
    return 0;
}
