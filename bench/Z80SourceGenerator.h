// A deterministic generator of realistic Z80 assembler source for the benchmarks: routines
// with labels and local labels, tab-indented instructions with operands, numbers in every
// notation the assembler reads, line and block comments, data with quoted strings, constants
// and %directive blocks. The same options always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kxbench {

// Whether --kx_utf8 was given (TakeSourceFlags): the default of Z80SourceOptions::utf8Comments,
// so that every benchmark program generates the UTF-8 variant on that flag.
bool Utf8CommentsRequested();

struct Z80SourceOptions {
    // The text grows until it holds at least this many bytes (it ends at a line end, so it
    // may exceed the target by less than one line). Ignored when maxLines is set.
    size_t targetBytes = size_t(64) << 20;
    // When not zero, the text holds exactly this many lines instead.
    size_t maxLines = 0;
    // CR LF line ends, otherwise LF.
    bool crlf = true;
    // Every line carries UTF-8 text in a comment: " café → ─ 日本" after its own comment, or
    // "\t; ─ café → 日本" when it has none (two-, three-byte and wide characters). The size
    // target still holds, so the text has fewer lines.
    bool utf8Comments = Utf8CommentsRequested();
    uint64_t seed = 0x5A3830534F555243ull;
};

struct Z80Source {
    std::string text;
    size_t lines = 0;  // every line, the last one included, ends with a line end

    double AverageLineBytes() const { return lines ? double(text.size()) / double(lines) : 0.0; }
};

Z80Source GenerateZ80Source(const Z80SourceOptions& options = {});

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it when the object is
// destroyed or the program exits normally, whichever comes first.
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view prefix = "kestrix-bench");
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path File(std::string_view name) const { return m_path / name; }
    void Remove();

private:
    std::filesystem::path m_path;
};

// Writes the bytes to the file, replacing it; false on any error.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// Reads a whole file; false on any error.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Takes the benchmarks' own flags out of argv before Google Benchmark sees them:
// --kx_size_mb=N (size of the generated source in MiB), --kx_utf8 (the UTF-8 variant) and, when
// pbCrLf is given, --kx_lf (LF line ends). False, with a message naming the program, on a bad
// value.
bool TakeSourceFlags(int& argc, char** argv, const char* pszProgram, size_t& nSizeBytes, bool* pbCrLf = nullptr);

}  // namespace kxbench
