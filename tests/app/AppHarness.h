// The application started as the program starts it, with its settings in a temporary file,
// every message box answered from a script and every file dialog answered by the test.
#pragma once

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/SampleApp.h"
#include "app/SampleDoc.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/SplitterWidget.h"
#include "platform/qt/ViewHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <deque>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Failures show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

struct ShownMessage {
    std::string text;
    unsigned nType;
};

// Records every message box and answers it: from the queued answers while there are any, then
// OK for a box that only informs and Cancel for one that asks, so that nothing is decided by
// accident.
class CMessageBoxScript {
public:
    CMessageBoxScript()
    {
        m_previous = AfxSetMessageBoxHandler([this](std::string_view text, unsigned nType) {
            m_shown.push_back({std::string(text), nType});
            if (!m_answers.empty()) {
                const int nAnswer = m_answers.front();
                m_answers.pop_front();
                return nAnswer;
            }
            return (nType & 0xF) == MB_OK ? IDOK : IDCANCEL;
        });
    }
    ~CMessageBoxScript() { AfxSetMessageBoxHandler(std::move(m_previous)); }
    CMessageBoxScript(const CMessageBoxScript&) = delete;
    CMessageBoxScript& operator=(const CMessageBoxScript&) = delete;

    void Answer(int nAnswer) { m_answers.push_back(nAnswer); }
    const std::vector<ShownMessage>& Shown() const { return m_shown; }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& message : m_shown)
            texts.push_back(message.text);
        return texts;
    }
    void Clear() { m_shown.clear(); }

private:
    MessageBoxHandler m_previous;
    std::deque<int> m_answers;
    std::vector<ShownMessage> m_shown;
};

struct FileDialogCall {
    FileDialogKind kind;
    QString suggested;
    QString folder;
};

class CAppHarness {
public:
    CAppHarness() { EXPECT_TRUE(m_dir.IsValid()); }
    ~CAppHarness() { Stop(); }
    CAppHarness(const CAppHarness&) = delete;
    CAppHarness& operator=(const CAppHarness&) = delete;

    // Starts the program with these arguments (file names as the system's bytes) and waits
    // until its window is shown and active.
    bool Start(const QStringList& arguments)
    {
        std::vector<std::string> names;
        for (const QString& argument : arguments)
            names.push_back(QFile::encodeName(argument).toStdString());
        return Start(names);
    }
    bool Start(const std::vector<std::string>& arguments = {})
    {
        auto pProfile = std::make_unique<QtProfile>(SettingsFile(), QSettings::IniFormat);
        m_pProfile = pProfile.get();
        m_pApp = std::make_unique<CSampleApp>(std::move(pProfile));
        m_pApp->SetFileDialog([this](const CSampleApp::FileDialogRequest& request) {
            m_dialogCalls.push_back({request.kind, request.suggested, request.folder});
            if (m_dialogAnswers.empty()) {
                ADD_FAILURE() << "a file dialog nobody expected";
                return QStringList();
            }
            QStringList answer = m_dialogAnswers.front();
            m_dialogAnswers.pop_front();
            return answer;
        });
        if (!m_pApp->InitInstance(arguments))
            return false;
        CMainFrame& frame = Frame();
        if (!QTest::qWaitForWindowExposed(&frame))
            return false;
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame))
            return false;
        Idle();
        return true;
    }

    // Ends the program as the destructor of the application does, without questions.
    void Stop()
    {
        m_pApp.reset();
        m_pProfile = nullptr;
        Idle();
    }

    CSampleApp& App() { return *m_pApp; }
    CMainFrame& Frame() { return *m_pApp->GetMainFrame(); }
    QtProfile& Profile() { return *m_pProfile; }
    CMessageBoxScript& Messages() { return m_messages; }
    const CTempDir& Dir() const { return m_dir; }
    std::string SettingsPath() const { return m_dir / "settings.ini"; }
    QString SettingsFile() const { return QString::fromStdString(SettingsPath()); }

    // The answers of the file dialogs to come: a path, or an empty string for Cancel; or
    // several paths chosen at once.
    void AnswerFileDialog(const std::string& path)
    {
        m_dialogAnswers.push_back(path.empty() ? QStringList() : QStringList{QString::fromStdString(path)});
    }
    void AnswerFileDialog(const std::vector<std::string>& paths)
    {
        QStringList answer;
        for (const std::string& path : paths)
            answer.append(QString::fromStdString(path));
        m_dialogAnswers.push_back(answer);
    }
    const std::vector<FileDialogCall>& FileDialogCalls() const { return m_dialogCalls; }

    // A file in the temporary folder with exactly these bytes; its path.
    std::string MakeFile(std::string_view name, std::string_view bytes) const
    {
        const std::string path = m_dir / name;
        EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
        return path;
    }

    // Drops the URLs on the main window as a file manager does: the drag enters, then drops.
    void DropUrls(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = Frame().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &drop);
        Idle();
    }

    // Lets the events that are waiting run, the update pass after them and deferred deletes.
    static void Idle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    CChildFrame* ActiveFrame() { return Frame().GetActiveFrame(); }
    CSampleDoc* ActiveDocument() { return Frame().GetActiveDocument(); }
    ViewHost* ActivePane()
    {
        CChildFrame* pFrame = ActiveFrame();
        return pFrame ? pFrame->GetActivePane() : nullptr;
    }
    CPaneView* ActiveView() { return Frame().GetActiveView(); }
    std::vector<CChildFrame*> Frames()
    {
        std::vector<CChildFrame*> frames;
        for (QMdiSubWindow* pWindow : Frame().MdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* pFrame = qobject_cast<CChildFrame*>(pWindow); pFrame && pFrame->GetDocument())
                frames.push_back(pFrame);
        return frames;
    }

    // Keys and typing as the user gives them, to the pane that has the focus.
    void Type(const char* pszText)
    {
        ASSERT_NE(ActivePane(), nullptr);
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : ActivePane(), pszText);
        Idle();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int nTimes = 1)
    {
        QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : &Frame();
        for (int i = 0; i < nTimes; ++i)
            QTest::keyClick(pTarget, key, modifiers);
        Idle();
    }

    // The text of a document's buffer, lines joined by LF.
    static std::string DocumentText(CSampleDoc* pDoc)
    {
        CVantorTextBuffer* pBuffer = pDoc->GetTextBuffer();
        std::string text;
        for (int i = 0; i < pBuffer->LineCount(); ++i)
            text += (i ? "\n" : "") + std::string(pBuffer->LineText(i));
        return text;
    }

    // What the panes of the status bar show, in order.
    std::vector<QString> PaneTexts()
    {
        std::vector<QString> texts;
        for (size_t i = 0; i < Frame().StatusPanes().size(); ++i)
            texts.push_back(Frame().StatusPaneLabel(int(i))->text());
        return texts;
    }

private:
    CTempDir m_dir;
    CMessageBoxScript m_messages;
    QtProfile* m_pProfile = nullptr;
    std::unique_ptr<CSampleApp> m_pApp;
    std::deque<QStringList> m_dialogAnswers;
    std::vector<FileDialogCall> m_dialogCalls;
};

// A fixture with a harness; most tests start the program themselves, with their arguments.
class AppTest : public testing::Test {
protected:
    CAppHarness m_h;
};
