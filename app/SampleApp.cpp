// The application: start-up, the documents and their windows, the recent-file list, the file
// dialogs, Print Setup and the About box.
#include "app/SampleApp.h"

#include "app/AboutBox.h"
#include "app/Assembler.h"
#include "app/ChildFrame.h"
#include "app/FileName.h"
#include "app/FileProgress.h"
#include "app/MainFrame.h"
#include "app/PrintJob.h"
#include "app/SampleDoc.h"
#include "app/Session.h"
#include "editor/dialogs/FindDlg.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "platform/Profile.h"
#include "platform/qt/QtProfile.h"
#include "res/Resource.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QSessionManager>
#include <QPrinter>
#include <QStatusBar>

#include <algorithm>
#include <cerrno>

namespace {

constexpr const char* kRecentFileSection = "Recent File List";
// Our own section: the folder a file dialog last chose a file in.
constexpr const char* kFileDialogSection = "File Dialogs";
constexpr const char* kLastFolderEntry = "LastFolder";

std::string RecentFileEntry(int nIndex)
{
    return "File" + std::to_string(nIndex + 1);
}

}  // namespace

const CommandEntry<CSampleApp> CSampleApp::kCommandMap[] = {
    {ID_APP_ABOUT, ID_APP_ABOUT, &CSampleApp::OnAppAbout, nullptr},
    {ID_FILE_NEW, ID_FILE_NEW, &CSampleApp::OnFileNew, nullptr},
    {ID_FILE_OPEN, ID_FILE_OPEN, &CSampleApp::OnFileOpen, nullptr},
    {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, &CSampleApp::OnFilePrintSetup, nullptr},
    {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + kRecentFileCount - 1, &CSampleApp::OnOpenRecentFile, nullptr},
};

CSampleApp::CSampleApp() : CSampleApp(nullptr)
{
}

CSampleApp::CSampleApp(std::unique_ptr<CProfile> pProfile) : m_pProfile(std::move(pProfile))
{
}

CSampleApp::~CSampleApp()
{
    m_pWatcher.reset();
    CloseAllDocuments();
    m_pMainFrame.reset();
    SetPrinterProvider(nullptr);
    m_pPrinter.reset();
    AfxSetProfile(nullptr);
}

bool CSampleApp::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CSampleApp>(this, kCommandMap, nID, pCmdUI);
}

bool CSampleApp::InitInstance(const std::vector<std::string>& arguments)
{
    if (!m_pProfile)
        m_pProfile = std::make_unique<QtProfile>();
    AfxSetProfile(m_pProfile.get());
    LoadRecentFileList();
    // The views' Find and the edit views' Replace command open their dialogs, which sit in a
    // layer above them.
    InstallFindDialog();
    InstallReplaceDialog();
    // Print, Print Preview and Print Setup share one printer and its options for the run.
    SetPrinterProvider([this]() -> QPrinter& { return Printer(); });

    m_pMainFrame = std::make_unique<CMainFrame>(this, this);
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        return false;
    }
    // Files other programs change: looked at when the program comes back to the front, and
    // when the watcher reports a change (but not after a No until the next return to the front).
    m_pWatcher = std::make_unique<QFileSystemWatcher>();
    QObject::connect(m_pWatcher.get(), &QFileSystemWatcher::fileChanged, m_pWatcher.get(),
                     [this](const QString& path) { OnWatchedFileChanged(path); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, m_pMainFrame.get(),
                     [this](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive)
                             return;
                         for (const auto& pDoc : m_documents)
                             pDoc->AskAboutDiskChangesAgain();
                         CheckFilesOnDisk();
                     });
    // Shown first, so that a message about a file that cannot be opened has the window
    // behind it.
    m_pMainFrame->show();

    // The session is written when the program ends: by its window closing (which writes it
    // itself, before the documents close), by the end of the desktop's session, or by a signal.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_pMainFrame.get(), [this] {
        if (!m_bSessionWritten)
            WriteCurrentSession();
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_pMainFrame.get(),
                     [this](QSessionManager&) { WriteCurrentSession(); });

    if (arguments.empty()) {
        if (!RestoreLastSession())
            OpenNewDocument();
    } else {
        // Every file is tried and every failure reported; the program ends only when none of
        // them could be opened, as there is then nothing of what was asked for to show.
        // A load the user cancelled is no failure: the window stays, with nothing in it.
        bool bAnyOpened = false;
        for (const std::string& argument : arguments)
            bAnyOpened = OpenDocumentFile(argument) != nullptr || m_bOpenCancelled || bAnyOpened;
        if (!bAnyOpened) {
            m_pMainFrame.reset();
            return false;
        }
    }
    m_pMainFrame->UpdateCommandUI();
    return true;
}

int CSampleApp::Run()
{
    return QApplication::exec();
}

void CSampleApp::QuitOnSignal()
{
    if (m_pMainFrame)
        m_pMainFrame->Assembler()->Stop(QStringLiteral("Assemble stopped: the program is quitting"));
    if (CFileProgress::IsBusy() && m_pMainFrame) {
        CFileProgress::WhenIdle(m_pMainFrame.get(), [this] { QuitOnSignal(); });
        return;
    }
    if (m_pMainFrame)
        m_pMainFrame->SaveWindowPlacement();
    // Every event loop returns, a question's too (as Cancel); the documents close, unsaved,
    // once the main loop has.
    QCoreApplication::exit(0);
}

// ---- Documents ---------------------------------------------------------------------------------

CSampleDoc* CSampleApp::OpenNewDocument()
{
    auto pDoc = std::make_unique<CSampleDoc>(this);
    if (!pDoc->OnNewDocument())
        return nullptr;
    pDoc->SetTitle(GetDocString(DocString::DocName) + std::to_string(++m_nUntitledCount));
    CSampleDoc* p = pDoc.get();
    m_documents.push_back(std::move(pDoc));
    m_pMainFrame->CreateChildFrame(p);
    return p;
}

CSampleDoc* CSampleApp::OpenDocumentFile(const QString& path)
{
    return OpenDocumentFile(FileNameFromQt(path));
}

CSampleDoc* CSampleApp::OpenDocumentFile(const std::string& strName)
{
    m_bOpenCancelled = false;
    const std::string strPath = AbsoluteFileName(strName);
    if (CSampleDoc* pOpen = FindOpenDocument(strPath)) {
        if (!pOpen->GetFrames().empty())
            m_pMainFrame->ActivateFrame(ChildFrameOf(pOpen->GetFrames().front()));
        return pOpen;
    }

    auto pDoc = std::make_unique<CSampleDoc>(this);
    errno = 0;
    if (!pDoc->OnOpenDocument(strPath)) {
        if (pDoc->FileTaskCancelled()) {
            m_bOpenCancelled = true;
            ShowStatusMessage(CFileProgress::CancelledText(FileTask::Open, strPath));
            return nullptr;
        }
        if (!pDoc->OpenFailureReported())
            pDoc->ReportOpenFailure(strPath, errno != 0 ? errno : EIO);
        return nullptr;
    }
    pDoc->SetPathName(strPath);
    // The bookmarks it had when it was last closed.
    const std::optional<FileMarks> marks = LoadFileMarks(AfxGetProfile(), strPath);
    if (marks)
        ApplyMarksToBuffer(*pDoc->GetTextBuffer(), *marks);
    CSampleDoc* p = pDoc.get();
    m_documents.push_back(std::move(pDoc));
    CChildFrame* pFrame = m_pMainFrame->CreateChildFrame(p);
    if (marks && pFrame && pFrame->GetActiveView())
        pFrame->GetActiveView()->NoteMarksInBuffer();
    RewatchFile(strPath);
    return p;
}

CSampleDoc* CSampleApp::FindOpenDocument(const std::string& strAbsolutePath) const
{
    for (const auto& pDoc : m_documents)
        if (pDoc->GetPathName() == strAbsolutePath)
            return pDoc.get();
    return nullptr;
}

CLabelIndex* CSampleApp::OpenLabelIndexOf(const std::string& strPath)
{
    CSampleDoc* pDoc = FindOpenDocument(AbsoluteFileName(strPath));
    return pDoc ? pDoc->GetLabelIndex() : nullptr;
}

bool CSampleApp::SaveAllModified()
{
    // A copy: a document saved under a new name stays, but the list must not move under us.
    std::vector<CSampleDoc*> documents;
    for (const auto& pDoc : m_documents)
        documents.push_back(pDoc.get());
    for (CSampleDoc* pDoc : documents)
        if (!pDoc->SaveModified())
            return false;
    return true;
}

void CSampleApp::CloseAllDocuments()
{
    std::vector<QPointer<CChildFrame>> frames;
    for (const auto& pDoc : m_documents)
        for (CDocumentWindow* pWindow : pDoc->GetFrames())
            frames.emplace_back(ChildFrameOf(pWindow));
    // Deleting a window detaches it; its document goes with its last window.
    for (const QPointer<CChildFrame>& pFrame : frames)
        delete pFrame.data();
    // A document without a window (none is made so, but nothing may be left behind).
    while (!m_documents.empty())
        CloseDocument(m_documents.back().get());
}

bool CSampleApp::SaveAndCloseAll()
{
    if (!SaveAllModified())
        return false;
    // After the questions: a new document saved under a name now has a place in the session.
    WriteCurrentSession();
    m_bSessionWritten = true;
    CloseAllDocuments();
    return true;
}

void CSampleApp::CloseDocument(CSampleDoc* pDoc)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [pDoc](const auto& p) { return p.get() == pDoc; });
    if (it == m_documents.end())
        return;
    std::unique_ptr<CSampleDoc> pClosing = std::move(*it);
    m_documents.erase(it);
    // Its bookmarks stay in the settings until the file is opened again.
    if (!pClosing->GetPathName().empty())
        StoreFileMarks(AfxGetProfile(), pClosing->GetPathName(), MarksOfBuffer(*pClosing->GetTextBuffer()));
    pClosing->DeleteContents();
    UnwatchUnusedFiles();
}

// ---- The session -------------------------------------------------------------------------------

void CSampleApp::WriteCurrentSession()
{
    if (m_pMainFrame)
        WriteSession(AfxGetProfile(), CaptureSession(*m_pMainFrame));
}

bool CSampleApp::RestoreLastSession()
{
    CProfile& profile = AfxGetProfile();
    if (!IsSessionRestoreOn(profile))
        return false;
    const SessionState session = ReadSession(profile);
    if (session.windows.empty())
        return false;
    // The files reopened keep the recent-file list as it was.
    const std::vector<std::string> recentFiles = m_recentFiles;
    const int nOpened = RestoreSession(*this, session);
    if (m_recentFiles != recentFiles) {
        m_recentFiles = recentFiles;
        SaveRecentFileList();
        m_pMainFrame->RefreshRecentFileMenus();
    }
    return nOpened > 0;
}

// ---- Files changed by other programs -----------------------------------------------------------

void CSampleApp::CheckFilesOnDisk(CSampleDoc* pOnly)
{
    // A load or save lets events run while its progress shows; its questions and reloads wait
    // until it has ended, and then every document is looked at.
    if (CFileProgress::IsBusy()) {
        if (!m_bCheckWhenIdle && m_pMainFrame) {
            m_bCheckWhenIdle = true;
            CFileProgress::WhenIdle(m_pMainFrame.get(), [this] {
                m_bCheckWhenIdle = false;
                CheckFilesOnDisk();
            });
        }
        return;
    }
    // A question's event loop may bring another reason to look; it is looked at afterwards.
    if (m_bCheckingFiles) {
        m_bCheckAgain = true;
        return;
    }
    m_bCheckingFiles = true;
    do {
        m_bCheckAgain = false;
        std::vector<CSampleDoc*> documents;
        for (const auto& pDoc : m_documents)
            if (!pOnly || pDoc.get() == pOnly)
                documents.push_back(pDoc.get());
        for (CSampleDoc* pDoc : documents) {
            // A question's event loop may have closed it.
            if (std::none_of(m_documents.begin(), m_documents.end(), [pDoc](const auto& p) { return p.get() == pDoc; }))
                continue;
            pDoc->CheckFileOnDisk();
            if (!pDoc->GetPathName().empty())
                RewatchFile(pDoc->GetPathName());
        }
        pOnly = nullptr;
    } while (m_bCheckAgain);
    m_bCheckingFiles = false;
    if (m_pMainFrame)
        m_pMainFrame->ScheduleIdleUpdate();
}

void CSampleApp::OnWatchedFileChanged(const QString& path)
{
    CSampleDoc* pDoc = FindOpenDocument(FileNameFromQt(path));
    if (!pDoc) {
        // A file a document has left by Save As.
        m_pWatcher->removePath(path);
        return;
    }
    RewatchFile(pDoc->GetPathName());
    CheckFilesOnDisk(pDoc);
}

void CSampleApp::RewatchFile(const std::string& strPath)
{
    if (!m_pWatcher)
        return;
    const QString path = FileNameForDisplay(strPath);
    if (FileNameFromQt(path) != strPath)
        return;
    // Removed and added, so that the watch is on the file the path names now.
    if (m_pWatcher->files().contains(path))
        m_pWatcher->removePath(path);
    if (QFileInfo::exists(path))
        m_pWatcher->addPath(path);
}

void CSampleApp::UnwatchUnusedFiles()
{
    if (!m_pWatcher)
        return;
    for (const QString& path : m_pWatcher->files())
        if (!FindOpenDocument(FileNameFromQt(path)))
            m_pWatcher->removePath(path);
}

void CSampleApp::OnDocumentFileWritten(const std::string& strPath)
{
    // Saved under a new name, the old file is no longer this document's.
    UnwatchUnusedFiles();
    RewatchFile(strPath);
}

QWidget* CSampleApp::ProgressParent()
{
    return m_pMainFrame.get();
}

void CSampleApp::ShowStatusMessage(const QString& text)
{
    if (m_pMainFrame)
        m_pMainFrame->statusBar()->showMessage(text);
}

QStringList CSampleApp::WatchedFiles() const
{
    return m_pWatcher ? m_pWatcher->files() : QStringList();
}

// ---- Recent files ------------------------------------------------------------------------------

void CSampleApp::LoadRecentFileList()
{
    m_recentFiles.clear();
    CProfile& profile = AfxGetProfile();
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string strPath = profile.GetProfileString(kRecentFileSection, RecentFileEntry(i), "");
        if (!strPath.empty())
            m_recentFiles.push_back(strPath);
    }
}

void CSampleApp::SaveRecentFileList()
{
    CProfile& profile = AfxGetProfile();
    for (int i = 0; i < kRecentFileCount; ++i)
        profile.WriteProfileString(kRecentFileSection, RecentFileEntry(i),
                                   size_t(i) < m_recentFiles.size() ? m_recentFiles[size_t(i)] : std::string());
}

void CSampleApp::AddToRecentFileList(const std::string& strPath)
{
    std::erase(m_recentFiles, strPath);
    m_recentFiles.insert(m_recentFiles.begin(), strPath);
    if (m_recentFiles.size() > size_t(kRecentFileCount))
        m_recentFiles.resize(size_t(kRecentFileCount));
    SaveRecentFileList();
    if (m_pMainFrame)
        m_pMainFrame->RefreshRecentFileMenus();
}

void CSampleApp::RemoveFromRecentFileList(int nIndex)
{
    if (nIndex < 0 || size_t(nIndex) >= m_recentFiles.size())
        return;
    m_recentFiles.erase(m_recentFiles.begin() + nIndex);
    SaveRecentFileList();
    if (m_pMainFrame)
        m_pMainFrame->RefreshRecentFileMenus();
}

// ---- File dialogs and the document type's strings -------------------------------------------

std::string CSampleApp::GetDocString(DocString field) const
{
    const std::string_view strings = ResString(IDR_KXASMTYPE);
    size_t nStart = 0;
    for (int i = 0; i < int(field); ++i) {
        const size_t nBreak = strings.find('\n', nStart);
        if (nBreak == std::string_view::npos)
            return std::string();
        nStart = nBreak + 1;
    }
    const size_t nEnd = strings.find('\n', nStart);
    return std::string(strings.substr(nStart, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nStart));
}

QStringList CSampleApp::FileDialogFilters() const
{
    // Z80 sources come under many extensions; the document type's own filter follows.
    return {QStringLiteral("Z80 Sources (*.asm *.z80 *.a80 *.s *.inc *.mac *.kas)"),
            QString::fromStdString(GetDocString(DocString::FilterName)), QStringLiteral("All Files (*)")};
}

QString CSampleApp::SaveFilterFor(const QString& suffix) const
{
    const QStringList filters = FileDialogFilters();
    const QString pattern = QStringLiteral("*.") + suffix;
    QString best = filters.back();
    qsizetype nBestPatterns = 0;
    for (const QString& filter : filters) {
        // "Name (*.a *.b)": the patterns between the parentheses.
        const qsizetype nOpen = filter.lastIndexOf(QLatin1Char('('));
        if (nOpen < 0 || !filter.endsWith(QLatin1Char(')')))
            continue;
        const QStringList patterns =
            filter.mid(nOpen + 1, filter.size() - nOpen - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool bHolds = std::any_of(patterns.begin(), patterns.end(), [&](const QString& item) {
            return item.compare(pattern, Qt::CaseInsensitive) == 0;
        });
        if (bHolds && (nBestPatterns == 0 || patterns.size() < nBestPatterns)) {
            best = filter;
            nBestPatterns = patterns.size();
        }
    }
    return best;
}

QString CSampleApp::DefaultSuffix() const
{
    QString suffix = QString::fromStdString(GetDocString(DocString::FilterExt));
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

QString CSampleApp::PromptForFileName(FileDialogKind kind, const QString& suggested)
{
    const QStringList files = PromptForFileNames({kind, suggested, QString()});
    return files.isEmpty() ? QString() : files.front();
}

QStringList CSampleApp::PromptForFileNames(const FileDialogRequest& request)
{
    QStringList files;
    if (m_fileDialog) {
        files = m_fileDialog(request);
    } else {
        const bool bSave = request.kind == FileDialogKind::SaveAs;
        QFileDialog dialog(m_pMainFrame.get(), bSave ? QStringLiteral("Save As") : QStringLiteral("Open"));
        dialog.setNameFilters(FileDialogFilters());
        dialog.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFiles);
        // A name typed without an extension gets the file's own (".kas" for a new one), under
        // the most specific filter that lists it. The filter goes first: in save mode Qt gives
        // the name in the dialog the new filter's extension whenever the filter changes.
        QString suffix = bSave ? QFileInfo(request.suggested).suffix() : QString();
        if (suffix.isEmpty())
            suffix = DefaultSuffix();
        dialog.setDefaultSuffix(suffix);
        if (bSave)
            dialog.selectNameFilter(SaveFilterFor(suffix));
        if (!request.folder.isEmpty())
            dialog.setDirectory(request.folder);
        if (!request.suggested.isEmpty())
            dialog.selectFile(request.suggested);
        if (dialog.exec() == QDialog::Accepted)
            files = dialog.selectedFiles();
    }
    if (!files.isEmpty())
        RememberDialogFolder(files.front());
    return files;
}

QString CSampleApp::OpenDialogFolder() const
{
    if (const CSampleDoc* pDoc = m_pMainFrame ? m_pMainFrame->GetActiveDocument() : nullptr;
        pDoc && !pDoc->GetPathName().empty()) {
        const std::string strFolder = FolderOfFileName(pDoc->GetPathName());
        if (IsFolder(strFolder))
            return FileNameForDisplay(strFolder);
    }
    // A folder named by hand, or one that has gone since, is no place to start.
    const std::string strLast = AfxGetProfile().GetProfileString(kFileDialogSection, kLastFolderEntry, "");
    if (IsFolder(strLast))
        return FileNameForDisplay(strLast);
    return QDir::homePath();
}

void CSampleApp::RememberDialogFolder(const QString& chosenFile)
{
    const std::string strFolder = FolderOfFileName(AbsoluteFileName(FileNameFromQt(chosenFile)));
    AfxGetProfile().WriteProfileString(kFileDialogSection, kLastFolderEntry, strFolder);
}

// ---- Commands ----------------------------------------------------------------------------------

void CSampleApp::OnAppAbout(unsigned /*nID*/)
{
    CAboutBox box(m_pMainFrame.get());
    box.exec();
}

void CSampleApp::OnFileNew(unsigned /*nID*/)
{
    OpenNewDocument();
}

void CSampleApp::OnFileOpen(unsigned /*nID*/)
{
    // Each chosen file in a window of its own; one that cannot be opened is reported and the
    // others still open.
    for (const QString& path : PromptForFileNames({FileDialogKind::Open, QString(), OpenDialogFolder()}))
        OpenDocumentFile(path);
}

QPrinter& CSampleApp::Printer()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

void CSampleApp::OnFilePrintSetup(unsigned /*nID*/)
{
    QPrintDialog dialog(&Printer(), m_pMainFrame.get());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The dialog only chooses the printer; a button named "Print" would promise a print.
    if (auto* pButtons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* pOk = pButtons->button(QDialogButtonBox::Ok))
            pOk->setText(QStringLiteral("OK"));
    dialog.exec();
}

void CSampleApp::OnOpenRecentFile(unsigned nID)
{
    const int nIndex = int(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || size_t(nIndex) >= m_recentFiles.size())
        return;
    // A file that can no longer be opened leaves the list, as it was reported; one whose load
    // the user cancelled stays.
    if (!OpenDocumentFile(m_recentFiles[size_t(nIndex)]) && !m_bOpenCancelled)
        RemoveFromRecentFileList(nIndex);
}
