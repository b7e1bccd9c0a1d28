// The start every Google Benchmark program of the editor shares: its own source flags taken
// out of argv, then the library's, with any flag nobody knows reported.
#pragma once

#include "bench/Z80SourceGenerator.h"

#include <benchmark/benchmark.h>

namespace kxbench {

// False when a flag was bad or unknown (it has been reported); the program then ends with 2.
inline bool StartBenchmarks(int& argc, char** argv, const char* pszProgram, size_t& nSizeBytes,
                            bool* pbCrLf = nullptr)
{
    if (!TakeSourceFlags(argc, argv, pszProgram, nSizeBytes, pbCrLf))
        return false;
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

}  // namespace kxbench
