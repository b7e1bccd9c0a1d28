// Find in Files without a window: walks a folder, reads the files whose names fit the types
// (open documents in their current text instead) and reports every hit with its line.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CRegexFinder;

// Files larger than this are passed over, and counted.
constexpr uint64_t FILESEARCH_SIZE_LIMIT = 256ull * 1024 * 1024;
// A NUL within this many first bytes makes a file binary.
constexpr size_t FILESEARCH_BINARY_PROBE = 8192;
constexpr const char* FILESEARCH_DEFAULT_TYPES = "*.asm;*.z80;*.a80;*.s;*.inc;*.mac;*.kas";

struct FileSearchOptions {
    std::string strPattern;
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bRegex = false;
    bool bSubfolders = true;
    std::string strTypes = FILESEARCH_DEFAULT_TYPES;  // patterns separated by ';' (',' and blanks too)
    uint64_t nSizeLimit = FILESEARCH_SIZE_LIMIT;
};

// One hit: nLine counts from 0, nStart and nLength are bytes of the line's text (without its
// line break), as the buffer keeps them.
struct FileHit {
    int nLine = 0;
    size_t nStart = 0;
    size_t nLength = 0;
    std::string strLine;
};

struct FileSearchSummary {
    long long nHits = 0;
    long long nFilesWithHits = 0;
    long long nFilesSearched = 0;
    long long nBinarySkipped = 0;
    long long nLargeSkipped = 0;
    long long nUnreadable = 0;
    bool bCancelled = false;
};

// The text of an open document, taken where the document lives; bUtf8 as the document reads
// its bytes. Found by the file's device and inode, so any name of the file finds it.
struct OpenDocumentText {
    std::string strText;  // lines joined by LF
    bool bUtf8 = false;
};
using FileId = std::pair<uint64_t, uint64_t>;
using OpenDocumentTexts = std::map<FileId, OpenDocumentText>;

// The device and inode of a file after its links, if it can be reached.
bool FileIdOf(const std::string& strPath, FileId& id);

class CFileSearch {
public:
    explicit CFileSearch(FileSearchOptions options);
    ~CFileSearch();

    // False for an empty or invalid pattern, with the reason.
    bool Prepare(std::string& strError);

    using HitsSink = std::function<void(const std::string& strPath, std::vector<FileHit>&& hits)>;
    // Searches the folder; every file with hits goes to onHits as soon as it is read. Checks
    // pCancel between files and between blocks of lines.
    FileSearchSummary Run(const std::string& strFolder, const OpenDocumentTexts& openTexts, const HitsSink& onHits,
                          const std::atomic<bool>* pCancel = nullptr);

    // The hits of one text.
    void SearchText(std::string_view text, bool bUtf8, std::vector<FileHit>& hits);

    // Whether a file name (no folder) fits one of the types; the case of letters does not count.
    static bool NameFitsTypes(std::string_view name, const std::vector<std::string>& types);
    static std::vector<std::string> SplitTypes(std::string_view types);

private:
    void SearchPlain(std::string_view text, bool bUtf8, std::vector<FileHit>& hits);
    void SearchRegex(std::string_view text, bool bUtf8, std::vector<FileHit>& hits);
    void Walk(const std::string& strFolder, const OpenDocumentTexts& openTexts, const HitsSink& onHits);
    void SearchFile(const std::string& strPath, const OpenDocumentTexts& openTexts, const HitsSink& onHits);

    FileSearchOptions m_options;
    std::vector<std::string> m_types;
    std::string m_strFoldedPattern;
    std::unique_ptr<CRegexFinder> m_pRegex;
    std::vector<FileId> m_foldersSeen;
    std::string m_fileBytes;
    std::string m_foldedBytes;
    FileSearchSummary m_summary;
    const std::atomic<bool>* m_pCancel = nullptr;
};

// "N hits in M files", and what was skipped.
std::string FileSearchSummaryText(const FileSearchSummary& summary);
