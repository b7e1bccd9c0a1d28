// The labels of a document together with those of the files its include lines name, directly
// or through other included files: for the label list and for Go to Definition across files.
// An included file's labels come from its open document when it is open, else from the file.
#pragma once

#include "z80/LabelIndex.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CFoundLabel {
    CLabel label;
    std::string strPath;  // the included file that defines it; empty for the document itself
};

// The index of the open document of a file (a normalised absolute path), or null when the file
// is not open.
using OpenLabelIndex = std::function<CLabelIndex*(const std::string& strPath)>;

// The dialect a file that is read from disk is read in (a normalised absolute path).
using DialectOfPath = std::function<Z80Dialect(const std::string& strPath)>;

// The file an include names, seen from the file that holds the include line: an absolute name
// as it is, a relative one from that file's folder (from the current folder for a document that
// has no file yet); when no file is there but one is beside strMainFile (the document the walk
// started from), that one, as assemblers look there too. Normalised, so that one file has one
// name.
std::string ResolveIncludePath(const std::string& strIncluder, const std::string& strFile,
                               const std::string& strMainFile = {});

// The label name the character at nChar is part of, or the one that ends just before it (the
// caret after a word); empty when there is none. Label characters are letters, digits and
// . _ $ ? @.
std::string_view LabelWordAt(std::string_view line, int nChar);

// How a list names a file of the include tree: from the document's folder when it lies below
// it, else by its whole path.
std::string ShownIncludePath(const std::string& strDocument, const std::string& strPath);

class CIncludedLabels {
public:
    // Without dialectOf, a file read from disk takes the dialect its extension gives.
    explicit CIncludedLabels(OpenLabelIndex openIndex, DialectOfPath dialectOf = {});
    ~CIncludedLabels();

    // The document's labels, then those of each file its includes name, depth first in the
    // order of the include lines; each file once, however often (or circularly) it is named.
    // A file that cannot be read adds nothing.
    std::vector<CFoundLabel> Collect(CLabelIndex& root, const std::string& strRootPath);
    // Collect without the document's own labels: those of the included files alone.
    std::vector<CFoundLabel> CollectIncluded(CLabelIndex& root, const std::string& strRootPath);
    // The definition of word seen from nLine of the document: in the document itself (a local
    // label by its scope), else the first in the included files in Collect's order. A local
    // label written without its global label belongs to the document and is not looked for
    // elsewhere.
    std::optional<CFoundLabel> FindDefinition(CLabelIndex& root, const std::string& strRootPath, std::string_view word,
                                              int nLine);
    // The text of a file of the tree (a normalised absolute path), from its open document or
    // as read from disk; null when it is neither open nor readable.
    const CVantorTextBuffer* BufferOf(const std::string& strPath);

    // Calls visit for the document (with an empty path) and then each included file, in
    // Collect's order, until visit returns true. Each index is synced, and stays valid for the
    // life of this object; its Buffer() is the file's text, the open document's when it is open.
    void Walk(CLabelIndex& root, const std::string& strRootPath,
              const std::function<bool(CLabelIndex& index, const std::string& strPath)>& visit);

private:
    // Synced; null when the file is neither open nor a readable plain file. Files read from
    // disk are kept for the life of this object.
    CLabelIndex* IndexOf(const std::string& strPath);

    struct CReadFile;
    OpenLabelIndex m_openIndex;
    DialectOfPath m_dialectOf;
    std::map<std::string, std::unique_ptr<CReadFile>> m_readFiles;
};
