// Walking a document's include lines through the files they name.
#include "z80/IncludedLabels.h"

#include "z80/ByteRules.h"

#include "editor/buffer/VantorTextBuffer.h"

#include <algorithm>
#include <filesystem>
#include <set>

struct CIncludedLabels::CReadFile {
    CVantorTextBuffer buffer;
    std::unique_ptr<CLabelIndex> pIndex;  // null when the file could not be read
};

std::string ResolveIncludePath(const std::string& strIncluder, const std::string& strFile,
                               const std::string& strMainFile)
{
    namespace fs = std::filesystem;
    fs::path file(strFile);
    if (file.is_relative()) {
        std::error_code error;
        const fs::path folder = strIncluder.empty() ? fs::current_path(error) : fs::path(strIncluder).parent_path();
        // The includer's folder first; a name that fails there and is found beside the main file
        // means that one. Neither: the first, so that an open error names it.
        const fs::path here = (folder / file).lexically_normal();
        if (!strMainFile.empty() && !fs::exists(here, error)) {
            const fs::path beside = (fs::path(strMainFile).parent_path() / file).lexically_normal();
            if (beside != here && fs::exists(beside, error))
                return beside.string();
        }
        return here.string();
    }
    return file.lexically_normal().string();
}

std::string_view LabelWordAt(std::string_view line, int nChar)
{
    size_t nAt = size_t(std::clamp(nChar, 0, int(line.size())));
    if ((nAt == line.size() || !IsLabelChar(line[nAt])) && nAt > 0 && IsLabelChar(line[nAt - 1]))
        --nAt;
    if (nAt >= line.size() || !IsLabelChar(line[nAt]))
        return {};
    size_t nStart = nAt;
    while (nStart > 0 && IsLabelChar(line[nStart - 1]))
        --nStart;
    size_t nEnd = nAt;
    while (nEnd < line.size() && IsLabelChar(line[nEnd]))
        ++nEnd;
    return line.substr(nStart, nEnd - nStart);
}

std::string ShownIncludePath(const std::string& strDocument, const std::string& strPath)
{
    if (strPath.empty() || strDocument.empty())
        return strPath;
    const std::filesystem::path relative =
        std::filesystem::path(strPath).lexically_relative(std::filesystem::path(strDocument).parent_path());
    const std::string strRelative = relative.string();
    return strRelative.empty() || strRelative.starts_with("..") ? strPath : strRelative;
}

CIncludedLabels::CIncludedLabels(OpenLabelIndex openIndex, DialectOfPath dialectOf)
    : m_openIndex(std::move(openIndex)), m_dialectOf(std::move(dialectOf))
{
}

CIncludedLabels::~CIncludedLabels() = default;

CLabelIndex* CIncludedLabels::IndexOf(const std::string& strPath)
{
    if (m_openIndex)
        if (CLabelIndex* pOpen = m_openIndex(strPath)) {
            pOpen->Sync();
            return pOpen;
        }
    std::unique_ptr<CReadFile>& pRead = m_readFiles[strPath];
    if (!pRead) {
        pRead = std::make_unique<CReadFile>();
        // Only a plain file: a pipe would wait for a writer and a device may never end.
        std::error_code error;
        if (std::filesystem::is_regular_file(strPath, error) && pRead->buffer.LoadFile(strPath.c_str())) {
            pRead->pIndex = std::make_unique<CLabelIndex>(
                pRead->buffer, m_dialectOf ? m_dialectOf(strPath) : DialectOfFile(strPath));
            pRead->pIndex->Sync();
        }
    }
    return pRead->pIndex.get();
}

const CVantorTextBuffer* CIncludedLabels::BufferOf(const std::string& strPath)
{
    const CLabelIndex* pIndex = IndexOf(strPath);
    return pIndex ? &pIndex->Buffer() : nullptr;
}

void CIncludedLabels::Walk(CLabelIndex& root, const std::string& strRootPath,
                           const std::function<bool(CLabelIndex& index, const std::string& strPath)>& visit)
{
    std::set<std::string> seen;
    if (!strRootPath.empty())
        seen.insert(std::filesystem::path(strRootPath).lexically_normal().string());
    root.Sync();
    if (visit(root, std::string()))
        return;
    // Depth first: the files a file includes come before the files included after it. The
    // stack holds one frame per file on the way down, not one call: a chain of includes is as
    // deep as there are files, and a call per file ran out of stack.
    struct CFrame {
        // A copy: reading an included file may not touch this index, but its vector is only
        // valid until the next Sync, and an open document's index is synced when it is read.
        std::vector<CInclude> includes;
        size_t nNext;
        std::string strPath;
    };
    std::vector<CFrame> stack;
    stack.push_back({root.Includes(), 0, strRootPath});
    while (!stack.empty()) {
        CFrame& frame = stack.back();
        if (frame.nNext == frame.includes.size()) {
            stack.pop_back();
            continue;
        }
        // A file is marked when the walk reaches the first line that names it, and read under
        // that line only.
        std::string strFile = ResolveIncludePath(frame.strPath, frame.includes[frame.nNext++].strFile, strRootPath);
        if (!seen.insert(strFile).second)
            continue;
        CLabelIndex* pIndex = IndexOf(strFile);
        if (!pIndex)
            continue;
        if (visit(*pIndex, strFile))
            return;
        stack.push_back({pIndex->Includes(), 0, std::move(strFile)});
    }
}

std::vector<CFoundLabel> CIncludedLabels::Collect(CLabelIndex& root, const std::string& strRootPath)
{
    std::vector<CFoundLabel> found;
    Walk(root, strRootPath, [&](CLabelIndex& index, const std::string& strPath) {
        for (const CLabel& label : index.Labels())
            found.push_back({label, strPath});
        return false;
    });
    return found;
}

std::vector<CFoundLabel> CIncludedLabels::CollectIncluded(CLabelIndex& root, const std::string& strRootPath)
{
    std::vector<CFoundLabel> found;
    Walk(root, strRootPath, [&](CLabelIndex& index, const std::string& strPath) {
        if (!strPath.empty())
            for (const CLabel& label : index.Labels())
                found.push_back({label, strPath});
        return false;
    });
    return found;
}

std::optional<CFoundLabel> CIncludedLabels::FindDefinition(CLabelIndex& root, const std::string& strRootPath,
                                                           std::string_view word, int nLine)
{
    std::optional<CFoundLabel> found;
    const bool bBareLocal = IsLocalLabelName(word, root.Dialect());
    Walk(root, strRootPath, [&](CLabelIndex& index, const std::string& strPath) {
        const bool bOwn = strPath.empty();
        if (!bOwn && bBareLocal)
            return true;
        const int nAt = index.FindDefinition(word, bOwn ? nLine : 0);
        if (nAt < 0)
            return false;
        for (const CLabel& label : index.Labels())
            if (label.nLine == nAt) {
                found = CFoundLabel{label, strPath};
                break;
            }
        return true;
    });
    return found;
}
