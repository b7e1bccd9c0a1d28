// Whole Z80 source files for the tests that check every line or every byte: our own fixtures in
// tests/fixtures, always there, then the shared corpus when it sits beside the repository.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The regular files under folder, in path order, without the notes and scripts a corpus keeps
// beside its sources. None when the folder is missing.
inline std::vector<std::filesystem::path> SourcesUnder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string ext = it->path().extension().string();
        if (ext == ".md" || ext == ".py" || ext == ".tsv" || it->path().filename().string().starts_with('.'))
            continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<std::filesystem::path> FixtureSources() { return SourcesUnder(KX_FIXTURE_DIR); }
inline std::vector<std::filesystem::path> CorpusSources() { return SourcesUnder(KX_CORPUS_DIR); }

// The fixtures first, so that a fault shows on the small files before the corpus is read.
inline std::vector<std::filesystem::path> SampleSources()
{
    std::vector<std::filesystem::path> files = FixtureSources();
    const std::vector<std::filesystem::path> corpus = CorpusSources();
    files.insert(files.end(), corpus.begin(), corpus.end());
    return files;
}

// A fixture by its file name.
inline std::string FixturePath(const char* pszName)
{
    return (std::filesystem::path(KX_FIXTURE_DIR) / pszName).string();
}
