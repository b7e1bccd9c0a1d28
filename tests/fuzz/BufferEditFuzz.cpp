// Edits decoded from the input (insertions and deletions anywhere, undo groups, undo and redo)
// applied to a buffer and to a plain model: the whole text as one string with CR LF between
// lines. After every step the buffer's text is the model's, its invariants hold and the positions
// a view keeps stay inside the text; undo and redo land on the text the buffer had at that undo
// position, and undoing everything gives back the first text. A label index over the buffer,
// brought up to date at points the input picks and at the end, always holds what an index read
// afresh from the same text holds.
#include "z80/LabelIndex.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "platform/View.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The buffer's text as the model writes it. Lines hold no CR (none is put in, and an inserted
// CR always breaks the line), so every CR LF of the model is a line break.
std::string WholeText(const CVantorTextBuffer& buf)
{
    std::string text;
    for (int i = 0; i < buf.LineCount(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += buf.LineText(i);
    }
    return text;
}

// The model's offset of a (character, line) position.
size_t OffsetOf(const std::string& model, CPoint pt)
{
    size_t nOffset = 0;
    for (int nLine = 0; nLine < pt.y; ++nLine)
        nOffset = model.find("\r\n", nOffset) + 2;
    return nOffset + size_t(pt.x);
}

// Inserted text in the model's form: CR LF and a lone CR break the line, a lone LF is a character.
std::string AsModelText(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += "\r\n";
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// A view that keeps a few positions, moved by every change context as a caret is; after each
// notification they must still lie inside the text.
class CPositionView : public CView {
public:
    explicit CPositionView(const CVantorTextBuffer& buf) : m_buf(buf) {}

    void OnBufferChanged(CView*, CChangeContext* pContext, unsigned nHints, int) override
    {
        KX_FUZZ_CHECK(!(nHints & HINT_RESET), "an edit reset the views");
        KX_FUZZ_CHECK(pContext != nullptr, "a change without a context");
        for (CPoint& pt : m_positions) {
            pContext->AdjustPosition(pt);
            KX_FUZZ_CHECK(pt.y >= 0 && pt.y < m_buf.LineCount() && pt.x >= 0 && pt.x <= m_buf.LineLength(pt.y),
                          "a kept position moved to (" + std::to_string(pt.x) + "," + std::to_string(pt.y) +
                              "), out of the text");
        }
    }

    std::vector<CPoint> m_positions;

private:
    const CVantorTextBuffer& m_buf;
};

const char* KindName(LabelKind kind)
{
    switch (kind) {
    case LabelKind::Global:
        return "global";
    case LabelKind::Local:
        return "local";
    case LabelKind::Define:
        return "define";
    case LabelKind::Equ:
        return "equ";
    }
    return "?";
}

std::string Show(const CLabel& label)
{
    return std::string(KindName(label.kind)) + " " + ShowBytes(label.strName) + " scope " +
           ShowBytes(label.strScope) + " at line " + std::to_string(label.nLine);
}

std::string Show(const CInclude& include)
{
    return ShowBytes(include.strFile) + " at line " + std::to_string(include.nLine);
}

// Where two lists first differ, each item as Show writes it, or "nothing" past a list's end.
template <class T>
std::string FirstDifference(const std::vector<T>& kept, const std::vector<T>& fresh)
{
    size_t i = 0;
    while (i < kept.size() && i < fresh.size() && kept[i] == fresh[i])
        ++i;
    return "item " + std::to_string(i) + " of " + std::to_string(kept.size()) + "/" + std::to_string(fresh.size()) +
           " is " + (i < kept.size() ? Show(kept[i]) : std::string("nothing")) + ", read afresh " +
           (i < fresh.size() ? Show(fresh[i]) : std::string("nothing"));
}

class CEditRun {
public:
    explicit CEditRun(CFuzzInput& in) : m_in(in), m_view(m_buf), m_index(m_buf) {}

    void Run()
    {
        // The first text: up to 255 bytes, lines cut at LF, CRs left out.
        std::string first = m_in.Text(255);
        std::erase(first, '\r');
        m_buf.CreateEmpty(EOL_DOS);
        size_t nStart = 0;
        for (bool bFirst = true;; bFirst = false) {
            const size_t nLf = first.find('\n', nStart);
            const std::string line = first.substr(nStart, nLf == std::string::npos ? std::string::npos : nLf - nStart);
            if (bFirst)
                m_buf.AppendToLine(0, line.data(), int(line.size()));
            else
                m_buf.InsertLine(line.data(), int(line.size()), -1);
            if (nLf == std::string::npos)
                break;
            nStart = nLf + 1;
        }
        m_model = WholeText(m_buf);
        m_snapshots = {m_model};
        m_buf.AttachView(&m_view);
        m_view.m_positions = {RandomPosition(), RandomPosition()};

        // Below the history's limit of 1024 records, so that undo reaches the first text.
        for (int nStep = 0; nStep < 1000 && !m_in.AtEnd(); ++nStep)
            Step();

        if (m_bGroupOpen)
            m_buf.CloseUndoGroup(nullptr);
        SyncLabels("after the edits");
        const int nTop = m_buf.UndoRecordCount();
        while (m_buf.HasUndo())
            Undo();
        SyncLabels("after undoing everything");
        KX_FUZZ_CHECK(m_buf.UndoPosition() == 0 && m_model == m_snapshots[0] && !m_buf.IsModified(),
                      "undoing everything gives " + ShowBytes(m_model) + ", not " + ShowBytes(m_snapshots[0]));
        while (m_buf.HasRedo())
            Redo();
        KX_FUZZ_CHECK(m_buf.UndoPosition() == nTop, "redoing everything stops at " +
                                                        std::to_string(m_buf.UndoPosition()) + " of " +
                                                        std::to_string(nTop));
        SyncLabels("after redoing everything");
        m_buf.DetachView(&m_view);
    }

private:
    CPoint RandomPosition()
    {
        const int nLine = m_in.Below(m_buf.LineCount());
        return CPoint(m_in.Below(m_buf.LineLength(nLine) + 1), nLine);
    }

    // An op byte with its top bit set brings the label index up to date before its step.
    void Step()
    {
        const unsigned nOp = m_in.Byte();
        if (nOp & 0x80)
            SyncLabels("before step " + std::to_string(m_nStep));
        ++m_nStep;
        switch (nOp % 8) {
        case 0:
        case 1:
            Insert();
            break;
        case 2:
        case 3:
            Delete();
            break;
        case 4:
            if (!m_bGroupOpen && m_buf.HasUndo())
                Undo();
            break;
        case 5:
            if (!m_bGroupOpen && m_buf.HasRedo())
                Redo();
            break;
        case 6:
            if (m_bGroupOpen)
                m_buf.CloseUndoGroup(m_in.Bool() ? &m_view : nullptr);
            else
                m_buf.OpenUndoGroup(m_in.Bool());
            m_bGroupOpen = !m_bGroupOpen;
            break;
        default:
            CheckCopy();
            break;
        }
        Compare();
    }

    void Insert()
    {
        const CPoint at = RandomPosition();
        const std::string text = m_in.Text(12);
        const std::string modelText = AsModelText(text);
        const size_t nOffset = OffsetOf(m_model, at);
        const int nBefore = m_buf.UndoPosition();
        m_model.insert(nOffset, modelText);
        int nEndLine = -1, nEndChar = -1;
        KX_FUZZ_CHECK(m_buf.InsertString(m_in.Bool() ? &m_view : nullptr, at.y, at.x, text, nEndLine, nEndChar,
                                         ACTION_TYPING),
                      "an insertion failed");
        KX_FUZZ_CHECK(OffsetOf(m_model, CPoint(nEndChar, nEndLine)) == nOffset + modelText.size(),
                      "the insertion of " + ShowBytes(text) + " ends at (" + std::to_string(nEndChar) + "," +
                          std::to_string(nEndLine) + ")");
        Recorded(nBefore, "insert " + ShowBytes(text));
    }

    void Delete()
    {
        const CPoint start = RandomPosition();
        CPoint end = start;
        end.y = std::min(m_buf.LineCount() - 1, start.y + m_in.Below(4));
        const int nFrom = end.y == start.y ? start.x : 0;
        end.x = nFrom + m_in.Below(m_buf.LineLength(end.y) - nFrom + 1);
        const size_t nFirst = OffsetOf(m_model, start);
        const int nBefore = m_buf.UndoPosition();
        m_model.erase(nFirst, OffsetOf(m_model, end) - nFirst);
        KX_FUZZ_CHECK(m_buf.DeleteRange(m_in.Bool() ? &m_view : nullptr, start.y, start.x, end.y, end.x,
                                        ACTION_DELETE),
                      "a deletion failed");
        Recorded(nBefore, "delete");
    }

    // An edit adds one record and drops those there were to redo, or changes nothing at all.
    void Recorded(int nBefore, const std::string& what)
    {
        const int nPos = m_buf.UndoPosition();
        if (nPos == nBefore) {
            KX_FUZZ_CHECK(m_model == m_snapshots[size_t(nPos)], what + " changed the text without a record");
            return;
        }
        KX_FUZZ_CHECK(nPos == nBefore + 1, what + " moved the undo position from " + std::to_string(nBefore) +
                                               " to " + std::to_string(nPos));
        KX_FUZZ_CHECK(m_buf.UndoRecordCount() == nPos, what + " left records to redo");
        m_snapshots.resize(size_t(nPos));
        m_snapshots.push_back(m_model);
    }

    void Undo()
    {
        const int nBefore = m_buf.UndoPosition();
        CPoint pt;
        KX_FUZZ_CHECK(m_buf.UndoStep(pt), "an undo step failed");
        StepTaken(nBefore, pt, "undo");
    }

    void Redo()
    {
        const int nBefore = m_buf.UndoPosition();
        CPoint pt;
        KX_FUZZ_CHECK(m_buf.RedoStep(pt), "a redo step failed");
        StepTaken(nBefore, pt, "redo");
    }

    // Undo and redo move the position and give the text the buffer had there.
    void StepTaken(int nBefore, CPoint pt, const std::string& what)
    {
        const int nPos = m_buf.UndoPosition();
        KX_FUZZ_CHECK(nPos != nBefore && nPos >= 0 && nPos < int(m_snapshots.size()),
                      what + " went from " + std::to_string(nBefore) + " to " + std::to_string(nPos));
        m_model = m_snapshots[size_t(nPos)];
        KX_FUZZ_CHECK(pt.y >= 0 && pt.y < m_buf.LineCount() && pt.x >= 0 && pt.x <= m_buf.LineLength(pt.y),
                      what + " put the caret out of the text");
        Compare();
    }

    void CheckCopy()
    {
        CPoint start = RandomPosition(), end = RandomPosition();
        if (end.y < start.y || (end.y == start.y && end.x < start.x))
            std::swap(start, end);
        std::string copied;
        m_buf.CopyRange(start.y, start.x, end.y, end.x, copied);
        const size_t nFirst = OffsetOf(m_model, start);
        KX_FUZZ_CHECK(copied == m_model.substr(nFirst, OffsetOf(m_model, end) - nFirst),
                      "copied " + ShowBytes(copied));
    }

    // The kept index hears of every change and re-reads only the lines they touched; what it
    // then holds must be what a reading of the whole text gives.
    void SyncLabels(const std::string& when)
    {
        m_index.Sync();
        KX_FUZZ_CHECK(m_index.LinesReadBySync() >= 0 && m_index.LinesReadBySync() <= m_buf.LineCount(),
                      "a Sync " + when + " read " + std::to_string(m_index.LinesReadBySync()) + " lines of " +
                          std::to_string(m_buf.LineCount()));
        CLabelIndex fresh(m_buf);
        fresh.Sync();
        KX_FUZZ_CHECK(m_index.Labels() == fresh.Labels(),
                      "labels after a Sync " + when + ": " + FirstDifference(m_index.Labels(), fresh.Labels()) +
                          " (text " + ShowBytes(m_model) + ")");
        KX_FUZZ_CHECK(m_index.Includes() == fresh.Includes(),
                      "includes after a Sync " + when + ": " + FirstDifference(m_index.Includes(), fresh.Includes()) +
                          " (text " + ShowBytes(m_model) + ")");
    }

    void Compare()
    {
        KX_FUZZ_CHECK(m_buf.CheckInvariants().empty(), m_buf.CheckInvariants());
        const std::string text = WholeText(m_buf);
        KX_FUZZ_CHECK(text == m_model, "the buffer holds " + ShowBytes(text) + ", the model " + ShowBytes(m_model));
        KX_FUZZ_CHECK(m_buf.IsModified() == (m_buf.UndoPosition() != 0), "modified flag at position " +
                                                                              std::to_string(m_buf.UndoPosition()));
        m_view.m_positions.resize(1);
        m_view.m_positions.push_back(RandomPosition());
    }

    CFuzzInput& m_in;
    CVantorTextBuffer m_buf;
    CPositionView m_view;
    CLabelIndex m_index;
    int m_nStep = 0;
    std::string m_model;
    // The text at each undo position, from the first text at 0 to the last record.
    std::vector<std::string> m_snapshots;
    bool m_bGroupOpen = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzInput in(pData, nSize);
    CEditRun run(in);
    run.Run();
    return 0;
}
