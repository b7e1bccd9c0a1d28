// Find in Files: the folder walk (each folder once, whatever links lead to it), the file checks
// (regular files only, no binary or oversized file) and plain and pattern matching over whole
// texts.
#include "editor/search/FileSearch.h"

#include "editor/buffer/BufferFileIo.h"
#include "editor/view/CharClass.h"
#include "editor/view/RegexFinder.h"
#include "platform/Utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<char, 256> MakeLowerTable()
{
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return table;
}
// ASCII folding only, as the view's search folds: bytes above 0x7F stay as they are.
constexpr std::array<char, 256> kLower = MakeLowerTable();

void FoldInto(std::string_view text, std::string& out)
{
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = kLower[static_cast<unsigned char>(text[i])];
}

bool IsCancelled(const std::atomic<bool>* pCancel)
{
    return pCancel && pCancel->load(std::memory_order_relaxed);
}

// The lines of a text as the buffer splits a loaded file: LF ends a line, a CR before it (CR LF)
// or after it (a file whose first break is LF CR) belongs to the break.
class CLineWalker {
public:
    explicit CLineWalker(std::string_view text) : m_text(text)
    {
        const size_t nLf = text.find('\n');
        m_bLfCr = nLf != std::string_view::npos && nLf + 1 < text.size() && text[nLf + 1] == '\r' &&
                  (nLf == 0 || text[nLf - 1] != '\r');
    }

    // The line holding byte nAt, which lies at or after the start of the last line asked for.
    void MoveTo(size_t nAt)
    {
        while (true) {
            const void* pLf = std::memchr(m_text.data() + m_nLineStart, '\n', nAt - m_nLineStart);
            if (!pLf)
                break;
            m_nLineStart = size_t(static_cast<const char*>(pLf) - m_text.data()) + 1;
            ++m_nLine;
            m_nLineEnd = std::string_view::npos;
        }
        if (m_nLineEnd == std::string_view::npos) {
            const void* pLf = std::memchr(m_text.data() + m_nLineStart, '\n', m_text.size() - m_nLineStart);
            m_nLineEnd = pLf ? size_t(static_cast<const char*>(pLf) - m_text.data()) : m_text.size();
        }
    }
    int Line() const { return m_nLine; }
    // The line's text without its break.
    size_t TextStart() const
    {
        return m_bLfCr && m_nLine > 0 && m_nLineStart < m_nLineEnd && m_text[m_nLineStart] == '\r' ? m_nLineStart + 1
                                                                                                  : m_nLineStart;
    }
    size_t TextEnd() const
    {
        return !m_bLfCr && m_nLineEnd > m_nLineStart && m_nLineEnd < m_text.size() && m_text[m_nLineEnd - 1] == '\r'
                   ? m_nLineEnd - 1
                   : m_nLineEnd;
    }
    size_t NextLineStart() const { return m_nLineEnd == m_text.size() ? m_nLineEnd : m_nLineEnd + 1; }

private:
    std::string_view m_text;
    bool m_bLfCr = false;
    size_t m_nLineStart = 0;
    size_t m_nLineEnd = std::string_view::npos;
    int m_nLine = 0;
};

bool IsUtf8Text(std::string_view text)
{
    return utf8::AsciiPrefix(text) < text.size() && utf8::IsValid(text);
}

}  // namespace

bool FileIdOf(const std::string& strPath, FileId& id)
{
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0)
        return false;
    id = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    return true;
}

CFileSearch::CFileSearch(FileSearchOptions options) : m_options(std::move(options))
{
    m_types = SplitTypes(m_options.strTypes);
}

CFileSearch::~CFileSearch() = default;

bool CFileSearch::Prepare(std::string& strError)
{
    if (m_options.strPattern.empty()) {
        strError = "Nothing to find.";
        return false;
    }
    if (m_options.bRegex) {
        m_pRegex = std::make_unique<CRegexFinder>();
        // Compiled again per encoding when a UTF-8 file comes; this first compile checks it.
        if (!m_pRegex->Compile(m_options.strPattern, {m_options.bMatchCase, m_options.bWholeWord, false})) {
            strError = m_pRegex->ErrorText() + " at offset " + std::to_string(m_pRegex->ErrorOffset());
            return false;
        }
    } else if (!m_options.bMatchCase) {
        FoldInto(m_options.strPattern, m_strFoldedPattern);
    }
    return true;
}

std::vector<std::string> CFileSearch::SplitTypes(std::string_view types)
{
    std::vector<std::string> result;
    size_t nAt = 0;
    while (nAt < types.size()) {
        const size_t nEnd = std::min(types.find_first_of("; ,\t", nAt), types.size());
        if (nEnd > nAt)
            result.emplace_back(types.substr(nAt, nEnd - nAt));
        nAt = nEnd + 1;
    }
    return result;
}

bool CFileSearch::NameFitsTypes(std::string_view name, const std::vector<std::string>& types)
{
    const std::string strName(name);
    if (types.empty())
        return true;
    return std::any_of(types.begin(), types.end(), [&](const std::string& type) {
        return ::fnmatch(type.c_str(), strName.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0;
    });
}

void CFileSearch::SearchText(std::string_view text, bool bUtf8, std::vector<FileHit>& hits)
{
    if (m_options.bRegex)
        SearchRegex(text, bUtf8, hits);
    else
        SearchPlain(text, bUtf8, hits);
}

void CFileSearch::SearchPlain(std::string_view text, bool bUtf8, std::vector<FileHit>& hits)
{
    // The whole text at once: a line is looked at only where a hit is, so a file without one
    // costs one memmem pass (and one folding pass when the case does not count).
    std::string_view haystack = text;
    std::string_view needle = m_options.strPattern;
    if (!m_options.bMatchCase) {
        FoldInto(text, m_foldedBytes);
        haystack = m_foldedBytes;
        needle = m_strFoldedPattern;
    }
    const TextEncoding enc = bUtf8 ? TextEncoding::Utf8 : TextEncoding::EightBit;
    CLineWalker lines(text);
    size_t nFrom = 0;
    while (nFrom + needle.size() <= haystack.size()) {
        const void* pHit = ::memmem(haystack.data() + nFrom, haystack.size() - nFrom, needle.data(), needle.size());
        if (!pHit)
            break;
        const size_t nAt = size_t(static_cast<const char*>(pHit) - haystack.data());
        const size_t nEnd = nAt + needle.size();
        if (m_options.bWholeWord &&
            ((nAt > 0 && IsWordChar(text[nAt - 1], enc)) || (nEnd < text.size() && IsWordChar(text[nEnd], enc)))) {
            nFrom = bUtf8 ? size_t(utf8::NextCharStart(text.data(), int(text.size()), int(nAt))) : nAt + 1;
            continue;
        }
        lines.MoveTo(nAt);
        const size_t nStart = lines.TextStart();
        const size_t nStop = lines.TextEnd();
        // A hit that takes in the line break's CR belongs to no line's text.
        if (nAt >= nStart && nEnd <= nStop)
            hits.push_back({lines.Line(), nAt - nStart, needle.size(), std::string(text.substr(nStart, nStop - nStart))});
        nFrom = nEnd;
    }
}

void CFileSearch::SearchRegex(std::string_view text, bool bUtf8, std::vector<FileHit>& hits)
{
    if (!m_pRegex->Compile(m_options.strPattern, {m_options.bMatchCase, m_options.bWholeWord, bUtf8}))
        return;
    CLineWalker lines(text);
    size_t nLineAt = 0;
    for (int nBlock = 0;; ++nBlock) {
        if ((nBlock & 1023) == 0 && IsCancelled(m_pCancel))
            return;
        lines.MoveTo(nLineAt);
        const size_t nStart = lines.TextStart();
        const std::string_view line = text.substr(nStart, lines.TextEnd() - nStart);
        size_t nFrom = 0;
        bool bNotEmpty = false;
        RegexMatch match;
        while (nFrom <= line.size() && m_pRegex->FindInLine(line, nFrom, match, bNotEmpty) == RegexResult::Match) {
            hits.push_back({lines.Line(), match.Start(), match.Length(), std::string(line)});
            nFrom = match.Start() + match.Length();
            // An empty hit is not found again where it was: the next search passes over it.
            bNotEmpty = match.Length() == 0;
        }
        if (lines.NextLineStart() >= text.size())
            return;
        nLineAt = lines.NextLineStart();
    }
}

void CFileSearch::SearchFile(const std::string& strPath, const OpenDocumentTexts& openTexts, const HitsSink& onHits)
{
    std::vector<FileHit> hits;
    struct stat st {};
    if (!openTexts.empty() && ::stat(strPath.c_str(), &st) == 0) {
        if (auto it = openTexts.find({uint64_t(st.st_dev), uint64_t(st.st_ino)}); it != openTexts.end()) {
            ++m_summary.nFilesSearched;
            SearchText(it->second.strText, it->second.bUtf8, hits);
            if (!hits.empty())
                onHits(strPath, std::move(hits));
            return;
        }
    }
    // Opened without blocking and checked on its descriptor: a FIFO or a device is never read.
    const int fd = kxfile::OpenRegularFile(strPath.c_str(), O_RDONLY, st);
    if (fd < 0) {
        if (errno != kxfile::kNotRegularFileError)
            ++m_summary.nUnreadable;
        return;
    }
    kxfile::FileCloser closer{fd};
    if (uint64_t(st.st_size) > m_options.nSizeLimit) {
        ++m_summary.nLargeSkipped;
        return;
    }
    m_fileBytes.resize(size_t(st.st_size));
    const ssize_t nRead = kxfile::ReadBlock(fd, m_fileBytes.data(), m_fileBytes.size());
    if (nRead < 0) {
        ++m_summary.nUnreadable;
        return;
    }
    const std::string_view text(m_fileBytes.data(), size_t(nRead));
    if (std::memchr(text.data(), '\0', std::min(text.size(), FILESEARCH_BINARY_PROBE))) {
        ++m_summary.nBinarySkipped;
        return;
    }
    ++m_summary.nFilesSearched;
    // Only whole words and patterns need to know how the bytes read.
    const bool bUtf8 = (m_options.bWholeWord || m_options.bRegex) && IsUtf8Text(text);
    SearchText(text, bUtf8, hits);
    if (!hits.empty())
        onHits(strPath, std::move(hits));
}

void CFileSearch::Walk(const std::string& strFolder, const OpenDocumentTexts& openTexts, const HitsSink& onHits)
{
    struct stat st {};
    if (::stat(strFolder.c_str(), &st) != 0)
        return;
    // A link back to a folder above is not followed twice.
    const FileId id{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    if (std::find(m_foldersSeen.begin(), m_foldersSeen.end(), id) != m_foldersSeen.end())
        return;
    m_foldersSeen.push_back(id);

    DIR* pDir = ::opendir(strFolder.c_str());
    if (!pDir) {
        ++m_summary.nUnreadable;
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const std::string strPrefix = strFolder.ends_with('/') ? strFolder : strFolder + '/';
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string_view name = pEntry->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = pEntry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat entry {};
            if (::stat((strPrefix + std::string(name)).c_str(), &entry) != 0)
                continue;
            type = S_ISDIR(entry.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_DIR) {
            if (m_options.bSubfolders)
                folders.emplace_back(name);
        } else if (NameFitsTypes(name, m_types)) {
            files.emplace_back(name);
        }
    }
    ::closedir(pDir);
    // In name order, a folder's files before its subfolders, so that results come alike each time.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files) {
        if (IsCancelled(m_pCancel))
            return;
        SearchFile(strPrefix + name, openTexts, onHits);
    }
    for (const std::string& name : folders) {
        if (IsCancelled(m_pCancel))
            return;
        Walk(strPrefix + name, openTexts, onHits);
    }
}

FileSearchSummary CFileSearch::Run(const std::string& strFolder, const OpenDocumentTexts& openTexts,
                                   const HitsSink& onHits, const std::atomic<bool>* pCancel)
{
    m_summary = {};
    m_foldersSeen.clear();
    m_pCancel = pCancel;
    const HitsSink count = [&](const std::string& strPath, std::vector<FileHit>&& hits) {
        m_summary.nHits += (long long)hits.size();
        ++m_summary.nFilesWithHits;
        onHits(strPath, std::move(hits));
    };
    Walk(strFolder, openTexts, count);
    m_summary.bCancelled = IsCancelled(pCancel);
    m_pCancel = nullptr;
    return m_summary;
}

namespace {

std::string Grouped(long long n)
{
    std::string digits = std::to_string(n);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), ",");
    return digits;
}

}  // namespace

std::string FileSearchSummaryText(const FileSearchSummary& summary)
{
    std::string text = Grouped(summary.nHits) + " hits in " + Grouped(summary.nFilesWithHits) + " files";
    if (summary.nBinarySkipped > 0)
        text += "; " + Grouped(summary.nBinarySkipped) + " binary skipped";
    if (summary.nLargeSkipped > 0)
        text += "; " + Grouped(summary.nLargeSkipped) + " over 256 MB skipped";
    if (summary.nUnreadable > 0)
        text += "; " + Grouped(summary.nUnreadable) + " unreadable";
    if (summary.bCancelled)
        text += " (stopped)";
    return text;
}
