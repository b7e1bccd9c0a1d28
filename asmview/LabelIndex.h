// The labels of one document: global labels (with or without a colon), local labels scoped to
// the global label above them, %define names and equ names, and the files that %include lines
// name. Free of any view; the Tools menu's jumps and the label list read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CVantorTextBuffer;

enum class LabelKind : uint8_t { Global, Local, Define, Equ };

struct CLabel {
    std::string strName;   // as written; a local label keeps its leading full stop
    std::string strScope;  // a local label's global label, empty when none is above it; else empty
    LabelKind kind = LabelKind::Global;
    int nLine = 0;
};

struct CInclude {
    int nLine = 0;
    std::string strFile;  // as written between the quotes (or up to the first blank)
};

class CLabelIndex {
public:
    // The buffer must outlive the index.
    explicit CLabelIndex(const CVantorTextBuffer& buffer);

    // Brings the index up to date with the buffer's text.
    void Sync();

    // In line order; valid until the next Sync.
    const std::vector<CLabel>& Labels() const { return m_labels; }
    const std::vector<CInclude>& Includes() const { return m_includes; }

    // The line that defines word as seen from nLine (a local label in the scope of the global
    // label at or above nLine; "global.local" names a local label of any scope), or -1.
    int FindDefinition(std::string_view word, int nLine) const;

private:
    void Rebuild();

    const CVantorTextBuffer& m_buffer;
    std::vector<CLabel> m_labels;
    std::vector<CInclude> m_includes;
};

// The file a %include line names ("%include \"x.kas\"", "%include 'x.kas'" or "%include x.kas",
// any case, blanks before the %), or empty when the line is no %include line.
std::string IncludedFileName(std::string_view line);
