// The update pass after input keeps only what is cheap to keep: after each step of a session
// the toolbar, the panes and the modified markers show what a full pass shows; the clipboard is
// asked once per change, not once per key; and typing repaints neither the status bar around
// its panes nor the window frames.
#include "tests/app/AppHarness.h"

#include "platform/qt/QtClipboard.h"
#include "res/Resource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QToolBar>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What the toolbar, the status panes and the titles show, as one comparable text.
std::string CommandStateSnapshot(CAppHarness& h)
{
    // Nothing here runs an update pass. The text records what the last pass left on screen, so two
    // snapshots taken around a forced pass can be compared.
    CMainFrame& frame = h.Frame();
    std::string out;
    // The toolbar is looked up by its object name and used at once, so the main window has to keep
    // a QToolBar named "toolBar".
    for (QAction* pAction : frame.findChild<QToolBar*>(QStringLiteral("toolBar"))->actions()) {
        if (pAction->isSeparator())
            continue;
        out += pAction->text().toStdString() + (pAction->isEnabled() ? " on" : " off") +
               (pAction->isChecked() ? " checked" : "") + "\n";
    }
    for (size_t i = 0; i < frame.StatusPanes().size(); ++i) {
        QLabel* pLabel = frame.StatusPaneLabel(int(i));
        out += "pane " + std::to_string(i) + " '" + pLabel->text().toStdString() + "'" +
               (pLabel->isEnabled() ? "" : " disabled") + "\n";
    }
    // Qt's windowTitle() returns the text with its [*] placeholder unreplaced, so the modified
    // flag is added separately; without it a stale marker would go unnoticed.
    out += "title '" + frame.windowTitle().toStdString() + "'" + (frame.isWindowModified() ? " modified" : "") + "\n";
    for (CChildFrame* pFrame : h.Frames())
        out += "frame '" + pFrame->windowTitle().toStdString() + "'" + (pFrame->isWindowModified() ? " modified" : "") +
               "\n";
    return out;
}

bool PasteEnabled(CAppHarness& h)
{
    // Reads the button as the last pass left it, so callers let the program go idle first.
    return h.Frame().ToolBarAction(ID_EDIT_PASTE)->isEnabled();
}

// One step of the session. The name goes into the trace of a failure. The snapshot is taken right
// after act returns, so act must leave the program idle; steps that go round Key and Type call
// Idle themselves.
struct SessionStep {
    const char* name;
    std::function<void(CAppHarness&)> act;
};

TEST_F(AppTest, AfterEveryStepTheToolbarAndPanesShowWhatAFullPassShows)
{
    const std::string first = m_h.MakeFile("first.kas", "start:\n\tld a,1\n\tret\n");
    const std::string second = m_h.MakeFile("second.kas", "other:\n\tnop\n");
    ASSERT_TRUE(m_h.Start({first}));
    // The clipboard outlives a single test, so text left from before would make Paste start out
    // enabled.
    QGuiApplication::clipboard()->clear();
    m_h.Idle();
    // Kept from here because the active document changes when the second file opens;
    // back_to_the_first finds the window by this pointer.
    CSampleDoc* pFirst = m_h.ActiveDocument();
    // The inner lambda captures the key by value, as it runs long after this call has returned.
    const auto ctrl = [](Qt::Key key) { return [key](CAppHarness& h) { h.Key(key, Qt::ControlModifier); }; };
    // The steps build on each other, so their order matters: the two undos take back the paste and
    // then the typed x, redo makes the document modified again, and save makes it clean by another
    // way than undo.
    const SessionStep kSteps[] = {
        {"type", [](CAppHarness& h) { h.Type("x"); }},
        {"move_down", [](CAppHarness& h) { h.Key(Qt::Key_Down); }},
        {"select_left", [](CAppHarness& h) { h.Key(Qt::Key_Left, Qt::ShiftModifier, 3); }},
        {"copy", ctrl(Qt::Key_C)},
        {"outside_program_clears_the_clipboard", [](CAppHarness& h) {
             QGuiApplication::clipboard()->clear();
             h.Idle();
         }},
        {"outside_program_puts_text", [](CAppHarness& h) {
             QGuiApplication::clipboard()->setText(QStringLiteral("nop"));
             h.Idle();
         }},
        {"paste", ctrl(Qt::Key_V)},
        {"undo", ctrl(Qt::Key_Z)},
        {"undo_to_the_clean_state", ctrl(Qt::Key_Z)},
        {"redo", ctrl(Qt::Key_Y)},
        {"toggle_bookmark", [](CAppHarness& h) { h.Key(Qt::Key_F2, Qt::ControlModifier); }},
        {"read_only_on", [](CAppHarness& h) { h.Frame().ExecuteCommand(CMD_READ_ONLY); h.Idle(); }},
        {"read_only_off", [](CAppHarness& h) { h.Frame().ExecuteCommand(CMD_READ_ONLY); h.Idle(); }},
        {"save", ctrl(Qt::Key_S)},
        {"open_a_second_document", [&](CAppHarness& h) {
             h.App().OpenDocumentFile(second);
             h.Idle();
         }},
        {"type_in_the_second", [](CAppHarness& h) { h.Type("y"); }},
        {"back_to_the_first", [&](CAppHarness& h) {
             for (CChildFrame* pFrame : h.Frames())
                 if (pFrame->GetDocument() == pFirst)
                     h.Frame().ActivateFrame(pFrame);
             h.Idle();
         }},
        {"close_the_first", ctrl(Qt::Key_W)},
    };
    for (const SessionStep& step : kSteps) {
        SCOPED_TRACE(step.name);
        step.act(m_h);
        // Taken before the forced pass below. In the other order a full pass would be compared
        // with itself and a stale item could not fail the test.
        const std::string shown = CommandStateSnapshot(m_h);
        m_h.Frame().UpdateCommandUI();
        EXPECT_EQ(shown, CommandStateSnapshot(m_h));
        // Paste follows the clipboard itself (asked here past every kept state).
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        // mimeData() may return null, which counts as no text. The expectation is the clipboard
        // alone, in the read_only_on step too, where "nop" is still on the clipboard.
        EXPECT_EQ(PasteEnabled(m_h), pData && pData->hasText());
    }
}

TEST_F(AppTest, TypingAsksTheClipboardNothingAndPasteFollowsAnOutsideChange)
{
    const std::string path = m_h.MakeFile("keys.kas", "\tnop\n");
    ASSERT_TRUE(m_h.Start({path}));
    QGuiApplication::clipboard()->clear();
    // The first key lets the program notice the cleared clipboard before counting starts, so that
    // query is not charged to the 50 keys.
    m_h.Type("a");
    EXPECT_FALSE(PasteEnabled(m_h));
    // The counter is static and already holds earlier queries, so the test compares with this
    // value and not with zero.
    const uint64_t nQueries = QtClipboard::TextQueries();
    for (int i = 0; i < 50; ++i)
        m_h.Type("b");
    EXPECT_EQ(QtClipboard::TextQueries(), nQueries) << "50 keys asked the desktop's clipboard";

    // Another program's text turns Paste on without any input in between, and its clearing off.
    QGuiApplication::clipboard()->setText(QStringLiteral("ld b,2"));
    // Idle without a key: the change has to be noticed from the clipboard itself, since no input
    // triggers a pass.
    m_h.Idle();
    EXPECT_TRUE(PasteEnabled(m_h));
    QGuiApplication::clipboard()->clear();
    m_h.Idle();
    EXPECT_FALSE(PasteEnabled(m_h));
}

// Counts the events of a kind that reach each watched widget.
class CEventCounter : public QObject {
public:
    void Watch(QObject* pObject) { pObject->installEventFilter(this); }
    int Count(QObject* pObject, QEvent::Type type) const
    {
        // Looked up with find, as operator[] would insert an entry and cannot be used in a const
        // method. An event that never came counts as 0.
        auto it = m_counts.find({pObject, type});
        return it == m_counts.end() ? 0 : it->second;
    }
    void Clear() { m_counts.clear(); }

protected:
    // Qt calls this before the watched object handles the event. Returning false passes the event
    // on, so painting and layout go on as they would without the counter.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        ++m_counts[{pWatched, pEvent->type()}];
        return false;
    }

private:
    // The object pointers serve as keys only and are not followed.
    std::map<std::pair<QObject*, QEvent::Type>, int> m_counts;
};

TEST_F(AppTest, TypingOnALineRepaintsThePositionPaneAloneAndNoFrame)
{
    const std::string path = m_h.MakeFile("line.kas", "\tld a,1\n\tret\n");
    ASSERT_TRUE(m_h.Start({path}));
    m_h.Key(Qt::Key_End);
    // The first change turns the clean document into a modified one, which alters the markers. It
    // is typed before the counter is installed, so only later keys are counted.
    m_h.Type("x");
    CMainFrame& frame = m_h.Frame();
    CEventCounter counter;
    counter.Watch(frame.statusBar());
    counter.Watch(&frame);
    for (size_t i = 0; i < frame.StatusPanes().size(); ++i)
        counter.Watch(frame.StatusPaneLabel(int(i)));
    CChildFrame* pFrame = m_h.ActiveFrame();
    counter.Watch(pFrame);

    // The caret stays on one line and the document stays modified, so the column is what changes
    // from key to key.
    for (int i = 0; i < 20; ++i)
        m_h.Type("y");

    // More than 0 and not exactly 20, because Qt may merge several update requests into one paint.
    EXPECT_GT(counter.Count(frame.StatusPaneLabel(1), QEvent::Paint), 0) << "the position pane shows each column";
    for (size_t i = 0; i < frame.StatusPanes().size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(counter.Count(frame.StatusPaneLabel(int(i)), QEvent::Paint), 0) << "pane " << i;
        }
    }
    EXPECT_EQ(counter.Count(frame.statusBar(), QEvent::Paint), 0);
    // A label whose text changes can ask its parent for a new layout, so the column must be shown
    // without the status bar being laid out again.
    EXPECT_EQ(counter.Count(frame.statusBar(), QEvent::LayoutRequest), 0);
    for (QObject* pWindow : {static_cast<QObject*>(&frame), static_cast<QObject*>(pFrame)}) {
        // The x typed before had already set the flag, so another key has nothing to change in the
        // marker or the title.
        EXPECT_EQ(counter.Count(pWindow, QEvent::ModifiedChange), 0);
        EXPECT_EQ(counter.Count(pWindow, QEvent::WindowTitleChange), 0);
    }
    EXPECT_EQ(counter.Count(pFrame, QEvent::Paint), 0) << "the window frame around the text";

    // The marker still follows the flag: saved, both lose it.
    EXPECT_TRUE(frame.isWindowModified());
    EXPECT_TRUE(pFrame->isWindowModified());
    m_h.Key(Qt::Key_S, Qt::ControlModifier);
    // The lines below mean something only if the save worked, so a failure stops the test here.
    ASSERT_FALSE(m_h.ActiveDocument()->IsModified());
    EXPECT_FALSE(frame.isWindowModified());
    EXPECT_FALSE(pFrame->isWindowModified());
}

}  // namespace
