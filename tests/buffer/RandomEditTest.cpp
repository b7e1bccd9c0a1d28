// Seeded random edits, undos, redos, groups and saves, applied to a buffer and to a plain model of
// lines with a snapshot history; after every step both must agree and the buffer's invariants hold.
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <random>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// The text and history as the buffer should have them, kept with whole snapshots instead of
// positions so that it shares no mechanics with the buffer.
class CModel {
public:
    // Every position starts at 0, so the loaded text counts as the saved state until the first
    // record is added.
    explicit CModel(Lines lines) : m_lines(std::move(lines)) {}

    // A lone LF is a character; CR LF and a lone CR break the line.
    static CPoint Insert(Lines& lines, CPoint at, std::string_view text)
    {
        // This reference is valid only until the first lines.insert below, so the loop reaches
        // lines by index instead.
        std::string& first = lines[size_t(at.y)];
        // The tail is set aside before the cut and put back behind the last inserted piece.
        // Inserting "X\r\nY" at column 1 of "abcd" leaves "aX" and "Ybcd", and returns column 1 of
        // the second line.
        const std::string tail = first.substr(size_t(at.x));
        first.resize(size_t(at.x));
        int nLine = at.y;
        size_t i = 0;
        for (;;) {
            const size_t nCr = text.find('\r', i);
            // The last piece has no CR after it and runs to the end of the text. If the text is
            // empty or ends in a CR, that piece is empty, so the end is the insertion point or
            // column 0 of the new line.
            lines[size_t(nLine)] += text.substr(i, nCr == std::string_view::npos ? std::string_view::npos : nCr - i);
            if (nCr == std::string_view::npos)
                break;
            i = nCr + 1;
            // CR LF is consumed as one break, while "\r\r" makes two and "\n\r" makes an LF
            // character followed by a break.
            if (i < text.size() && text[i] == '\n')
                ++i;
            lines.insert(lines.begin() + nLine + 1, std::string());
            ++nLine;
        }
        // The end is measured before the tail goes back on, otherwise it would point past the old
        // text.
        const CPoint end(int(lines[size_t(nLine)].size()), nLine);
        lines[size_t(nLine)] += tail;
        return end;
    }

    static void Delete(Lines& lines, CPoint start, CPoint end)
    {
        // Needs start at or before end. The tail is copied first because both points may lie on
        // one line, where the resize would cut it off. Deleting from column 1 of "abc" to column 2
        // of "fgh" two lines below leaves "ah", and the erase takes the two lines after the first.
        const std::string tail = lines[size_t(end.y)].substr(size_t(end.x));
        lines[size_t(start.y)].resize(size_t(start.x));
        lines[size_t(start.y)] += tail;
        lines.erase(lines.begin() + start.y + 1, lines.begin() + end.y + 1);
    }

    void OpenGroup(bool bMerge)
    {
        m_bGroupOpen = true;
        // A merged group leaves its first record unmarked, so it joins the group before it and
        // both are undone together. At position 0 there is nothing to join, and bMerge has no
        // effect.
        m_bNextStartsGroup = m_nPos == 0 || !bMerge;
    }
    void CloseGroup()
    {
        if (m_nPos > 0)
            m_bNextStartsGroup = true;
        m_bGroupOpen = false;
    }
    // Records a change that took the text from before to the current lines.
    void Record(Lines before)
    {
        // A change made outside a group gets a group of its own, which makes it a single undo
        // step.
        const bool bOwnGroup = !m_bGroupOpen;
        if (bOwnGroup)
            OpenGroup(false);
        // A new change after an undo discards the records that could have been redone. If the
        // saved state was among them, no position can reach it again, and -1 matches none.
        if (m_nPos < int(m_records.size())) {
            m_records.resize(size_t(m_nPos));
            if (m_nSaved > m_nPos)
                m_nSaved = -1;
        }
        // The first record has to start a group whatever the flag says, because Undo walks back
        // until it finds a start.
        m_records.push_back({m_bNextStartsGroup || m_records.empty(), std::move(before), m_lines});
        m_bNextStartsGroup = false;
        // Past the limit the oldest groups go, but never one of the two newest.
        while (m_records.size() > 1024 && GroupStarts() > 2) {
            // Counts the records of the oldest group, up to the next start. The search ends
            // because the loop condition guarantees further groups. A single huge group can
            // therefore keep the history above 1024 records.
            size_t nDrop = 1;
            while (!m_records[nDrop].bStart)
                ++nDrop;
            m_records.erase(m_records.begin(), m_records.begin() + long(nDrop));
            // Positions shift down with the records. With three dropped, a saved position of 5
            // becomes 2 and 3 becomes 0, but 2 lay inside the dropped part and becomes -1.
            m_nSaved = m_nSaved >= int(nDrop) ? m_nSaved - int(nDrop) : -1;
            m_nDropped += int(nDrop);
        }
        m_nPos = int(m_records.size());
        m_bModified = true;
        if (bOwnGroup)
            CloseGroup();
    }
    void Undo()
    {
        // Call only when HasUndo is true. Steps back through whole records until one that starts a
        // group: with starts at records 0 and 2 and the position at 4, it stops at 2.
        do {
            --m_nPos;
            m_lines = m_records[size_t(m_nPos)].before;
        } while (!m_records[size_t(m_nPos)].bStart);
        m_bModified = m_nPos != m_nSaved;
    }
    void Redo()
    {
        // Call only when HasRedo is true. The first record is applied unconditionally since it is
        // itself a start; the loop then runs up to the next start or the end.
        do {
            m_lines = m_records[size_t(m_nPos)].after;
            ++m_nPos;
        } while (m_nPos < int(m_records.size()) && !m_records[size_t(m_nPos)].bStart);
        m_bModified = m_nPos != m_nSaved;
    }
    void Saved()
    {
        m_nSaved = m_nPos;
        m_bModified = false;
    }

    Lines m_lines;
    int m_nPos = 0;
    // -1 once the saved state can no longer be reached by undo or redo.
    int m_nSaved = 0;
    int m_nDropped = 0;
    bool m_bModified = false;
    bool m_bGroupOpen = false;

    int RecordCount() const { return int(m_records.size()); }
    bool HasUndo() const { return m_nPos > 0; }
    bool HasRedo() const { return m_nPos < int(m_records.size()); }

private:
    struct Entry {
        bool bStart;
        Lines before;
        Lines after;
    };
    size_t GroupStarts() const
    {
        return size_t(std::count_if(m_records.begin(), m_records.end(), [](const Entry& e) { return e.bStart; }));
    }

    std::vector<Entry> m_records;
    bool m_bNextStartsGroup = false;
};

std::string JoinLf(const Lines& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// A view that checks each notification against the text it describes and keeps a few positions
// moved by the change contexts; they must stay inside the text.
class CCheckingView : public CRecordingView {
public:
    explicit CCheckingView(const CVantorTextBuffer& buf) : CRecordingView("r"), m_buf(buf) {}

    void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine) override
    {
        // The count is updated before the reset check, so a reset gives the next change a correct
        // base to measure from.
        const int nDelta = m_buf.LineCount() - m_nLineCount;
        m_nLineCount = m_buf.LineCount();
        if (nHints == HINT_RESET)
            return;
        std::string problem;
        // 0x0101 must come with an unchanged line count and 0x0003 with a changed one; other
        // values are reported.
        if (nHints != 0x0101 && nHints != 0x0003)
            problem = "hints " + FormatHints(nHints);
        else if ((nHints == 0x0101) != (nDelta == 0))
            problem = "hints " + FormatHints(nHints) + " with a line count change of " + std::to_string(nDelta);
        else if (auto* pInsert = dynamic_cast<CInsertChange*>(pContext)) {
            if (pInsert->end.y - pInsert->start.y != nDelta || pInsert->start.y != nLine)
                problem = "insert context " + FormatContext(pContext) + " for " + std::to_string(nDelta) + " lines";
        } else if (auto* pDelete = dynamic_cast<CDeleteChange*>(pContext)) {
            if (pDelete->start.y - pDelete->end.y != nDelta || pDelete->start.y != nLine)
                problem = "delete context " + FormatContext(pContext) + " for " + std::to_string(nDelta) + " lines";
        } else {
            problem = "no context";
        }
        CRecordingView::OnBufferChanged(pSource, pContext, nHints, nLine);
        TakeLog();
        // A column equal to the line length is still inside the text, as the place behind the last
        // character.
        for (const CPoint& p : m_positions)
            if (p.y < 0 || p.y >= m_buf.LineCount() || p.x < 0 || p.x > m_buf.LineLength(p.y))
                problem = "position moved out of the text to " + FormatPoint(p) + " by " + FormatContext(pContext);
        if (!problem.empty() && m_strProblem.empty())
            m_strProblem = problem;
    }

    int m_nLineCount = 0;
    // Keeps the first problem only, since later ones may just follow from it. Compare fails the
    // step when it is not empty.
    std::string m_strProblem;

private:
    const CVantorTextBuffer& m_buf;
};

class CRandomRun {
public:
    CRandomRun(unsigned nSeed, const std::string& folder) : m_rng(nSeed), m_view(m_buf), m_folder(folder) {}

    // A file in LF style whose lines hold CRs and zero bytes of their own.
    std::string MakeFile()
    {
        Lines lines = {"start"};
        const int nLines = Uniform(15, 40);
        for (int i = 1; i < nLines; ++i) {
            std::string line;
            const int nLength = Uniform(0, 12);
            // The nine characters include a zero byte, which the s suffix keeps in the string.
            // None is an LF, so JoinLf alone decides where the file's LFs are.
            for (int j = 0; j < nLength; ++j)
                line += "ab c\t;\r\0x"s[size_t(Uniform(0, 8))];
            if (i == 1 && !line.empty() && line[0] == '\r')
                line[0] = 'r';  // an LF followed by CR first would make the file LF CR style
            lines.push_back(line);
        }
        return JoinLf(lines);
    }

    void Run(int nSteps, bool bUndoToTheStart)
    {
        const std::string path = m_folder + "/start.kas";
        const std::string bytes = MakeFile();
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        // Attached before loading, so that the view can learn the line count from the load.
        m_buf.AttachView(&m_view);
        ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
        ASSERT_EQ(m_buf.GetEolStyle(), EOL_UNIX);
        m_model = std::make_unique<CModel>(SplitLines(bytes));
        ASSERT_EQ(BufferLines(m_buf), m_model->m_lines);

        int nGroupEdits = 0;
        for (int nStep = 0; nStep < nSteps; ++nStep) {
            // Out of 100 rolls, 40 insert, 28 delete, 14 undo, 10 redo, 6 open or close a group
            // and 2 save. A roll that does not fit the current state is skipped but still uses up
            // a step.
            const int nRoll = Uniform(0, 99);
            std::string what;
            if (nRoll < 40) {
                what = Insert();
                nGroupEdits += m_model->m_bGroupOpen ? 1 : 0;
            } else if (nRoll < 68) {
                what = Delete();
                nGroupEdits += m_model->m_bGroupOpen ? 1 : 0;
            } else if (nRoll < 82) {
                if (m_model->m_bGroupOpen || !m_model->HasUndo())
                    continue;
                what = "undo";
                CPoint pt;
                ASSERT_TRUE(m_buf.UndoStep(pt));
                m_model->Undo();
                ASSERT_TRUE(IsInside(pt)) << "undo caret " << FormatPoint(pt);
            } else if (nRoll < 92) {
                if (m_model->m_bGroupOpen || !m_model->HasRedo())
                    continue;
                what = "redo";
                CPoint pt;
                ASSERT_TRUE(m_buf.RedoStep(pt));
                m_model->Redo();
                ASSERT_TRUE(IsInside(pt)) << "redo caret " << FormatPoint(pt);
            } else if (nRoll < 98) {
                if (!m_model->m_bGroupOpen) {
                    const bool bMerge = Uniform(0, 1) == 1;
                    what = bMerge ? "open merged group" : "open group";
                    m_buf.OpenUndoGroup(bMerge);
                    m_model->OpenGroup(bMerge);
                    // A group is closed only after at least two edits, so the count restarts with
                    // each group.
                    nGroupEdits = 0;
                } else if (nGroupEdits >= 2) {
                    what = "close group";
                    m_buf.CloseUndoGroup(Uniform(0, 1) ? &m_view : nullptr);
                    m_model->CloseGroup();
                } else {
                    continue;
                }
            } else {
                what = "save";
                // Saving is allowed while a group is open, so the saved position may fall in the
                // middle of a group, where undo and redo do not stop.
                ASSERT_TRUE(m_buf.SaveFile((m_folder + "/saved.kas").c_str()));
                m_model->Saved();
                ASSERT_TRUE(ReadFileBytes(m_folder + "/saved.kas") == JoinLf(m_model->m_lines)) << "step " << nStep;
            }
            // A failed ASSERT returns only from Compare; this wrapper is what ends the run as
            // well.
            ASSERT_NO_FATAL_FAILURE(Compare(nStep, what));
        }

        if (m_model->m_bGroupOpen) {
            m_buf.CloseUndoGroup(nullptr);
            m_model->CloseGroup();
        }
        while (m_model->HasUndo()) {
            CPoint pt;
            ASSERT_TRUE(m_buf.UndoStep(pt));
            m_model->Undo();
            ASSERT_NO_FATAL_FAILURE(Compare(-1, "final undo"));
        }
        EXPECT_FALSE(m_buf.HasUndo());
        if (bUndoToTheStart) {
            // Once records have been dropped, undo can no longer reach the loaded text, and the
            // comparison below would mean nothing.
            ASSERT_EQ(m_model->m_nDropped, 0) << "the run reached the record limit";
            ASSERT_TRUE(m_buf.SaveFile((m_folder + "/end.kas").c_str()));
            const std::string end = ReadFileBytes(m_folder + "/end.kas");
            EXPECT_EQ(EscapeBytes(end), EscapeBytes(bytes)) << "undoing everything gives back the loaded file";
        }
        m_buf.DetachView(&m_view);
        m_buf.ReleaseAll();
    }

private:
    // All choices draw from one generator, so adding, removing or moving a draw changes everything
    // that follows for a given seed.
    int Uniform(int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(m_rng); }

    CPoint RandomPosition()
    {
        const int nLine = Uniform(0, m_buf.LineCount() - 1);
        return CPoint(Uniform(0, m_buf.LineLength(nLine)), nLine);
    }
    bool IsInside(CPoint p) const
    {
        return p.y >= 0 && p.y < m_buf.LineCount() && p.x >= 0 && p.x <= m_buf.LineLength(p.y);
    }

    std::string RandomText()
    {
        static const char* const kPieces[] = {"a", "b", "ld", " ", "\t", ";", "\r\n", "\r", "\n", "\0", "\r\r", "\n\r"};
        std::string text;
        // A third of the texts have up to 12 pieces, the rest up to 3. Zero pieces give an empty
        // insertion, which is still expected to add a record.
        const int nPieces = Uniform(0, 2) == 0 ? Uniform(0, 12) : Uniform(0, 3);
        for (int i = 0; i < nPieces; ++i) {
            const size_t nPiece = size_t(Uniform(0, int(std::size(kPieces)) - 1));
            // As a C string the "\0" piece looks empty, so it is turned into a one-byte string
            // here. Separate pieces can also combine: "\r" followed by "\n" is one break.
            text += kPieces[nPiece][0] == '\0' ? "\0"s : std::string(kPieces[nPiece]);
        }
        return text;
    }

    std::string Insert()
    {
        const CPoint at = RandomPosition();
        const std::string text = RandomText();
        Lines before = m_model->m_lines;
        const CPoint expectedEnd = CModel::Insert(m_model->m_lines, at, text);
        int nEndLine = -1, nEndChar = -1;
        // EXPECT is used because ASSERT needs a function returning void; a failure shows here and
        // the run goes on to Compare.
        EXPECT_TRUE(m_buf.InsertString(Uniform(0, 3) ? &m_view : nullptr, at.y, at.x, text, nEndLine, nEndChar,
                                       Uniform(0, 10)));
        m_model->Record(std::move(before));
        EXPECT_EQ(FormatPoint(CPoint(nEndChar, nEndLine)), FormatPoint(expectedEnd));
        return "insert " + EscapeBytes(text) + " at " + FormatPoint(at);
    }

    std::string Delete()
    {
        CPoint start = RandomPosition();
        CPoint end = start;
        if (Uniform(0, 2) > 0) {
            // Two thirds of the deletions may reach up to three lines further, limited to the last
            // line. The end column starts from start.x on the same line and from 0 on a later one,
            // so end never precedes start.
            end.y = std::min(m_buf.LineCount() - 1, start.y + Uniform(0, 3));
            end.x = Uniform(end.y == start.y ? start.x : 0, m_buf.LineLength(end.y));
        } else {
            end.x = Uniform(start.x, m_buf.LineLength(start.y));
        }
        Lines before = m_model->m_lines;
        CModel::Delete(m_model->m_lines, start, end);
        EXPECT_TRUE(m_buf.DeleteRange(Uniform(0, 3) ? &m_view : nullptr, start.y, start.x, end.y, end.x,
                                      Uniform(0, 10)));
        m_model->Record(std::move(before));
        return "delete " + FormatPoint(start) + "-" + FormatPoint(end);
    }

    void Compare(int nStep, const std::string& what)
    {
        SCOPED_TRACE("step " + std::to_string(nStep) + ": " + what);
        ASSERT_EQ(m_buf.CheckInvariants(), "");
        ASSERT_EQ(m_view.m_strProblem, "");
        const Lines lines = BufferLines(m_buf);
        if (lines != m_model->m_lines) {
            ASSERT_EQ(EscapeBytes(JoinLf(lines)), EscapeBytes(JoinLf(m_model->m_lines)));
        }
        // Counts and positions must match exactly, so the buffer has to keep one record per edit
        // and drop old groups by the model's rule.
        ASSERT_EQ(m_buf.UndoRecordCount(), m_model->RecordCount());
        ASSERT_EQ(m_buf.UndoPosition(), m_model->m_nPos);
        ASSERT_EQ(m_buf.SavedPosition(), m_model->m_nSaved);
        ASSERT_EQ(m_buf.IsModified(), m_model->m_bModified);
        // New positions for the view to carry through the next step.
        m_view.m_positions = {RandomPosition(), RandomPosition(), RandomPosition()};
    }

    std::mt19937 m_rng;
    // Declared before the view, which holds a reference to it, so the buffer is built first and
    // destroyed last.
    CVantorTextBuffer m_buf;
    CCheckingView m_view;
    std::unique_ptr<CModel> m_model;
    std::string m_folder;
};

class RandomEdits : public testing::TestWithParam<unsigned> {};

TEST_P(RandomEdits, BufferAgreesWithTheModel)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    CRandomRun run(GetParam(), dir.Path());
    run.Run(2000, false);
}

TEST_P(RandomEdits, UndoingEverythingGivesBackTheLoadedBytes)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    CRandomRun run(GetParam() * 7919u + 1u, dir.Path());
    // At most 400 records can arise here, well below the limit of 1024, so the way back to the
    // loaded file stays complete.
    run.Run(400, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Values(1u, 2u, 3u, 20240u, 977u));

}  // namespace
