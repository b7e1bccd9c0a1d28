// The assembler run: the command from the settings, the child process in the file's folder with
// its time limit, its output in the dock, the messages with their margin marks, and the jumps.
#include "app/Assembler.h"

#include "z80/AssemblerCommand.h"
#include "app/AssemblerDock.h"
#include "app/AssemblerProcess.h"
#include "app/ChildFrame.h"
#include "app/FileName.h"
#include "app/MainFrame.h"
#include "app/MainFrameHost.h"
#include "app/SampleDoc.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "res/Resource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QStatusBar>

#include <algorithm>
#include <sys/stat.h>

namespace {

// The arguments of each assembler Debian has. z80asm reports every error it finds and takes
// "--" before the file; pasmo stops at the first and has no "--", but the "./" a name that
// begins with "-" gets keeps it from reading the name as an option.
constexpr const char* kZ80asmCommand = "z80asm -o %o -- %f";
constexpr const char* kPasmoCommand = "pasmo %f %o";

// The program's file: a name with a folder in it is taken from strFolder, where the program
// starts, a bare name from the PATH; empty when there is none (or it is a folder). The name's
// bytes are kept, whatever they are.
std::string ProgramFile(const std::string& strProgram, const std::string& strFolder = std::string())
{
    if (strProgram.find('/') != std::string::npos) {
        const std::string strPath = strProgram.front() == '/' ? strProgram : strFolder + "/" + strProgram;
        struct stat st {};
        return ::stat(strPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) ? strPath : std::string();
    }
    const QString found =
        QStandardPaths::findExecutable(QFile::decodeName(QByteArray::fromStdString(strProgram)));
    return found.isEmpty() ? std::string() : QFile::encodeName(found).toStdString();
}

// What the pane keeps of a run's output: a program gone wild (a binary given as source, a
// loop that prints) must not fill the memory or keep the window busy adding rows.
constexpr qsizetype kLongestOutputLine = 4096;
constexpr size_t kMostOutputLines = 20000;

QString CountText(int n, const char* pszOne, const char* pszMany)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? pszOne : pszMany);
}

}  // namespace

const CommandEntry<CAssembler> CAssembler::kCommandMap[] = {
    {CMD_ASSEMBLE, CMD_ASSEMBLE, &CAssembler::OnAssemble, &CAssembler::OnUpdateAssemble},
    {CMD_NEXT_ERROR, CMD_PREV_ERROR, &CAssembler::OnNextError, &CAssembler::OnUpdateErrorCommand},
};

CAssembler::CAssembler(CMainFrame* pFrame, CMainFrameHost* pHost) : m_pFrame(pFrame), m_pHost(pHost)
{
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        Stop(QStringLiteral("Assemble stopped: %1 ran out of time (limit %2 s)").arg(m_program).arg(m_nTimeLimit));
    });
}

CAssembler::~CAssembler()
{
    if (m_pProcess) {
        disconnect(m_pProcess, nullptr, this, nullptr);
        // Kills the whole run and waits for its first process.
        delete m_pProcess;
    }
}

std::string CAssembler::DefaultCommand()
{
    return !ProgramFile("z80asm").empty() ? kZ80asmCommand : kPasmoCommand;
}

bool CAssembler::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CAssembler>(this, kCommandMap, nID, pCmdUI);
}

void CAssembler::OnUpdateAssemble(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pFrame->GetActiveDocument() != nullptr);
}

void CAssembler::OnUpdateErrorCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_messages.empty());
}

void CAssembler::OnAssemble(unsigned /*nID*/)
{
    if (m_pProcess) {
        if (AfxMessageBox("The assembler is still running. Stop it?", MB_YESNO | MB_ICONQUESTION) == IDYES)
            Stop(QStringLiteral("Assemble stopped"));
        return;
    }
    CSampleDoc* pDoc = m_pFrame->GetActiveDocument();
    if (!pDoc)
        return;
    // Save As for a document without a name; cancelling it (or a failed save) ends the run here.
    if ((pDoc->IsModified() || pDoc->GetPathName().empty()) && !pDoc->DoFileSave())
        return;
    if (pDoc->GetPathName().empty())
        return;
    Start(pDoc);
}

void CAssembler::Start(CSampleDoc* pDoc)
{
    CProfile& profile = AfxGetProfile();
    std::string strCommand = profile.GetProfileString(kToolsSection, kAssemblerEntry, "");
    if (strCommand.empty()) {
        strCommand = DefaultCommand();
        profile.WriteProfileString(kToolsSection, kAssemblerEntry, strCommand);
    }
    m_nTimeLimit = profile.GetProfileIntInRange(kToolsSection, kAssembleTimeLimitEntry, kDefaultAssembleTimeLimit, 1,
                                                kLongestAssembleTimeLimit);

    const std::string& strPath = pDoc->GetPathName();
    m_strRunFile = strPath;
    m_strFolder = FolderOfFileName(strPath);
    const std::string strName = LastPartOfFileName(strPath);
    const std::optional<std::vector<std::string>> words = SplitCommandWords(strCommand);
    if (!words || words->empty()) {
        ShowStatus(QStringLiteral("Cannot start the assembler: the setting Tools/Assembler is not a command"));
        emit finished();
        return;
    }
    const std::vector<std::string> args = ExpandCommandWords(*words, strName, OutputFileFor(strName));
    m_program = QFile::decodeName(QByteArray::fromStdString(args.front()));

    ClearMarks();
    m_messages.clear();
    m_reader = CAsmMessageReader();
    m_pending.clear();
    m_bSkippingLine = false;
    m_nLinesShown = 0;
    m_nLinesNotShown = 0;
    m_nCurrent = -1;
    if (!m_pDock) {
        m_pDock = new CAssemblerDock(m_pFrame);
        connect(m_pDock, &CAssemblerDock::messageActivated, this, &CAssembler::GoToMessage);
    }
    // Every run shows its output, also after the user closed the pane.
    m_pDock->ShowUnderWindows();
    m_pDock->Clear();

    const std::string strProgramFile = ProgramFile(args.front(), m_strFolder);
    if (strProgramFile.empty()) {
        ShowStatus(QStringLiteral("Cannot start %1: no such program").arg(m_program));
        emit finished();
        return;
    }

    // The arguments go as the bytes they are: a file name need not be UTF-8.
    auto* pProcess = new CAssemblerProcess(this);
    connect(pProcess, &CAssemblerProcess::readyRead, this, [this] { ReadOutput(false); });
    connect(pProcess, &CAssemblerProcess::finished, this, &CAssembler::OnFinished);
    m_stopReason.clear();
    ShowStatus(QStringLiteral("Assembling %1...").arg(FileNameForDisplay(strName)));
    if (QString reason; !pProcess->Start(strProgramFile, args, m_strFolder, reason)) {
        delete pProcess;
        ShowStatus(QStringLiteral("Cannot start %1: %2").arg(m_program, reason));
        emit finished();
        return;
    }
    m_pProcess = pProcess;
    m_pRunDoc = pDoc;
    m_timeLimit.start(m_nTimeLimit * 1000);
}

void CAssembler::Stop(const QString& reason)
{
    if (!m_pProcess)
        return;
    m_stopReason = reason;
    m_timeLimit.stop();
    m_pProcess->Kill();
}

void CAssembler::OnDocumentClosing(CSampleDoc* pDoc)
{
    if (m_pProcess && pDoc == m_pRunDoc)
        Stop(QStringLiteral("Assemble stopped: its document was closed"));
}

void CAssembler::ReadOutput(bool bFlushAll)
{
    if (m_pProcess)
        m_pending += m_pProcess->ReadAll();
    // Only whole lines go to the pane while it runs; the rest waits for its end. A line longer
    // than the pane shows is cut, and the rest of it up to its end is dropped as it comes.
    QStringList rows;
    qsizetype nFrom = 0;
    while (nFrom < m_pending.size()) {
        const qsizetype nNewline = m_pending.indexOf('\n', nFrom);
        if (m_bSkippingLine) {
            if (nNewline < 0) {
                nFrom = m_pending.size();
                break;
            }
            m_bSkippingLine = false;
            nFrom = nNewline + 1;
            continue;
        }
        const qsizetype nLength = (nNewline < 0 ? m_pending.size() : nNewline) - nFrom;
        if (nNewline < 0 && nLength <= kLongestOutputLine && !bFlushAll)
            break;
        std::string_view line(m_pending.constData() + nFrom, size_t(std::min(nLength, kLongestOutputLine)));
        if (nLength <= kLongestOutputLine && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        AddOutputLine(line, rows);
        if (nNewline < 0) {
            m_bSkippingLine = !bFlushAll;
            nFrom = m_pending.size();
        } else {
            nFrom = nNewline + 1;
        }
    }
    m_pending.remove(0, nFrom);
    m_pDock->AppendLines(rows);
}

void CAssembler::AddOutputLine(std::string_view line, QStringList& rows)
{
    m_reader.ReadLine(line);
    if (m_nLinesShown >= (long long)kMostOutputLines) {
        ++m_nLinesNotShown;
        return;
    }
    ++m_nLinesShown;
    rows << QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

void CAssembler::OnFinished()
{
    m_timeLimit.stop();
    ReadOutput(true);
    if (m_nLinesNotShown > 0)
        m_pDock->AppendLines({QStringLiteral("(%1 more lines not shown)").arg(m_nLinesNotShown)});
    const bool bFailed = m_pProcess->Crashed() || m_pProcess->ExitCode() != 0;
    const int nExitCode = m_pProcess->ExitCode();
    m_pProcess->deleteLater();
    m_pProcess = nullptr;
    m_pRunDoc = nullptr;

    m_messages = m_reader.TakeMessages();
    // A message past the pane's last row has no row to show in; its mark and F4 still reach it.
    for (size_t i = 0; i < m_messages.size(); ++i)
        if (m_messages[i].nOutputLine < m_nLinesShown)
            m_pDock->MarkMessage(m_messages[i].nOutputLine, int(i), m_messages[i].kind == AsmMessageKind::Warning);
    for (CSampleDoc* pDoc : OpenDocuments())
        MarkLines(pDoc);

    if (!m_stopReason.isEmpty()) {
        ShowStatus(m_stopReason);
    } else if (const AsmMessageCount count = CountMessages(m_messages); bFailed && count.nErrors == 0) {
        // A failed run that printed no error (a crash, a message of no known form) is no success.
        ShowStatus(QStringLiteral("Assembly failed: %1 %2; see the Assembler Output pane")
                       .arg(m_program, nExitCode != 0 ? QStringLiteral("exited with code %1").arg(nExitCode)
                                                      : QStringLiteral("crashed")));
    } else {
        // An error the assembler printed twice is marked once; its own count has both.
        QString errors = CountText(count.nErrors, "error", "errors");
        if (m_reader.RepeatedErrors() > 0)
            errors += QStringLiteral(" (%1 repeated)").arg(m_reader.RepeatedErrors());
        ShowStatus(QStringLiteral("Assembled: ") + errors + QStringLiteral(", ") +
                   CountText(count.nWarnings, "warning", "warnings"));
    }
    m_pFrame->ScheduleIdleUpdate();
    emit finished();
}

void CAssembler::ShowStatus(const QString& text)
{
    m_pFrame->statusBar()->showMessage(text);
    // The status bar's message area is narrow beside its panes in a small window; the pane's
    // title has room for the whole text.
    if (m_pDock)
        m_pDock->setWindowTitle(QStringLiteral("Assembler Output: ") + text);
}

std::string CAssembler::MessageFile(const AsmMessage& message) const
{
    if (message.strFile.empty())
        return m_strRunFile;
    if (message.strFile.front() == '/')
        return AbsoluteFileName(message.strFile);
    return AbsoluteFileName(m_strFolder + "/" + message.strFile);
}

std::vector<CSampleDoc*> CAssembler::OpenDocuments() const
{
    std::vector<CSampleDoc*> documents;
    for (QMdiSubWindow* pWindow : m_pFrame->MdiArea()->subWindowList()) {
        auto* pFrame = qobject_cast<CChildFrame*>(pWindow);
        CSampleDoc* pDoc = pFrame ? pFrame->GetDocument() : nullptr;
        if (pDoc && std::find(documents.begin(), documents.end(), pDoc) == documents.end())
            documents.push_back(pDoc);
    }
    return documents;
}

void CAssembler::MarkLines(CSampleDoc* pDoc)
{
    if (pDoc->GetPathName().empty())
        return;
    CDocBuffer& buffer = pDoc->Buffer();
    for (const AsmMessage& message : m_messages)
        if (message.nLine >= 1 && message.nLine <= buffer.LineCount() && MessageFile(message) == pDoc->GetPathName())
            buffer.ChangeLineFlag(message.nLine - 1, LINEFLAG_ERROR, true, false);
}

void CAssembler::ClearMarks()
{
    for (CSampleDoc* pDoc : OpenDocuments()) {
        CDocBuffer& buffer = pDoc->Buffer();
        for (int nLine = 0; nLine < buffer.LineCount(); ++nLine)
            if (buffer.LineFlags(nLine) & LINEFLAG_ERROR)
                buffer.ChangeLineFlag(nLine, LINEFLAG_ERROR, false, false);
    }
}

void CAssembler::OnNextError(unsigned nID)
{
    if (m_messages.empty())
        return;
    const int nCount = int(m_messages.size());
    // Both wrap around, as the marks' Next and Previous do.
    int nNext = 0;
    if (nID == CMD_NEXT_ERROR)
        nNext = m_nCurrent < 0 ? 0 : (m_nCurrent + 1) % nCount;
    else
        nNext = m_nCurrent < 0 ? nCount - 1 : (m_nCurrent + nCount - 1) % nCount;
    GoToMessage(nNext);
}

void CAssembler::GoToMessage(int nMessage)
{
    if (nMessage < 0 || nMessage >= int(m_messages.size()))
        return;
    m_nCurrent = nMessage;
    m_pDock->SelectMessage(nMessage);
    const AsmMessage& message = m_messages[size_t(nMessage)];
    const std::string strFile = MessageFile(message);
    const std::vector<CSampleDoc*> before = OpenDocuments();
    CSampleDoc* pDoc = m_pHost->OpenDocumentFile(strFile);
    if (!pDoc)
        return;
    // A file the jump opened gets the marks the others got when the run ended.
    if (std::find(before.begin(), before.end(), pDoc) == before.end())
        MarkLines(pDoc);
    CChildFrame* pFrame = m_pFrame->GetActiveFrame();
    if (!pFrame || pFrame->GetDocument() != pDoc)
        return;
    // A message of the file as a whole (line 0) opens it where it was.
    if (CPaneView* pView = pFrame->GetActiveView()) {
        if (message.nLine >= 1)
            pView->GoToLineTextStart(message.nLine - 1);
        pFrame->FocusActivePane();
    }
    m_pFrame->ScheduleIdleUpdate();
}
