// The undo history: records and groups, labels, the record limit, the modified state, the
// after-edit hook, caret positions of undo and redo, and exact restoration of what was deleted.
#include "editor/buffer/VantorTextBuffer.h"
#include "tests/support/BufferText.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// Drives a text buffer through edits, saves, undo and redo, and compares the text, the undo
// records, the caret, the view notifications and the modified state with what each step should
// leave. The fixture attaches a recording view in SetUp and checks the buffer's invariants in
// TearDown before it detaches the view and releases the text. Tests first call Fill or load a
// file, then edit through the helpers, and read the logs of the view and the buffer, which Fill
// empties beforehand. The parameterised suites derive from the same fixture and run one body over
// a table of cases.
class Undo : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsValid());
        m_buf.AttachView(&m_view);
    }
    void TearDown() override
    {
        // Checked before the view is detached and the text released, so it sees the state in which
        // the test left the buffer and its history.
        EXPECT_EQ(m_buf.CheckInvariants(), "");
        m_buf.DetachView(&m_view);
        m_buf.ReleaseAll();
    }
    // Leaves an empty history whose text counts as saved: record 0 is the first edit made after
    // it, and undoing back to position 0 makes the buffer unmodified again. Both logs are emptied
    // last, so that a test reads nothing caused by the filling itself.
    void Fill(std::string_view text)
    {
        FillBuffer(m_buf, text);
        m_view.TakeLog();
        m_buf.TakeCalls();
    }
    // The arguments go line first, but the returned CPoint holds the column in x and the line in
    // y, the order in which FormatPoint prints it. EXPECT is used because ASSERT macros cannot
    // stand in a function that returns a value.
    CPoint Insert(int nLine, int nChar, std::string_view text, int nAction = ACTION_TYPING, CView* pSource = nullptr)
    {
        int nEndLine = -1, nEndChar = -1;
        EXPECT_TRUE(m_buf.InsertString(pSource, nLine, nChar, text, nEndLine, nEndChar, nAction));
        return CPoint(nEndChar, nEndLine);
    }
    void Delete(int nStartLine, int nStartChar, int nEndLine, int nEndChar, int nAction = ACTION_DELETE,
                CView* pSource = nullptr)
    {
        EXPECT_TRUE(m_buf.DeleteRange(pSource, nStartLine, nStartChar, nEndLine, nEndChar, nAction));
    }
    // Types at the end of line 0, each insertion a step of its own.
    void TypeSteps(int nCount, char c = 'k')
    {
        // No group is opened here, so each insertion gets its own. The line length is read again
        // on each pass, because the previous character has made the line longer.
        for (int i = 0; i < nCount; ++i)
            Insert(0, m_buf.LineLength(0), std::string(1, c));
    }
    // Takes back one whole group, which may hold many records, and returns the caret it reports.
    // The start value (-1,-1) lies outside any text, so a step that left the point unset would not
    // pass for a real caret.
    CPoint Undo1()
    {
        CPoint pt(-1, -1);
        EXPECT_TRUE(m_buf.UndoStep(pt));
        return pt;
    }
    CPoint Redo1()
    {
        CPoint pt(-1, -1);
        EXPECT_TRUE(m_buf.RedoStep(pt));
        return pt;
    }
    void Save()
    {
        // A failed ASSERT returns from this helper alone; the calling test carries on after it.
        ASSERT_TRUE(m_buf.SaveFile((m_dir / "saved.kas").c_str()));
    }
    std::string UndoLabel()
    {
        // The junk start value shows whether the buffer really wrote the label. An expected empty
        // label could otherwise pass although nothing had been assigned.
        std::string label = "junk";
        m_buf.UndoLabel(label);
        return label;
    }
    std::string RedoLabel()
    {
        std::string label = "junk";
        m_buf.RedoLabel(label);
        return label;
    }
    // Counts groups over the whole history, including records already undone. As the oldest record
    // starts a group, the result is the number of undo and redo steps taken together.
    int GroupCount() const
    {
        int nGroups = 0;
        for (int i = 0; i < m_buf.UndoRecordCount(); ++i)
            nGroups += m_buf.GetUndoRecord(i).StartsGroup() ? 1 : 0;
        return nGroups;
    }

    // Members are destroyed in reverse order, the view before the buffer and the directory last.
    // TearDown therefore detaches the view while both still exist.
    CTempDir m_dir;
    CModifiedLogBuffer m_buf;
    CRecordingView m_view{"v"};
};

// ---- Action texts ------------------------------------------------------------------------------

TEST(DescribeAction, TextsOfTheActionCodes)
{
    const std::pair<int, const char*> cases[] = {
        {ACTION_UNKNOWN, "Unknown"},       {ACTION_PASTE, "Paste"},
        {ACTION_DELETE_SELECTION, "Delete Selection"}, {ACTION_CUT, "Cut"},
        {ACTION_TYPING, "Typing"},         {ACTION_BACKSPACE, "Backspace"},
        {ACTION_INDENT, "Indent"},         {ACTION_DRAG_DROP, "Drag And Drop"},
        {ACTION_REPLACE, "Replace"},       {ACTION_DELETE, "Delete"},
        {ACTION_AUTO_INDENT, "Auto Indent"},
        {ACTION_RENAME, "Rename"},
        {ACTION_COMMENT, "Comment"},
    };
    CVantorTextBuffer buf;
    for (const auto& [nAction, pszText] : cases) {
        std::string text = "junk";
        EXPECT_TRUE(buf.DescribeAction(nAction, text)) << nAction;
        EXPECT_EQ(text, pszText) << nAction;
    }
    // Codes without a text must return false and leave the string as it was. This differs from the
    // labels, which become empty for an unknown action.
    for (int nAction : {-1, ACTION_COMMENT + 1, 8620, 1 << 30}) {
        std::string text = "kept";
        EXPECT_FALSE(buf.DescribeAction(nAction, text)) << nAction;
        EXPECT_EQ(text, "kept") << nAction;
    }
}

// ---- Records and groups ------------------------------------------------------------------------

TEST_F(Undo, RecordsHoldPositionsTextAndAction)
{
    Fill("xyz");
    Insert(0, 1, "a\r\nb", ACTION_PASTE);
    ASSERT_EQ(BufferText(m_buf), "xa\nbyz");
    Delete(0, 1, 1, 1, ACTION_CUT);
    ASSERT_EQ(BufferText(m_buf), "xyz");

    ASSERT_EQ(m_buf.UndoRecordCount(), 2);
    const UndoRecord& ins = m_buf.GetUndoRecord(0);
    EXPECT_EQ(ins.flags, UNDO_INSERT | UNDO_GROUP_START);
    EXPECT_EQ(FormatPoint(ins.start) + FormatPoint(ins.end), "(1,0)(1,1)");
    EXPECT_EQ(ins.action, ACTION_PASTE);
    EXPECT_EQ(ins.text, "a\r\nb");
    const UndoRecord& del = m_buf.GetUndoRecord(1);
    // A deletion has no flag of its own; it is recognised by the missing UNDO_INSERT. Both records
    // start a group because no group was open.
    EXPECT_EQ(del.flags, UNDO_GROUP_START);
    EXPECT_EQ(FormatPoint(del.start) + FormatPoint(del.end), "(1,0)(1,1)");
    EXPECT_EQ(del.action, ACTION_CUT);
    EXPECT_EQ(del.text, "a\r\nb");
    // The position counts the records currently applied. When it equals the record count there is
    // nothing to redo.
    EXPECT_EQ(m_buf.UndoPosition(), 2);
}

// Passing true to OpenUndoGroup asks for the new records to join the previous group. The first
// record has none to join and so must start one, while the next two follow it. One undo then
// removes "ld " whole and one redo brings it back.
TEST_F(Undo, FirstRecordStartsAGroupEvenWhenMerging)
{
    Fill("");
    for (char c : {'l', 'd', ' '}) {
        m_buf.OpenUndoGroup(true);
        Insert(0, m_buf.LineLength(0), std::string(1, c));
        m_buf.CloseUndoGroup(nullptr);
    }
    ASSERT_EQ(m_buf.UndoRecordCount(), 3);
    EXPECT_TRUE(m_buf.GetUndoRecord(0).StartsGroup());
    EXPECT_FALSE(m_buf.GetUndoRecord(1).StartsGroup());
    EXPECT_FALSE(m_buf.GetUndoRecord(2).StartsGroup());

    EXPECT_EQ(WithCaret(m_buf, Undo1()), "|");
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_EQ(WithCaret(m_buf, Redo1()), "ld |");
    EXPECT_FALSE(m_buf.HasRedo());
}

TEST_F(Undo, UnmergedGroupsAndLoneEditsAreStepsOfTheirOwn)
{
    Fill("");
    m_buf.OpenUndoGroup(true);  // merging, but the history is empty
    Insert(0, 0, "a");
    Insert(0, 1, "b");
    m_buf.CloseUndoGroup(nullptr);
    m_buf.OpenUndoGroup(false);
    Insert(0, 2, "c");
    m_buf.CloseUndoGroup(nullptr);
    Insert(0, 3, "d");  // no group open: one of its own
    Insert(0, 4, "e");
    m_buf.OpenUndoGroup(true);  // joins "e"
    Insert(0, 5, "f");
    m_buf.CloseUndoGroup(nullptr);
    // The four groups are "ab", "c", "d" and "ef".
    EXPECT_EQ(GroupCount(), 4);

    std::vector<std::string> texts;
    while (m_buf.HasUndo()) {
        Undo1();
        texts.push_back(BufferText(m_buf));
    }
    // Undoing from "abcdef" takes "ef", "d", "c" and "ab" in turn, which leaves these four texts.
    EXPECT_EQ(texts, (Lines{"abcd", "abc", "ab", ""}));
    while (m_buf.HasRedo())
        Redo1();
    EXPECT_EQ(BufferText(m_buf), "abcdef");
}

TEST_F(Undo, NewChangeAfterUndoDropsTheRedoHistory)
{
    Fill("");
    TypeSteps(3);
    Undo1();
    Undo1();
    EXPECT_TRUE(m_buf.HasRedo());
    // After two undos one of the three records is applied. The insertion discards the other two
    // and adds itself, which gives two records.
    Insert(0, 1, "z");
    EXPECT_FALSE(m_buf.HasRedo());
    EXPECT_EQ(m_buf.UndoRecordCount(), 2);
    Undo1();
    EXPECT_EQ(BufferText(m_buf), "k");
    EXPECT_EQ(WithCaret(m_buf, Redo1()), "kz|");
}

TEST_F(Undo, UndoAndRedoNotifyWithoutSource)
{
    Fill("abc");
    // The edit names the view as its source, yet the undo and redo below report src=0, so a view
    // cannot take them for changes of its own. Undoing the insertion is announced as a deletion of
    // the same range.
    Insert(0, 1, "\r\n", ACTION_TYPING, &m_view);
    m_view.TakeLog();
    Undo1();
    Redo1();
    EXPECT_EQ(m_view.TakeLog(), (Lines{
                                    "changed src=0 hints=0x0003 line=0 ctx=delete(1,0)-(0,1)",
                                    "changed src=0 hints=0x0003 line=0 ctx=insert(1,0)-(0,1)",
                                }))
        << "and undo and redo run no hook";
}

// ---- Labels ------------------------------------------------------------------------------------

TEST_F(Undo, PasteOverSelectionIsLabelledByItsFirstRecord)
{
    Fill("ld a,b");
    m_buf.OpenUndoGroup(false);
    Delete(0, 3, 0, 6, ACTION_DELETE_SELECTION, &m_view);
    Insert(0, 3, "(hl)", ACTION_PASTE, &m_view);
    m_buf.CloseUndoGroup(&m_view);
    ASSERT_EQ(BufferText(m_buf), "ld (hl)");

    EXPECT_EQ(UndoLabel(), "Delete Selection");
    // Undo works backwards through the group: it removes "(hl)" first and then puts "a,b" back at
    // columns 3 to 6. The record handled last sets the caret, here column 6.
    EXPECT_EQ(WithCaret(m_buf, Undo1()), "ld a,b|") << "the end of the re-inserted deletion";
    EXPECT_EQ(RedoLabel(), "Delete Selection");
    // Redo works forwards, so the insertion comes last and the caret stands behind its four
    // characters, at column 7.
    EXPECT_EQ(WithCaret(m_buf, Redo1()), "ld (hl)|");
}

TEST_F(Undo, UnknownActionGivesEmptyLabels)
{
    Fill("");
    // The record accepts a code that has no text. The label must then be cleared, although
    // DescribeAction leaves its output alone for such codes.
    Insert(0, 0, "x", 42);
    EXPECT_EQ(UndoLabel(), "");
    Undo1();
    EXPECT_EQ(RedoLabel(), "");
    Redo1();
    Insert(0, 1, "y", ACTION_INDENT);
    EXPECT_EQ(UndoLabel(), "Indent");
}

// ---- Caret positions ---------------------------------------------------------------------------

struct CaretCase {
    const char* name;
    const char* initial;
    // Receives the buffer and not the fixture, so the cases use the free function InsertAt. An
    // ASSERT inside leaves just the lambda; the comparison with the edited text afterwards catches
    // an edit that was cut short.
    std::function<void(CVantorTextBuffer&)> edit;
    const char* edited;      // the text after the edit
    const char* afterUndo;   // caret notation
    const char* afterRedo;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

void InsertAt(CVantorTextBuffer& buf, int nLine, int nChar, std::string_view text, int nAction = ACTION_TYPING)
{
    int nEndLine, nEndChar;
    ASSERT_TRUE(buf.InsertString(nullptr, nLine, nChar, text, nEndLine, nEndChar, nAction));
}

// Undo puts the caret at the start of a removed insertion or at the end of a restored deletion;
// redo puts it at the end of an insertion or at the start of a deletion. In a group the record
// handled last decides: the last one on redo, the first one on undo.
const CaretCase kCaretCases[] = {
    {"insert_line_break", "ld a,b", [](auto& buf) { InsertAt(buf, 0, 5, "\r\n  "); }, "ld a,\n  b", "ld a,|b",
     "ld a,\n  |b"},
    {"delete_lines_2_to_4", "l0\nl1\nabcdef\nmiddle\nuvwxyz\nl5",
     [](auto& buf) { ASSERT_TRUE(buf.DeleteRange(nullptr, 2, 2, 4, 3, ACTION_CUT)); }, "l0\nl1\nabxyz\nl5",
     "l0\nl1\nabcdef\nmiddle\nuvw|xyz\nl5", "l0\nl1\nab|xyz\nl5"},
    {"merged_typing",
     "nop",
     [](auto& buf) {
         // Three merging groups, each closed before the next is opened, become one step. The undo
         // therefore has to go back to column 3, where the first character was typed, and not to
         // column 5.
         for (int i = 0; i < 3; ++i) {
             buf.OpenUndoGroup(true);
             InsertAt(buf, 0, 3 + i, std::string(1, char('a' + i)));
             buf.CloseUndoGroup(nullptr);
         }
     },
     "nopabc", "nop|", "nopabc|"},
    {"delete_then_insert",
     "xor a\nret",
     [](auto& buf) {
         buf.OpenUndoGroup(false);
         ASSERT_TRUE(buf.DeleteRange(nullptr, 0, 0, 1, 0, ACTION_DELETE_SELECTION));
         InsertAt(buf, 0, 0, "  ", ACTION_INDENT);
         buf.CloseUndoGroup(nullptr);
     },
     "  ret", "xor a\n|ret", "  |ret"},
    {"insert_then_delete_elsewhere",
     "ab\ncd",
     [](auto& buf) {
         buf.OpenUndoGroup(false);
         InsertAt(buf, 1, 2, "!");
         ASSERT_TRUE(buf.DeleteRange(nullptr, 0, 0, 0, 1, ACTION_DELETE));
         buf.CloseUndoGroup(nullptr);
     },
     "b\ncd!", "ab\ncd|", "|b\ncd!"},
};

// WithParamInterface is used because the fixture already derives from testing::Test; TestWithParam
// would add a second Test base.
class UndoCaret : public Undo, public testing::WithParamInterface<CaretCase> {};

TEST_P(UndoCaret, UndoAndRedoPlaceTheCaret)
{
    const CaretCase& c = GetParam();
    Fill(c.initial);
    c.edit(m_buf);
    ASSERT_EQ(BufferText(m_buf), c.edited);
    EXPECT_EQ(WithCaret(m_buf, Undo1()), c.afterUndo);
    // With no undo left after a single step, the whole edit is shown to be one group.
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_EQ(WithCaret(m_buf, Redo1()), c.afterRedo);
    EXPECT_FALSE(m_buf.HasRedo());
}

// GoogleTest accepts ASCII letters, digits and underscores in generated names and requires them to
// be unique, which the names in the case tables have to respect.
INSTANTIATE_TEST_SUITE_P(Undo, UndoCaret, testing::ValuesIn(kCaretCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Read-only ---------------------------------------------------------------------------------

TEST_F(Undo, UndoAndRedoDoNothingWhileReadOnly)
{
    Fill("abc");
    TypeSteps(2);
    // One record stays applied and one can be redone, so both calls below would have work to do if
    // the buffer were writable.
    Undo1();
    m_buf.SetReadOnly(true);
    m_view.TakeLog();
    m_buf.TakeCalls();
    // An unusual start value shows that a refused step leaves the caller's point alone.
    CPoint pt(-5, -5);
    EXPECT_FALSE(m_buf.UndoStep(pt));
    EXPECT_FALSE(m_buf.RedoStep(pt));
    EXPECT_EQ(FormatPoint(pt), "(-5,-5)");
    EXPECT_EQ(BufferText(m_buf), "abck");
    EXPECT_TRUE(m_buf.HasUndo());
    EXPECT_TRUE(m_buf.HasRedo());
    EXPECT_EQ(m_buf.UndoPosition(), 1);
    EXPECT_EQ(m_view.TakeLog(), Lines{});
    EXPECT_EQ(m_buf.TakeCalls(), "");
}

// ---- Modified state ----------------------------------------------------------------------------

TEST_F(Undo, SaveEditUndoIsUnmodifiedAndRedoModifiesAgain)
{
    Fill("ld a,b");
    Insert(0, 0, "x");
    EXPECT_EQ(m_buf.TakeCalls(), "T");
    Save();
    EXPECT_EQ(m_buf.TakeCalls(), "F");
    // The saved state is kept as a number of applied records. One insertion came before the save,
    // so reaching position 1 again makes the buffer unmodified, whichever direction it is reached
    // from.
    EXPECT_EQ(m_buf.SavedPosition(), 1);
    Insert(0, 1, "y");
    EXPECT_EQ(m_buf.TakeCalls(), "T");
    Undo1();
    EXPECT_EQ(m_buf.TakeCalls(), "F");
    EXPECT_FALSE(m_buf.IsModified());
    Redo1();
    EXPECT_EQ(m_buf.TakeCalls(), "T");
    EXPECT_TRUE(m_buf.IsModified());
}

TEST_F(Undo, UndoingPastTheSavedStateModifies)
{
    Fill("");
    TypeSteps(2);
    // The save is at position 2. The first undo moves to 1 and marks the buffer; the second finds
    // it marked already and logs nothing; the two redos return to 2 and clear the mark once.
    Save();
    m_buf.TakeCalls();
    Undo1();
    EXPECT_EQ(m_buf.TakeCalls(), "T") << "the raw deletion marks the buffer";
    EXPECT_TRUE(m_buf.IsModified());
    Undo1();
    EXPECT_EQ(m_buf.TakeCalls(), "");
    Redo1();
    Redo1();
    EXPECT_EQ(m_buf.TakeCalls(), "F");
    EXPECT_FALSE(m_buf.IsModified());
}

TEST_F(Undo, UndoBackToTheLoadedTextIsUnmodified)
{
    Fill("abc");
    TypeSteps(1);
    Undo1();
    EXPECT_FALSE(m_buf.IsModified());
    // No save was made: the text put in by Fill counts as saved at position 0. The typing logs T
    // and the undo logs F.
    EXPECT_EQ(m_buf.TakeCalls(), "TF");
}

struct RedoDropCase {
    const char* name;
    int nSaveAfter;  // steps made before the save
    int nStepsAfterSave;
    int nUndos;
    int nSavedAfterChange;  // -1: the saved state went with the redo history
};

void PrintTo(const RedoDropCase& c, std::ostream* os) { *os << c.name; }

// The position before the new change is the steps before the save plus those after it, minus the
// undos. The saved state survives if it is not above that position. In the third case 1 + 1 - 1
// gives 1, which equals the saved position, so it stays; in the second 2 + 0 - 1 gives 1, below
// the saved 2, so it is lost.
const RedoDropCase kRedoDropCases[] = {
    {"saved_state_undone_twice", 2, 0, 2, -1},
    {"saved_state_undone_once", 2, 0, 1, -1},
    {"saved_state_is_the_current_one", 1, 1, 1, 1},
    {"saved_state_below_current", 0, 2, 1, 0},
};

class RedoDrop : public Undo, public testing::WithParamInterface<RedoDropCase> {};

TEST_P(RedoDrop, SavedStateInTheDroppedRedoIsGone)
{
    const RedoDropCase& c = GetParam();
    Fill("");
    TypeSteps(c.nSaveAfter, 's');
    Save();
    TypeSteps(c.nStepsAfterSave, 'a');
    for (int i = 0; i < c.nUndos; ++i)
        Undo1();
    // A new change discards the records that could still be redone. A saved position among them
    // can never be reached again and becomes -1, which no position equals, so the walk below must
    // find the text modified throughout.
    Insert(0, 0, "new");
    EXPECT_EQ(m_buf.SavedPosition(), c.nSavedAfterChange);
    // Walk the whole history: the text counts as unmodified only at the saved position.
    while (m_buf.HasUndo()) {
        Undo1();
        EXPECT_EQ(m_buf.IsModified(), m_buf.UndoPosition() != c.nSavedAfterChange) << m_buf.UndoPosition();
    }
    while (m_buf.HasRedo()) {
        Redo1();
        EXPECT_EQ(m_buf.IsModified(), m_buf.UndoPosition() != c.nSavedAfterChange) << m_buf.UndoPosition();
    }
}

INSTANTIATE_TEST_SUITE_P(Undo, RedoDrop, testing::ValuesIn(kRedoDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The record limit --------------------------------------------------------------------------

TEST_F(Undo, HistoryBelowTheLimitKeepsEverything)
{
    Fill("");
    TypeSteps(1023, 'a');
    // This is record 1024, which still fits. The next test shows that one more record causes a
    // drop.
    Insert(0, 1023, "z");
    EXPECT_EQ(m_buf.UndoRecordCount(), 1024);
    EXPECT_EQ(m_buf.GetUndoRecord(0).text, "a");
    EXPECT_EQ(m_buf.GetUndoRecord(1023).text, "z");
}

TEST_F(Undo, AtTheLimitTheOldestGroupIsDropped)
{
    Fill("");
    m_buf.OpenUndoGroup(false);
    for (const char* text : {"1", "2", "3"})
        Insert(0, m_buf.LineLength(0), text);
    m_buf.CloseUndoGroup(nullptr);
    TypeSteps(1021, 'a');
    ASSERT_EQ(m_buf.UndoRecordCount(), 1024);

    // There are 1024 records, the oldest three in one group. Room is made by dropping that whole
    // group and not a single record, which leaves 1021 and, with the new one, 1022.
    Insert(0, m_buf.LineLength(0), "z");

    EXPECT_EQ(m_buf.UndoRecordCount(), 1022);
    EXPECT_EQ(m_buf.UndoPosition(), 1022);
    EXPECT_TRUE(m_buf.GetUndoRecord(0).StartsGroup());
    EXPECT_EQ(m_buf.GetUndoRecord(0).text, "a");
    EXPECT_EQ(m_buf.GetUndoRecord(1021).text, "z");
    while (m_buf.HasUndo())
        Undo1();
    EXPECT_EQ(BufferText(m_buf), "123") << "the dropped group can no longer be undone";
    // The loaded text was the state before the dropped group, so the history can no longer lead
    // back to it even with nothing left to undo.
    EXPECT_TRUE(m_buf.IsModified());
}

// A step of more records than the limit (Replace All of thousands of hits) is never cut: it is
// undone whole, also after the step right after it, and it goes whole once two newer steps are
// there.
TEST_F(Undo, AGroupLargerThanTheLimitStaysWholeUntilTwoStepsFollow)
{
    Fill("x");
    m_buf.OpenUndoGroup(false);
    for (int i = 0; i < 5000; ++i)
        Insert(0, m_buf.LineLength(0), "g");
    m_buf.CloseUndoGroup(nullptr);
    ASSERT_EQ(m_buf.UndoRecordCount(), 5000);
    ASSERT_EQ(m_buf.CheckInvariants(), "");
    const std::string strAll = "x" + std::string(5000, 'g');

    // The history is far over the limit, but a drop would take the step just before the newest, so
    // all 5000 records stay.
    Insert(0, 0, "a");
    EXPECT_EQ(m_buf.UndoRecordCount(), 5001) << "the step before the newest one stays";
    Undo1();
    Undo1();
    EXPECT_EQ(BufferText(m_buf), "x") << "one step took all 5,000 records back";
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_FALSE(m_buf.IsModified());
    Redo1();
    EXPECT_EQ(BufferText(m_buf), strAll);
    Redo1();
    EXPECT_EQ(BufferText(m_buf), "a" + strAll);

    // The large group now has two newer steps, "a" and "b". It goes with all its records, and the
    // saved position 0, which lay before it, is lost as well.
    Insert(0, 0, "b");
    EXPECT_EQ(m_buf.UndoRecordCount(), 2) << "two newer steps: the large one goes whole";
    EXPECT_TRUE(m_buf.GetUndoRecord(0).StartsGroup());
    EXPECT_EQ(m_buf.GetUndoRecord(0).text, "a");
    EXPECT_EQ(m_buf.SavedPosition(), -1);
    ASSERT_EQ(m_buf.CheckInvariants(), "");
    Undo1();
    Undo1();
    EXPECT_FALSE(m_buf.HasUndo());
    EXPECT_EQ(BufferText(m_buf), strAll);
    EXPECT_TRUE(m_buf.IsModified());
}

// Older steps make room for a large step while it is recorded, one whole group at a time.
TEST_F(Undo, ALargeGroupPushesOutTheOlderStepsAsItGrows)
{
    Fill("");
    TypeSteps(1000, 'a');
    m_buf.OpenUndoGroup(false);
    for (int i = 0; i < 1500; ++i) {
        Insert(0, m_buf.LineLength(0), "g");
        // Checked after each record, because older groups are dropped while this one is still open
        // and the positions must stay consistent in between.
        ASSERT_EQ(m_buf.CheckInvariants(), "") << "record " << i;
    }
    m_buf.CloseUndoGroup(nullptr);
    // The first 24 records fit beside the 1000 older steps. After that each new record pushes out
    // one old step until a single one remains, and from then on the history grows past the limit.
    EXPECT_EQ(m_buf.UndoRecordCount(), 1500 + 1) << "only the newest of the older steps is kept";
    Undo1();
    EXPECT_EQ(BufferText(m_buf), std::string(1000, 'a'));
    Undo1();
    EXPECT_EQ(BufferText(m_buf), std::string(999, 'a'));
    EXPECT_FALSE(m_buf.HasUndo());
}

struct LimitSaveCase {
    const char* name;
    int nSaveAfter;  // single-record steps made before the save; 1024 are made in all
    // Dropping one record lowers a saved position by one, so 500 becomes 499. A save after the
    // first step becomes 0 and is still reachable as the base of the history; position 0 has
    // nowhere to move and becomes -1.
    int nSavedAfterDrop;
};

void PrintTo(const LimitSaveCase& c, std::ostream* os) { *os << c.name; }

const LimitSaveCase kLimitSaveCases[] = {
    {"saved_state_dropped", 0, -1},
    {"saved_right_after_dropped_group", 1, 0},
    {"saved_in_the_middle", 500, 499},
    {"saved_at_the_top", 1024, 1023},
};

class LimitSave : public Undo, public testing::WithParamInterface<LimitSaveCase> {};

TEST_P(LimitSave, SavedPositionMovesWithTheDrop)
{
    const LimitSaveCase& c = GetParam();
    Fill("");
    TypeSteps(c.nSaveAfter, 's');
    // Without a save the filled text itself is the saved state, at position 0.
    if (c.nSaveAfter > 0)
        Save();
    TypeSteps(1024 - c.nSaveAfter, 'a');
    // Record 1025 drops the oldest single-record group, so the count stays at 1024.
    Insert(0, m_buf.LineLength(0), "z");
    ASSERT_EQ(m_buf.UndoRecordCount(), 1024);
    EXPECT_EQ(m_buf.SavedPosition(), c.nSavedAfterDrop);

    int nUnmodified = 0;
    while (m_buf.HasUndo()) {
        Undo1();
        EXPECT_EQ(m_buf.IsModified(), m_buf.UndoPosition() != c.nSavedAfterDrop) << m_buf.UndoPosition();
        nUnmodified += m_buf.IsModified() ? 0 : 1;
    }
    while (m_buf.HasRedo()) {
        Redo1();
        EXPECT_EQ(m_buf.IsModified(), m_buf.UndoPosition() != c.nSavedAfterDrop) << m_buf.UndoPosition();
    }
    // The walk down passes each position below the top, which includes the highest expected value,
    // 1023. The buffer must be unmodified at exactly one of them, or at none if the saved state
    // was dropped.
    EXPECT_EQ(nUnmodified, c.nSavedAfterDrop == -1 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Undo, LimitSave, testing::ValuesIn(kLimitSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Thousands of records past the limit, so that the oldest groups are dropped again and again:
// the history still holds the newest whole groups in order, and the saved position, the labels,
// undo, redo and dropping the redo steps all agree with what was recorded.
TEST_F(Undo, ManyGroupsDroppedAtTheLimitLeaveTheNewestGroupsIntact)
{
    struct Kind {
        int nAction;
        const char* label;
    };
    const Kind kKinds[] = {{ACTION_PASTE, "Paste"}, {ACTION_INDENT, "Indent"}, {ACTION_REPLACE, "Replace"}};
    // Group sizes repeat as 1, 2, 3 and 4, so 1500 groups make 375 times 10, that is 3750 records.
    // At most 1024 of them should remain, so at least 2726 are dropped.
    const int kGroups = 1500;  // of 1 to 4 records each
    const int kGroupsAfterSave = 100;
    Fill("");
    std::vector<std::string> texts;  // every record's text, oldest first
    std::vector<bool> starts;        // whether that record began a group
    int nSavedAt = -1;               // records made before the save
    for (int g = 0; g < kGroups; ++g) {
        // Saving before group 1400 means 3500 records have been made by then. Going back 100
        // groups from the end must later arrive exactly there.
        if (g == kGroups - kGroupsAfterSave) {
            Save();
            nSavedAt = int(texts.size());
        }
        m_buf.OpenUndoGroup(false);
        for (int r = 0; r <= g % 4; ++r) {
            // The text of each record is its own running number, so a record that is lost,
            // repeated or out of order is noticed when the texts are compared.
            texts.push_back(std::to_string(texts.size()) + ",");
            starts.push_back(r == 0);
            // The action repeats every three groups and the size every four, so each action occurs
            // with each size.
            Insert(0, m_buf.LineLength(0), texts.back(), kKinds[g % 3].nAction);
        }
        m_buf.CloseUndoGroup(nullptr);
        ASSERT_EQ(m_buf.CheckInvariants(), "") << "group " << g;
    }
    // Joins the texts of records nFrom up to but not including nTo, which is the line as it stood
    // after nTo records when nFrom is 0.
    const auto joined = [&](int nFrom, int nTo) {
        std::string text;
        for (int i = nFrom; i < nTo; ++i)
            text += texts[size_t(i)];
        return text;
    };

    const int nCount = m_buf.UndoRecordCount();
    // Record i of the buffer corresponds to entry nDropped + i of the two lists. The comparisons
    // and the saved position below rely on this shift.
    const int nDropped = int(texts.size()) - nCount;
    ASSERT_GT(nDropped, 2 * 1024) << "the limit was passed more than twice over";
    // Making room for one record by dropping a group of four leaves 1024 + 1 - 4, or 1021, the
    // lowest count expected.
    EXPECT_GE(nCount, 1024 - 3) << "one group of at most 4 records goes at a time";
    ASSERT_TRUE(starts[size_t(nDropped)]) << "the oldest kept group was cut";
    for (int i = 0; i < nCount; ++i) {
        ASSERT_EQ(m_buf.GetUndoRecord(i).text, texts[size_t(nDropped + i)]) << "record " << i;
        ASSERT_EQ(m_buf.GetUndoRecord(i).StartsGroup(), starts[size_t(nDropped + i)]) << "record " << i;
    }
    EXPECT_EQ(m_buf.SavedPosition(), nSavedAt - nDropped);
    EXPECT_EQ(UndoLabel(), kKinds[(kGroups - 1) % 3].label);

    for (int g = 0; g < kGroupsAfterSave; ++g)
        Undo1();
    EXPECT_EQ(m_buf.UndoPosition(), m_buf.SavedPosition());
    EXPECT_FALSE(m_buf.IsModified()) << "back at the saved text";
    // After going back 100 groups, the next step to redo is group 1400, so the label must come
    // from its action.
    EXPECT_EQ(RedoLabel(), kKinds[(kGroups - kGroupsAfterSave) % 3].label);
    while (m_buf.HasUndo())
        Undo1();
    EXPECT_EQ(BufferText(m_buf), joined(0, nDropped)) << "undo stops where the dropped groups end";
    EXPECT_TRUE(m_buf.IsModified());
    while (m_buf.HasRedo())
        Redo1();
    EXPECT_EQ(BufferText(m_buf), joined(0, int(texts.size())));

    for (int g = 0; g < kGroupsAfterSave; ++g)
        Undo1();
    const int nSavedPos = m_buf.SavedPosition();
    // The position equals the saved one here, so the new record lands at index nSavedPos and the
    // redo steps behind it are discarded. The saved state lies before them and keeps its position.
    Insert(0, m_buf.LineLength(0), "new");
    EXPECT_FALSE(m_buf.HasRedo());
    EXPECT_EQ(m_buf.UndoRecordCount(), nSavedPos + 1);
    EXPECT_EQ(m_buf.GetUndoRecord(nSavedPos).text, "new");
    EXPECT_EQ(m_buf.SavedPosition(), nSavedPos) << "the saved text was before the dropped redo steps";
    Undo1();
    EXPECT_FALSE(m_buf.IsModified());
    EXPECT_EQ(BufferText(m_buf), joined(0, nSavedAt));
}

// ---- The after-edit hook -----------------------------------------------------------------------

TEST_F(Undo, ClosingAGroupRunsTheSourceViewsHookWithTheLastRecord)
{
    std::vector<std::string> log;
    // Both views write into one log, which shows the order of the calls across views and which of
    // them receives the hook.
    CRecordingView a("A", &log), b("B", &log);
    m_buf.DetachView(&m_view);
    m_buf.AttachView(&a);
    m_buf.AttachView(&b);
    Fill("ld a,b\nret");
    log.clear();

    m_buf.OpenUndoGroup(false);
    Delete(0, 3, 1, 0, ACTION_DELETE_SELECTION, &b);
    // The s suffix keeps the zero byte in the text; a plain literal converted to a string_view
    // would end before it.
    Insert(0, 3, "0\0x"s, ACTION_PASTE, &b);
    // Two edits announced to two views make four entries.
    EXPECT_EQ(log.size(), 4u) << "no hook while the group is open";
    m_buf.CloseUndoGroup(&b);
    // The hook receives the action and text of the last record, the paste, whereas the label of
    // the same group would come from its first record, the deletion.
    EXPECT_EQ(log.back(), "afteredit to=B action=1 text=0\\0x");

    log.clear();
    Delete(0, 0, 0, 2, ACTION_BACKSPACE, &a);
    // An edit outside a group runs the hook at once, after both views have been told of the
    // change.
    EXPECT_EQ(log, (Lines{
                       "changed to=A src=A hints=0x0101 line=0 ctx=delete(0,0)-(2,0)",
                       "changed to=B src=A hints=0x0101 line=0 ctx=delete(0,0)-(2,0)",
                       "afteredit to=A action=5 text=ld",
                   }));

    log.clear();
    Insert(0, 0, "x", ACTION_TYPING, nullptr);
    EXPECT_EQ(log.size(), 2u) << "an edit without a source view runs no hook";

    // The views are locals of this test, so they have to leave the buffer before they are
    // destroyed; TearDown would be too late.
    m_buf.DetachView(&a);
    m_buf.DetachView(&b);
}

TEST_F(Undo, HookGetsDeletedTextJoinedWithCrLf)
{
    Fill("ab\ncd");
    // The deleted range crosses one line break, which the hook receives as CR LF between "b" and
    // "c".
    Delete(0, 1, 1, 1, ACTION_DELETE, &m_view);
    EXPECT_EQ(m_view.TakeLog().back(), "afteredit action=9 text=b\\r\\nc");
    Insert(0, 1, "\r\n", ACTION_TYPING, &m_view);
    EXPECT_EQ(m_view.TakeLog().back(), "afteredit action=4 text=\\r\\n");
}

TEST_F(Undo, ClosingAnEmptyGroupOnAnEmptyHistoryRunsNoHook)
{
    Fill("abc");
    // No record exists that the hook could report, so closing the group must stay silent although
    // a source view is given.
    m_buf.OpenUndoGroup(false);
    m_buf.CloseUndoGroup(&m_view);
    EXPECT_EQ(m_view.TakeLog(), Lines{});
}

TEST_F(Undo, InsertionFromTheHookIsAStepOfItsOwnAndRunsNoHook)
{
    Fill("  ld a,b");
    int nHookCalls = 0;
    // Acts as an auto-indent that edits the buffer from within the hook. The condition singles out
    // the typed line break, and the counter shows that the nested insertion does not call the hook
    // again.
    m_view.m_onAfterEdit = [&](int nAction, std::string_view text) {
        ++nHookCalls;
        if (nAction == ACTION_TYPING && text == "\r\n") {
            int nEndLine, nEndChar;
            EXPECT_TRUE(m_buf.InsertString(&m_view, 1, 0, "  ", nEndLine, nEndChar, ACTION_AUTO_INDENT));
        }
    };
    Insert(0, 8, "\r\n", ACTION_TYPING, &m_view);

    EXPECT_EQ(nHookCalls, 1);
    EXPECT_EQ(m_view.TakeLog(), (Lines{
                                    "changed src=v hints=0x0003 line=0 ctx=insert(8,0)-(0,1)",
                                    "afteredit action=4 text=\\r\\n",
                                    "changed src=v hints=0x0101 line=1 ctx=insert(0,1)-(2,1)",
                                }));
    ASSERT_EQ(BufferText(m_buf), "  ld a,b\n  ");
    ASSERT_EQ(m_buf.UndoRecordCount(), 2);
    // The nested insertion does not join the line break that caused it. The first undo therefore
    // removes the indent alone and the second joins the lines again.
    EXPECT_TRUE(m_buf.GetUndoRecord(1).StartsGroup());
    EXPECT_EQ(UndoLabel(), "Auto Indent");

    EXPECT_EQ(WithCaret(m_buf, Undo1()), "  ld a,b\n|");
    EXPECT_EQ(WithCaret(m_buf, Undo1()), "  ld a,b|");

    // The group is closed again once the hook returns: the next edit opens one of its own.
    m_view.m_onAfterEdit = nullptr;
    Insert(0, 0, ";", ACTION_TYPING, &m_view);
    EXPECT_EQ(m_view.TakeLog().back(), "afteredit action=4 text=;");
    // Both earlier records had been undone, so the new edit discards them and leaves one group.
    EXPECT_EQ(GroupCount(), 1);
}

// ---- Exact restoration -------------------------------------------------------------------------

struct ExactCase {
    const char* name;
    std::string file;
    EolStyle style;
    // The range is given as line then character, in the numbering of the loaded text. Its end is
    // also where the caret must stand after undo.
    int nStartLine, nStartChar, nEndLine, nEndChar;
    Lines deleted;  // the lines after the deletion
    // The deleted lines joined with CR LF whatever the style of the file, with any CR or LF inside
    // a line kept as it is.
    std::string recordText;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

// Here a CR, or a CR LF, may be part of a line and not a break. In "cr_lf_inside_mac_line" the
// record text holds three CR LF pairs, but the middle one belongs to the line "b\r\nc". Splitting
// that text at each pair would restore four lines where three were loaded, so the text alone is
// not enough to restore the lines.
const ExactCase kExactCases[] = {
    {"cr_inside_unix_line", "a\rb\nc", EOL_UNIX, 0, 0, 1, 1, {""}, "a\rb\r\nc"},
    {"cr_at_end_of_unix_line", "x\na\r\nb", EOL_UNIX, 1, 0, 2, 1, {"x", ""}, "a\r\r\nb"},
    {"cr_at_start_of_unix_line", "\rq\nz", EOL_UNIX, 0, 0, 1, 0, {"z"}, "\rq\r\n"},
    {"several_crs", "x\ny\r\r\n\r", EOL_UNIX, 1, 0, 2, 1, {"x", ""}, "y\r\r\r\n\r"},
    {"cr_lf_inside_mac_line", "a\n\rb\r\nc\n\rd", EOL_MAC, 0, 1, 2, 1, {"a"}, "\r\nb\r\nc\r\nd"},
    {"lone_cr_inside_dos_line", "a\rb\r\nc", EOL_DOS, 0, 0, 1, 1, {""}, "a\rb\r\nc"},
    {"within_one_line", "ld\ra,b\nret", EOL_UNIX, 0, 1, 0, 4, {"l,b", "ret"}, "d\ra"},
    {"zero_bytes", "a\0\rb\n\0c"s, EOL_UNIX, 0, 1, 1, 1, {"ac"}, "\0\rb\r\n\0"s},
};

class ExactUndo : public Undo, public testing::WithParamInterface<ExactCase> {};

TEST_P(ExactUndo, DeletedTextComesBackByteForByte)
{
    const ExactCase& c = GetParam();
    const std::string path = m_dir / "in.kas";
    ASSERT_TRUE(WriteFileBytes(path, c.file));
    // Loading a real file lets the buffer determine the line-break style, on which it depends
    // whether a CR is text or part of a break.
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    ASSERT_EQ(m_buf.GetEolStyle(), c.style);
    const Lines loaded = BufferLines(m_buf);

    Delete(c.nStartLine, c.nStartChar, c.nEndLine, c.nEndChar, ACTION_CUT, &m_view);
    ASSERT_EQ(BufferLines(m_buf), c.deleted);
    EXPECT_EQ(EscapeBytes(m_buf.GetUndoRecord(0).text), EscapeBytes(c.recordText));
    EXPECT_EQ(m_view.TakeLog().back(), "afteredit action=3 text=" + EscapeBytes(c.recordText));

    // The second round undoes a deletion made by redo and not by the original call, so redo must
    // also keep what exact restoration needs.
    for (int nRound = 0; nRound < 2; ++nRound) {
        const CPoint pt = Undo1();
        EXPECT_EQ(BufferLines(m_buf), loaded) << "round " << nRound;
        EXPECT_EQ(FormatPoint(pt), FormatPoint({c.nEndChar, c.nEndLine}));
        EXPECT_EQ(m_buf.CheckInvariants(), "");
        Redo1();
        EXPECT_EQ(BufferLines(m_buf), c.deleted) << "round " << nRound;
    }
    // The loop ends with the deletion applied, so one more undo is needed before saving. The
    // written file must then equal the original bytes, breaks included.
    Undo1();
    ASSERT_TRUE(m_buf.SaveFile(path.c_str()));
    EXPECT_EQ(EscapeBytes(ReadFileBytes(path)), EscapeBytes(c.file));
}

INSTANTIATE_TEST_SUITE_P(Undo, ExactUndo, testing::ValuesIn(kExactCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Undo, ExactRestorationKeepsTheLineCountInTheNotification)
{
    // Undo re-inserts "a\rb" + break + "c" as two lines, so views must be told of one new line.
    const std::string path = m_dir / "cr.kas";
    ASSERT_TRUE(WriteFileBytes(path, "a\rb\nc"));
    ASSERT_TRUE(m_buf.LoadFile(path.c_str()));
    Delete(0, 0, 1, 1);
    // Discards the entries from the loading and the deletion, so that the log below holds the undo
    // alone.
    m_view.TakeLog();
    m_view.m_positions = {{0, 0}};
    const CPoint pt = Undo1();
    EXPECT_EQ(m_view.TakeLog(), Lines{"changed src=0 hints=0x0003 line=0 ctx=insert(0,0)-(1,1)"});
    EXPECT_EQ(FormatPoint(pt), "(1,1)");
}

TEST_F(Undo, ZeroBytesSurviveUndoAndRedoOfInsertion)
{
    Fill("xy");
    Insert(0, 1, "a\0b\r\n\0"s, ACTION_PASTE, &m_view);
    // The break in the inserted text splits "xy" behind its first character: the first line gets
    // "a", a zero byte and "b", and the second begins with a zero byte before "y".
    const Lines inserted = {"xa\0b"s, "\0y"s};
    ASSERT_EQ(BufferLines(m_buf), inserted);
    EXPECT_EQ(m_view.TakeLog().back(), "afteredit action=1 text=a\\0b\\r\\n\\0");
    EXPECT_EQ(m_buf.GetUndoRecord(0).text, "a\0b\r\n\0"s);
    Undo1();
    EXPECT_EQ(BufferLines(m_buf), Lines{"xy"});
    Redo1();
    EXPECT_EQ(BufferLines(m_buf), inserted);
}

}  // namespace
