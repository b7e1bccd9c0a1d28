// Long loads and saves in the running program: the progress window appears only once its
// threshold has passed, names the file and is modal over the main window; Cancel of a load opens
// nothing and forgets nothing, whichever way the load began; Cancel of a save leaves the file as
// it was and the document modified; a reload shows progress but cannot be stopped; a quit and a
// look at the files on disk wait for the end.
#include "tests/app/AppHarness.h"

#include "app/FileProgress.h"
#include "res/Resource.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// About 5 MB of assembler source: the buffer reports about every megabyte, so a load or save
// of it makes several reports.
const std::string& BigSource()
{
    static const std::string text = [] {
        const std::string line = "loop:\tld a,(ix+12)\t; next byte\r\n";
        std::string bytes;
        while (bytes.size() < (5u << 20))
            bytes += line;
        return bytes;
    }();
    return text;
}

// The progress timing for one test, on a clock the test moves: every report ends with a step
// of time, so when the window shows depends only on how many reports came before. Records what
// each report saw and can press Cancel on the window.
class CProgressScript {
public:
    explicit CProgressScript(std::chrono::milliseconds showAfter, std::chrono::milliseconds step = 100ms)
        : m_step(step)
    {
        CFileProgress::Timing timing;
        timing.showAfter = showAfter;
        timing.now = [this] { return m_tNow; };
        timing.onReport = [this](CFileProgress& progress) {
            QProgressDialog* pDialog = progress.Dialog();
            m_shown.push_back(pDialog && pDialog->isVisible());
            if (pDialog && m_label.isEmpty()) {
                m_label = pDialog->labelText();
                m_pParent = pDialog->parentWidget();
                m_modality = pDialog->windowModality();
                m_bHasCancelButton = pDialog->findChild<QPushButton*>() != nullptr;
            }
            if (pDialog && m_fnWhileShown)
                m_fnWhileShown(*pDialog);
            m_tNow += m_step;
        };
        CFileProgress::SetTiming(timing);
    }
    ~CProgressScript() { CFileProgress::SetTiming({}); }
    CProgressScript(const CProgressScript&) = delete;
    CProgressScript& operator=(const CProgressScript&) = delete;

    // Presses the window's Cancel button, as the user does, at the first report it shows at.
    void CancelWhenShown()
    {
        m_fnWhileShown = [this](QProgressDialog& dialog) {
            if (m_bPressed)
                return;
            m_bPressed = true;
            auto* pButton = dialog.findChild<QPushButton*>();
            ASSERT_NE(pButton, nullptr);
            QTest::mouseClick(pButton, Qt::LeftButton);
        };
    }

    // Whether the window showed at each report.
    std::vector<bool> m_shown;
    // What it showed the first time.
    QString m_label;
    QWidget* m_pParent = nullptr;
    Qt::WindowModality m_modality = Qt::NonModal;
    bool m_bHasCancelButton = false;
    std::function<void(QProgressDialog&)> m_fnWhileShown;

private:
    std::chrono::steady_clock::time_point m_tNow;
    std::chrono::milliseconds m_step;
    bool m_bPressed = false;
};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString StatusMessage(CMainFrame& frame)
{
    return frame.statusBar()->currentMessage();
}

// ---- When the window shows, and what it says ----------------------------------------------------

struct ThresholdCase {
    const char* name;
    std::chrono::milliseconds showAfter;
    // Reports come 100 ms apart on the test's clock, the first at 0 ms.
    std::vector<bool> shown;
};

const ThresholdCase kThresholdCases[] = {
    {"at_once", 0ms, {true, true, true, true}},
    {"after_300ms", 300ms, {false, false, false, true}},
    {"between_reports", 150ms, {false, false, true, true}},
    {"never_for_a_quick_load", 10s, {false, false, false, false}},
};

void PrintTo(const ThresholdCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressThresholdTest : public AppTest, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(ProgressThresholdTest, WindowShowsOnlyOnceTheThresholdHasPassed)
{
    const std::string path = m_h.MakeFile("big.kas", BigSource());
    ASSERT_TRUE(m_h.Start());
    CProgressScript script(GetParam().showAfter);
    ASSERT_NE(m_h.App().OpenDocumentFile(Q(path)), nullptr);
    ASSERT_GE(script.m_shown.size(), GetParam().shown.size());
    script.m_shown.resize(GetParam().shown.size());
    EXPECT_EQ(script.m_shown, GetParam().shown);
    // Whether or not it showed, it is gone once the file is open.
    m_h.Idle();
    EXPECT_EQ(m_h.Frame().findChild<QProgressDialog*>(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetTextBuffer()->LineCount(),
              int(std::count(BigSource().begin(), BigSource().end(), '\n')) + 1);
}

INSTANTIATE_TEST_SUITE_P(Threshold, ProgressThresholdTest, testing::ValuesIn(kThresholdCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, ProgressWindowNamesTheFileAndIsModalOverTheMainWindow)
{
    const std::string path = m_h.MakeFile("big.kas", BigSource());
    ASSERT_TRUE(m_h.Start({Q(path)}));
    m_h.Type("x");
    {
        CProgressScript script(0ms);
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
        EXPECT_EQ(script.m_label, QString::fromUtf8("Saving big.kas\u2026"));
        EXPECT_EQ(script.m_pParent, &m_h.Frame());
        EXPECT_EQ(script.m_modality, Qt::WindowModal);
        EXPECT_TRUE(script.m_bHasCancelButton);
    }
    m_h.ActiveFrame()->close();
    m_h.Idle();
    CProgressScript script(0ms);
    ASSERT_NE(m_h.App().OpenDocumentFile(Q(path)), nullptr);
    EXPECT_EQ(script.m_label, QString::fromUtf8("Opening big.kas\u2026"));
}

TEST_F(AppTest, EventsRunWhileTheWindowShows)
{
    const std::string path = m_h.MakeFile("big.kas", BigSource());
    ASSERT_TRUE(m_h.Start());
    CProgressScript script(0ms);
    // A paint request and a timer stand for what the main window needs while the file loads.
    bool bTimerRan = false;
    QTimer::singleShot(0, &m_h.Frame(), [&] { bTimerRan = true; });
    bool bRanDuringLoad = false;
    script.m_fnWhileShown = [&](QProgressDialog&) { bRanDuringLoad = bRanDuringLoad || bTimerRan; };
    ASSERT_NE(m_h.App().OpenDocumentFile(Q(path)), nullptr);
    EXPECT_TRUE(bRanDuringLoad);
}

// ---- Cancel of a load ------------------------------------------------------------------------------

struct CancelledLoadCase {
    const char* name;
    // Starts the program and begins the load of path the way the user does.
    std::function<void(CAppHarness& h, const std::string& path)> load;
    // What the recent-file list holds before (and so after) the load.
    bool bPathInRecentList;
    // Documents open besides: the command line opens only the file, the others start with Source1.
    size_t nOtherDocuments;
};

const CancelledLoadCase kCancelledLoadCases[] = {
    {"command_line",
     [](CAppHarness& h, const std::string& path) { ASSERT_TRUE(h.Start({Q(path)})); }, false, 0},
    {"file_open",
     [](CAppHarness& h, const std::string& path) {
         ASSERT_TRUE(h.Start());
         h.AnswerFileDialog(path);
         ASSERT_TRUE(h.Frame().ExecuteCommand(ID_FILE_OPEN));
     },
     false, 1},
    {"recent_file",
     [](CAppHarness& h, const std::string& path) {
         ASSERT_TRUE(h.Start());
         h.App().AddToRecentFileList(path);
         ASSERT_TRUE(h.Frame().ExecuteCommand(ID_FILE_MRU_FILE1));
     },
     true, 1},
    {"drop_on_window",
     [](CAppHarness& h, const std::string& path) {
         ASSERT_TRUE(h.Start());
         QMimeData data;
         data.setUrls({QUrl::fromLocalFile(Q(path))});
         const QPoint at = h.Frame().rect().center();
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&h.Frame(), &enter);
         QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&h.Frame(), &drop);
     },
     false, 1},
};

void PrintTo(const CancelledLoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CancelledLoadTest : public AppTest, public testing::WithParamInterface<CancelledLoadCase> {};

TEST_P(CancelledLoadTest, OpensNothingAndChangesNothing)
{
    const std::string path = m_h.MakeFile("big.kas", BigSource());
    CProgressScript script(0ms);
    script.CancelWhenShown();
    GetParam().load(m_h, path);
    m_h.Idle();

    EXPECT_TRUE(script.m_label.contains("big.kas"));
    EXPECT_EQ(m_h.App().GetDocuments().size(), GetParam().nOtherDocuments);
    for (const auto& pDoc : m_h.App().GetDocuments())
        EXPECT_NE(pDoc->GetPathName(), path);
    EXPECT_EQ(m_h.App().GetRecentFiles(), GetParam().bPathInRecentList ? std::vector<std::string>{path} : std::vector<std::string>{});
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    EXPECT_EQ(StatusMessage(m_h.Frame()), "Opening big.kas was cancelled.");
    EXPECT_TRUE(m_h.Frame().isVisible());
    EXPECT_EQ(m_h.Frame().findChild<QProgressDialog*>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Entry, CancelledLoadTest, testing::ValuesIn(kCancelledLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Cancel of a save ------------------------------------------------------------------------------

class CancelledSaveTest : public AppTest {
protected:
    // The big file open and changed by one typed character.
    void OpenAndChange()
    {
        m_path = m_h.MakeFile("big.kas", BigSource());
        ASSERT_TRUE(m_h.Start({Q(m_path)}));
        m_h.Type("x");
        ASSERT_TRUE(m_h.ActiveDocument()->IsModified());
    }
    void ExpectFileAsItWas()
    {
        EXPECT_TRUE(ReadFileBytes(m_path) == BigSource()) << "the file was changed";
        EXPECT_TRUE(m_h.Messages().Shown().empty());
        EXPECT_EQ(StatusMessage(m_h.Frame()), "Saving big.kas was cancelled.");
        EXPECT_EQ(m_h.Frame().findChild<QProgressDialog*>(), nullptr);
    }
    std::string m_path;
};

TEST_F(CancelledSaveTest, SaveLeavesTheFileAndTheDocumentModified)
{
    OpenAndChange();
    CProgressScript script(0ms);
    script.CancelWhenShown();
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    ExpectFileAsItWas();
    ASSERT_EQ(m_h.App().GetDocuments().size(), 1u);
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()).substr(0, 6), "xloop:");
}

TEST_F(CancelledSaveTest, SaveAsKeepsTheOldNameAndWritesNoNewFile)
{
    OpenAndChange();
    const std::string other = m_h.Dir() / "other.kas";
    m_h.AnswerFileDialog(other);
    CProgressScript script(0ms);
    script.CancelWhenShown();
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(StatusMessage(m_h.Frame()), "Saving other.kas was cancelled.");
    EXPECT_FALSE(QFileInfo::exists(Q(other)));
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), m_path);
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
}

TEST_F(CancelledSaveTest, SaveOnCloseKeepsTheDocumentOpen)
{
    OpenAndChange();
    m_h.Messages().Answer(IDYES);
    CProgressScript script(0ms);
    script.CancelWhenShown();
    m_h.ActiveFrame()->close();
    m_h.Idle();
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Save changes to big.kas?"}));
    m_h.Messages().Clear();
    ExpectFileAsItWas();
    ASSERT_EQ(m_h.Frames().size(), 1u);
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
}

// ---- A reload, and what waits for the end ------------------------------------------------------------

TEST_F(AppTest, ReloadShowsProgressThatCannotBeStopped)
{
    const std::string path = m_h.MakeFile("big.kas", "ret\n");
    ASSERT_TRUE(m_h.Start({Q(path)}));
    WriteFileBytes(path, BigSource());
    CProgressScript script(0ms);
    // Escape and the close button are what is left to try without a Cancel button.
    script.m_fnWhileShown = [](QProgressDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
    };
    ASSERT_TRUE(m_h.ActiveDocument()->ReloadFromDisk());
    EXPECT_FALSE(script.m_bHasCancelButton);
    EXPECT_EQ(script.m_label, QString::fromUtf8("Opening big.kas\u2026"));
    const int nShown = int(std::count(script.m_shown.begin(), script.m_shown.end(), true));
    EXPECT_EQ(nShown, int(script.m_shown.size())) << "the window went away before the reload ended";
    EXPECT_EQ(m_h.ActiveDocument()->GetTextBuffer()->LineText(0), "loop:\tld a,(ix+12)\t; next byte");
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified());
}

TEST_F(AppTest, QuitDuringALoadIsRefused)
{
    const std::string path = m_h.MakeFile("big.kas", BigSource());
    ASSERT_TRUE(m_h.Start());
    CProgressScript script(0ms);
    bool bCloseAccepted = true;
    script.m_fnWhileShown = [&](QProgressDialog&) {
        QCloseEvent close;
        QCoreApplication::sendEvent(&m_h.Frame(), &close);
        bCloseAccepted = close.isAccepted();
    };
    ASSERT_NE(m_h.App().OpenDocumentFile(Q(path)), nullptr);
    m_h.Idle();
    EXPECT_FALSE(bCloseAccepted);
    EXPECT_TRUE(m_h.Frame().isVisible());
    EXPECT_EQ(m_h.App().GetDocuments().size(), 2u);
}

TEST_F(AppTest, LookAtChangedFilesWaitsUntilTheLoadHasEnded)
{
    const std::string changed = m_h.MakeFile("changed.kas", "ret\n");
    const std::string big = m_h.MakeFile("big.kas", BigSource());
    ASSERT_TRUE(m_h.Start({Q(changed)}));
    WriteFileBytes(changed, "nop\nret\n");
    CProgressScript script(0ms);
    size_t nAskedDuringLoad = 0;
    script.m_fnWhileShown = [&](QProgressDialog&) {
        m_h.App().CheckFilesOnDisk();
        nAskedDuringLoad += m_h.Messages().Shown().size();
    };
    ASSERT_NE(m_h.App().OpenDocumentFile(Q(big)), nullptr);
    EXPECT_EQ(nAskedDuringLoad, 0u);
    m_h.Messages().Answer(IDYES);
    m_h.Idle();
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_NE(m_h.Messages().Shown()[0].text.find("changed.kas"), std::string::npos);
}

TEST_F(AppTest, LookAtFilesDuringASaveFindsNothingChangedAfterIt)
{
    const std::string path = m_h.MakeFile("big.kas", BigSource());
    ASSERT_TRUE(m_h.Start({Q(path)}));
    m_h.Type("x");
    CProgressScript script(0ms);
    script.m_fnWhileShown = [&](QProgressDialog&) { m_h.App().CheckFilesOnDisk(); };
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    m_h.Idle();
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << m_h.Messages().Texts().front();
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified());
}

}  // namespace
