// The labels of one document: global labels (with or without a colon), local labels scoped to
// the global label above them, %define names and equ names, and the files that include lines
// name. Free of any view; the Tools menu's jumps and the label list read it. It hears of every
// change to the buffer's lines and re-reads only those on the next Sync.
//
// What a line defines (the first word is the first run of label characters after any blanks):
// - a first word followed by a colon is a label, in any column and whatever the word is
//   ("ld:" too);
// - a first word in column 0 without a colon is a label unless it is a mnemonic, register or
//   other keyword of the assembler, in any case ("LD a,b" is an instruction);
// - "name equ value", with or without a colon after the name, defines an Equ name;
// - "%define NAME ..." defines NAME; "%include \"file\"" names an included file;
// - a name that starts with a full stop is local: it belongs to the last global label above
//   it, or to none when no global label is above it. Only global labels open a scope; equ and
//   %define names do not, so a constant between a routine's labels leaves them together;
// - a line that begins inside a /* */ block comment defines nothing, and neither does anything
//   after a ; or a /* (the first word must come before them);
// - names keep their case.
// Those are the rules of the Kas dialect. The common dialect adds:
// - in column 0, no word of the common keyword table (any case, also after a full stop, as in
//   ".include") is a label without a colon; with a colon any word still is;
// - a name made only of . $ ? @ ("." or "@@") is no label, and neither is a name without a
//   colon that something else than a blank, ;, =, /* or the line's end follows (".'text'");
// - include lines in their usual spellings (see IncludedFileName);
// - a first word END (any case, no colon, no equ) ends the source: nothing after it counts;
// - the lines of a LUA ... ENDLUA block (sjasmplus' scripts) define nothing;
// - names that start with @@ are local too, scoped as those with a full stop.
#pragma once

#include "editor/buffer/LineListener.h"
#include "z80/Dialect.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CVantorTextBuffer;

enum class LabelKind : uint8_t { Global, Local, Define, Equ };

struct CLabel {
    std::string strName;   // as written; a local label keeps its leading full stop
    std::string strScope;  // a local name's global label, empty when none is above it; else empty
    LabelKind kind = LabelKind::Global;
    int nLine = 0;

    bool operator==(const CLabel&) const = default;
};

// What one Sync changed in Labels(): the labels [nFirst, nFirst + nOldCount) it found became
// [nFirst, nFirst + nNewCount). Those after them are the same labels, moved by nNewCount -
// nOldCount places and perhaps to other lines; a local label among them may have another scope.
// bAll: every label was read again (the first Sync, a load, another dialect).
struct CLabelChange {
    bool bAll = true;
    size_t nFirst = 0;
    size_t nOldCount = 0;
    size_t nNewCount = 0;
};

struct CInclude {
    int nLine = 0;
    std::string strFile;  // as written between the quotes (or up to the first blank)

    bool operator==(const CInclude&) const = default;
};

// Whether a label name is local to the global label above it: it starts with a full stop, or in
// the common dialect also with @@.
bool IsLocalLabelName(std::string_view name, Z80Dialect dialect);
// Whether a word is a keyword of the dialect in any case (a mnemonic, register, condition or
// directive; in the common dialect also a directive with a full stop before it, ".include"):
// such a word in column 0 is no label without a colon.
bool IsDialectKeyword(std::string_view word, Z80Dialect dialect);
// Whether a name is made of . $ ? @ alone ("." or "@@"), which names nothing.
bool IsPunctuationOnlyName(std::string_view word);

class CLabelIndex final : private CLineListener {
public:
    // The buffer must outlive the index.
    explicit CLabelIndex(const CVantorTextBuffer& buffer, Z80Dialect dialect = Z80Dialect::Kas);
    ~CLabelIndex();
    CLabelIndex(const CLabelIndex&) = delete;
    CLabelIndex& operator=(const CLabelIndex&) = delete;

    // Brings the index up to date with the buffer's text: the first time, and after a load,
    // by reading every line; after edits, by reading the lines they touched and then on until
    // the parse state (an open block comment, say) at the start of a line is what it was.
    void Sync();

    // Another dialect reads every line again at the next Sync.
    void SetDialect(Z80Dialect dialect);
    Z80Dialect Dialect() const { return m_dialect; }

    // In line order; valid until the next Sync.
    const std::vector<CLabel>& Labels() const { return m_labels; }
    const std::vector<CInclude>& Includes() const { return m_includes; }

    // The line that defines word as seen from nLine (a local label in the scope of the global
    // label at or above nLine; "global.local" names a local label of any scope), or -1. A
    // match in the word's case wins over one in another case; among equals the first line.
    int FindDefinition(std::string_view word, int nLine) const;

    // How many lines the last Sync read.
    int LinesReadBySync() const { return m_nLinesRead; }
    // The text the index reads.
    const CVantorTextBuffer& Buffer() const { return m_buffer; }

    // Counts the Syncs that read lines; a reader that saw the labels at Generation() - 1 is
    // brought up to date by LastChange(), one that saw them earlier reads them all again.
    uint64_t Generation() const { return m_nGeneration; }
    const CLabelChange& LastChange() const { return m_lastChange; }
    // What changed since a reader saw the labels at generation nSeen, as one range replaced:
    // the changes of the Syncs since then merged, so that a reader is not thrown back to reading
    // everything when someone else synced the index in between. bAll when a Sync since read
    // every line, or nSeen is older than the last kRecentChanges Syncs.
    CLabelChange ChangeSince(uint64_t nSeen) const;
    static constexpr size_t kRecentChanges = 16;
    // The parse state at the start of nLine as the last Sync read it; false for a line that
    // counts for nothing (past an END line, in a script), and for one the index has not read.
    bool LineStartState(int nLine, uint32_t& dwState) const;

private:
    void OnLinesReplaced(int nFirst, int nOldCount, int nNewCount) override;
    void OnLinesReset() override;
    // Reads lines [nFirst, nNewEnd) again, which replaced the lines [nFirst, nOldEnd) the index
    // holds, and on while the state at a line's start differs from the one stored for it.
    void Reread(int nFirst, int nOldEnd, int nNewEnd);
    // The scope of a local name placed before m_labels[i], from the labels above it.
    std::string_view ScopeBefore(size_t i) const;
    // Gives the locals from m_labels[i] on their scope, scope being the one above i; the
    // labels before nReadEnd are new.
    void SpreadScope(size_t i, size_t nReadEnd, std::string_view scope);

    bool IsLocal(std::string_view name) const { return IsLocalLabelName(name, m_dialect); }

    const CVantorTextBuffer& m_buffer;
    Z80Dialect m_dialect;
    std::vector<CLabel> m_labels;
    std::vector<CInclude> m_includes;
    // The parse state at the start of each line, and after the last one; past an END line, the
    // lines hold kIndexAfterEnd alone.
    std::vector<uint32_t> m_states;
    int m_nLinesRead = 0;
    uint64_t m_nGeneration = 0;
    CLabelChange m_lastChange;
    // The change of generation g is m_recentChanges[g % kRecentChanges].
    std::array<CLabelChange, kRecentChanges> m_recentChanges{};

    // The lines changed since the last Sync, in today's numbering: [m_nDirtyFirst,
    // m_nDirtyEnd) are new; the lines above are as the index read them; those from
    // m_nDirtyEnd on are the index's lines moved by m_nDirtyShift.
    bool m_bReadAll = true;
    bool m_bDirty = false;
    int m_nDirtyFirst = 0;
    int m_nDirtyEnd = 0;
    int m_nDirtyShift = 0;
};

// The file an include line names, or empty when the line is none.
// Kas: "%include \"x.kas\"", "%include 'x.kas'" or "%include x.kas", any case, blanks before the %.
// Common: blanks, then include, .include, #include or %include in any case, then the name in
// double or single quotes, in angle brackets or bare (up to a blank or ;); incbin and binary
// are not includes.
std::string IncludedFileName(std::string_view line, Z80Dialect dialect = Z80Dialect::Kas);

