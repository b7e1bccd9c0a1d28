// Where labels are used: the words of a line that may name a label (outside comments and
// strings, no numbers, no keywords), each resolved to the definition it means across a
// document's include tree; the references of one label, its rename, and the labels nothing uses.
//
// A word at a line of a file means, by the rules of the label index:
// - the first definition of its file that matches it in its case (a local name in the scope of
//   the line, "global.local" the local of that scope or a global of that spelling);
// - else, unless it is a bare local name (those belong to their file), the one definition in
//   the other files of the tree that matches it in its case.
// Where those rules leave a doubt, the word means no label for sure: its file matches it only in
// another case, or several other files define it, or only another case matches elsewhere. Such a
// word is no reference and is never renamed; but a label it may mean is not listed as unused.
#pragma once

#include "z80/IncludedLabels.h"
#include "z80/LabelIndex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A stretch of a line: a word, from nStart for nLength bytes.
struct CWordSpan {
    int nStart = 0;
    int nLength = 0;
    bool operator==(const CWordSpan&) const = default;
};

// The words of a line that may name a label: runs of label characters outside comments, strings
// and character literals (the line parser's, from dwState, the state at the line's start), that
// are no number, no keyword of the dialect (any case), nor made of . $ ? @ alone; the directive
// word after a leading % neither. Appended to words, which is cleared first.
void LabelWordsOfLine(std::string_view line, uint32_t dwState, Z80Dialect dialect, std::vector<CWordSpan>& words);

// Whether name may be given to a label of the dialect: label characters, no digit first, no
// keyword, not punctuation alone, a full stop only as a local name's first character; local
// exactly when bLocal.
bool IsValidLabelName(std::string_view name, Z80Dialect dialect, bool bLocal);

// A label of the tree: the file (0 is the document) and its place in that file's Labels().
struct CLabelRef {
    int nFile = -1;
    int nLabel = -1;
    bool operator==(const CLabelRef&) const = default;
};

// A word that names a label: the definition's own word, or a use.
struct CLabelUse {
    int nFile = 0;
    int nLine = 0;
    CWordSpan word;
    bool bDefinition = false;
    bool operator==(const CLabelUse&) const = default;
};

// One replacement of a rename: the word's bytes become strText.
struct CRenameEdit {
    int nFile = 0;
    int nLine = 0;
    CWordSpan word;
    std::string strText;
};

enum class RenameRefusal { None, InvalidName, NameExists };

class CLabelTree {
public:
    struct CFile {
        std::string strPath;  // empty for the document
        CLabelIndex* pIndex;
    };

    // The document and the files it includes, in the walk's order; included must outlive this.
    CLabelTree(CIncludedLabels& included, CLabelIndex& root, const std::string& strRootPath);
    ~CLabelTree();
    CLabelTree(const CLabelTree&) = delete;
    CLabelTree& operator=(const CLabelTree&) = delete;

    const std::vector<CFile>& Files() const { return m_files; }
    const CLabel& LabelOf(CLabelRef ref) const;

    // The label the word at nChar of a line of a file defines or surely means; none in a
    // comment or a string, for a word of doubtful meaning, or for one that names no label.
    std::optional<CLabelRef> LabelAt(int nFile, int nLine, int nChar) const;
    // What a word at nLine of a file means; nullopt when it means none for sure. bDoubt tells
    // that a definition matched but with a doubt (see above).
    std::optional<CLabelRef> Resolve(int nFile, std::string_view word, int nLine, bool* pDoubt = nullptr) const;

    // The label's definition, then every word that surely means it, by file and line.
    std::vector<CLabelUse> FindReferences(CLabelRef ref) const;
    // The labels of the tree that no word means, nor might mean, in the walk's order.
    std::vector<CLabelRef> FindUnused() const;
    // The edits that rename the label to strNew, in file and line order: its definition, the
    // words that surely mean it, and for a global label the "global.local" words of its locals.
    // Refused (no edits) for a name that is no label of the dialect, or of another kind (a
    // local stays local), or one that a label of the same scope has already, in any case.
    RenameRefusal PlanRename(CLabelRef ref, std::string_view strNew, std::vector<CRenameEdit>& edits) const;

private:
    struct CFileNames;
    // Calls visit(nFile, nLine, word, bDefinition) for the label words of every line of the
    // files; with strNeedle, only on lines that hold it (in its case).
    template <class Visit>
    void ForEachWord(std::string_view strNeedle, Visit&& visit) const;
    std::optional<int> FindInFile(int nFile, std::string_view word, int nLine, bool bExactCase) const;
    bool DefinesAt(int nFile, int nLine, CWordSpan span, std::string_view word) const;

    std::vector<CFile> m_files;
    // Mutable: the tables of names in any case are built on first use.
    mutable std::vector<CFileNames> m_names;
};
