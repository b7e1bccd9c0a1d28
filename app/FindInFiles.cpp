// Find in Files: runs CFileSearch on a worker thread; the GUI thread copies the open documents'
// texts first, and receives each file's hits and the end through queued calls.
#include "app/FindInFiles.h"

#include "app/ChildFrame.h"
#include "app/FindInFilesDlg.h"
#include "app/MainFrame.h"
#include "app/MainFrameHost.h"
#include "app/SampleDoc.h"
#include "app/SearchResultsDock.h"
#include "editor/buffer/BufferFileIo.h"
#include "platform/MessageBox.h"
#include "platform/Utf8.h"
#include "res/Resource.h"

#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <filesystem>

// What the worker and the GUI thread share: the cancel flag outlives either side's pointer.
struct CFindInFiles::Run {
    // The GUI thread sets it while the worker's search reads it, hence atomic. It goes from false
    // to true once and is not reset: each search gets a Run of its own, so a stop meant for an old
    // search cannot reach a new one.
    std::atomic<bool> bCancel = false;
};

namespace {

// A line's bytes as the pane shows them: UTF-8 where they are, else one byte one character.
QString LineText(std::string_view bytes)
{
    // Latin-1 gives one character for each byte, so "caf\xE9" shows as four characters, where
    // fromUtf8() would put U+FFFD for the last.
    return utf8::IsValid(bytes) ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                                : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace

const CommandEntry<CFindInFiles> CFindInFiles::kCommandMap[] = {
    {CMD_FIND_IN_FILES, CMD_FIND_IN_FILES, &CFindInFiles::OnFindInFiles, &CFindInFiles::OnUpdateFindInFiles},
};

CFindInFiles::CFindInFiles(CMainFrame* pFrame, CMainFrameHost* pHost) : m_pFrame(pFrame), m_pHost(pHost) {}

CFindInFiles::~CFindInFiles()
{
    // The flag goes first, so that the join below waits for the search to notice it and not for
    // the whole folder. The join itself cannot be left out: the worker uses this object, and
    // destroying a joinable std::thread ends the program.
    if (m_pRun)
        m_pRun->bCancel = true;
    // Calls the worker queued to this object are dropped with it.
    if (m_worker.joinable())
        m_worker.join();
}

bool CFindInFiles::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CFindInFiles>(this, kCommandMap, nID, pCmdUI);
}

void CFindInFiles::OnUpdateFindInFiles(CCmdUI* pCmdUI)
{
    // No document is needed, as the folder can be typed in the dialog.
    pCmdUI->Enable(true);
}

void CFindInFiles::OnFindInFiles(unsigned /*nID*/)
{
    std::string strFolder;
    // An untitled document, or none, leaves the folder empty, and the dialog then offers the one
    // used last.
    if (CSampleDoc* pDoc = m_pFrame->GetActiveDocument(); pDoc && !pDoc->GetPathName().empty())
        strFolder = kxfile::DirectoryOf(pDoc->GetPathName());
    CFindInFilesDlg dlg(m_pFrame, strFolder, {});
    if (dlg.exec() != QDialog::Accepted)
        return;
    FileSearchOptions options = dlg.Options();
    // Prepared here only to report a bad pattern while the old results are still in the pane; the
    // worker prepares a search of its own from the same options.
    CFileSearch probe(options);
    std::string strError;
    if (!probe.Prepare(strError)) {
        AfxMessageBox(strError, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Start(options, dlg.Folder());
}

// Runs on the GUI thread, where the buffers may be read. The texts are keyed by the file's
// identity, not its name, so a document with several windows is copied once. Untitled documents
// and files without an identity are left out.
OpenDocumentTexts CFindInFiles::CopyOpenDocuments() const
{
    OpenDocumentTexts texts;
    for (QMdiSubWindow* pWindow : m_pFrame->MdiArea()->subWindowList()) {
        auto* pChild = qobject_cast<CChildFrame*>(pWindow);
        CSampleDoc* pDoc = pChild ? pChild->GetDocument() : nullptr;
        FileId id;
        if (!pDoc || pDoc->GetPathName().empty() || !FileIdOf(pDoc->GetPathName(), id) || texts.contains(id))
            continue;
        const CVantorTextBuffer& buffer = *pDoc->GetTextBuffer();
        OpenDocumentText& text = texts[id];
        text.bUtf8 = buffer.IsUtf8();
        // The separator goes between lines and not after the last: "a" and "b" give "a\nb", while
        // "a" and an empty last line give "a\n".
        for (int nLine = 0; nLine < buffer.LineCount(); ++nLine) {
            if (nLine > 0)
                text.strText += '\n';
            text.strText += buffer.LineText(nLine);
        }
    }
    return texts;
}

void CFindInFiles::Start(const FileSearchOptions& options, const std::string& strFolder)
{
    // The old worker must be joined before m_worker is assigned below, since assigning to a
    // joinable std::thread ends the program. The GUI thread waits here until the old search has
    // seen its flag.
    Stop();
    if (m_worker.joinable())
        m_worker.join();
    EnsureDock();
    m_pDock->ShowUnderWindows();
    m_pDock->Clear();
    m_pDock->SetSummary(QStringLiteral("Searching..."));
    m_pDock->SetRunning(true);
    m_hits.clear();
    m_nCurrent = -1;
    m_strFolder = strFolder;
    // Calls the old worker queued may still be waiting in the event loop. They carry the old Run,
    // so replacing it here makes them do nothing when they arrive.
    m_pRun = std::make_shared<Run>();
    emit started();

    // The worker owns copies of everything it reads; the documents may change meanwhile.
    m_worker = std::thread([this, pRun = m_pRun, options, strFolder, texts = CopyOpenDocuments()] {
        // This body runs on the worker thread, so it must not touch the pane or m_pRun; it uses
        // this object only as the target of queued calls. CopyOpenDocuments() in the capture list
        // has already run on the GUI thread.
        CFileSearch search(options);
        std::string strError;
        FileSearchSummary summary;
        if (search.Prepare(strError))
            summary = search.Run(strFolder, texts, [&](const std::string& strPath, std::vector<FileHit>&& hits) {
                QMetaObject::invokeMethod(this, [this, pRun, strPath, hits = std::move(hits)]() mutable {
                    // Compared on the GUI thread, when the call is delivered: rows of a search
                    // that has been replaced are dropped.
                    if (pRun == m_pRun)
                        AddHits(strPath, std::move(hits));
                }, Qt::QueuedConnection);
            }, &pRun->bCancel);
        // Posted after a cancelled or failed search too, so the pane leaves its running state.
        // Queued calls to one object keep their order, so this one comes after the last rows.
        QMetaObject::invokeMethod(this, [this, pRun, summary] {
            if (pRun == m_pRun)
                OnRunEnded(summary);
        }, Qt::QueuedConnection);
    });
}

void CFindInFiles::EnsureDock()
{
    // Made at first use and once only, so the signals are not connected twice. Until then m_pDock
    // is null; the hit functions return early because m_hits is empty too.
    if (!m_pDock) {
        m_pDock = new CSearchResultsDock(m_pFrame);
        connect(m_pDock, &COutputDock::rowActivated, this, &CFindInFiles::GoToHit);
        connect(m_pDock, &CSearchResultsDock::stopRequested, this, &CFindInFiles::Stop);
    }
}

void CFindInFiles::ShowRows(const std::string& strFolder, const std::vector<std::pair<std::string, FileHit>>& rows,
                            const QString& summary)
{
    Stop();
    if (m_worker.joinable())
        m_worker.join();
    // A search still queued to this object must not add its rows behind these.
    m_pRun.reset();
    EnsureDock();
    m_pDock->ShowUnderWindows();
    m_pDock->Clear();
    // The end of a search that was replaced here is dropped with its Run, so OnRunEnded() will not
    // do this for it.
    m_pDock->SetRunning(false);
    m_hits.clear();
    m_nCurrent = -1;
    m_strFolder = strFolder;
    emit started();
    // One call for each row, as neighbouring rows may belong to different files and their order
    // must stay.
    for (const auto& [strPath, hit] : rows)
        AddHits(strPath, {hit});
    m_pDock->SetSummary(summary);
    m_pFrame->statusBar()->showMessage(summary);
    m_pFrame->ScheduleIdleUpdate();
}

void CFindInFiles::Stop()
{
    // Only asks: m_pRun stays, so rows already queued are still added, and OnRunEnded() tidies up
    // once the worker has posted its end.
    if (m_pRun)
        m_pRun->bCancel = true;
}

void CFindInFiles::AddHits(const std::string& strPath, std::vector<FileHit>&& hits)
{
    // Worked out from the names alone, without the disk. With the folder "/a", "/a/b/c.kas" shows
    // as "b/c.kas", while "/x/d.kas" would become "../x/d.kas" and is shown in full.
    const std::filesystem::path relative = std::filesystem::path(strPath).lexically_relative(m_strFolder);
    const QString file = QFile::decodeName(QByteArray::fromStdString(
        relative.empty() || relative.string().starts_with("..") ? strPath : relative.string()));
    for (const FileHit& hit : hits) {
        const std::string_view line = hit.strLine;
        // Hits count bytes, the pane counts characters. In a UTF-8 line "é db" the hit "db" starts
        // at byte 3, but the text before it is 2 characters long, so the row marks column 2.
        const QString before = LineText(line.substr(0, hit.nStart));
        const QString found = LineText(line.substr(hit.nStart, hit.nLength));
        m_pDock->AddRow(file, hit.nLine + 1, LineText(line), int(before.size()), int(found.size()));
        // Added in step with the pane's rows, so a row's number is also its index here. The
        // offsets stay in bytes, as GoToHit() needs them for the buffer.
        m_hits.push_back({strPath, hit.nLine, hit.nStart, hit.nLength});
    }
}

void CFindInFiles::OnRunEnded(const FileSearchSummary& summary)
{
    // Posting this call was the worker's last act, so the join is short. It leaves m_worker ready
    // to be assigned by the next Start().
    if (m_worker.joinable())
        m_worker.join();
    m_pRun.reset();
    const QString text = QString::fromStdString(FileSearchSummaryText(summary));
    m_pDock->SetRunning(false);
    m_pDock->SetSummary(text);
    m_pFrame->statusBar()->showMessage(QStringLiteral("Find in Files: ") + text);
    m_pFrame->ScheduleIdleUpdate();
    emit finished();
}

void CFindInFiles::GoToNextHit(bool bForward)
{
    if (m_hits.empty())
        return;
    const int nCount = int(m_hits.size());
    // A current row of -1 means none was visited yet: forward begins at the first, backward at the
    // last. With 5 hits, forward from 4 gives 5 % 5 = 0 and backward from 0 gives 4 % 5 = 4;
    // adding nCount - 1 keeps the sum from going negative.
    if (bForward)
        GoToHit(m_nCurrent < 0 ? 0 : (m_nCurrent + 1) % nCount);
    else
        GoToHit(m_nCurrent < 0 ? nCount - 1 : (m_nCurrent + nCount - 1) % nCount);
}

void CFindInFiles::GoToHit(int nRow)
{
    if (nRow < 0 || nRow >= int(m_hits.size()))
        return;
    // Set before the file is opened, so that F4 moves on past a file that cannot be opened.
    m_nCurrent = nRow;
    m_pDock->SelectRow(nRow);
    // A copy, not a reference: a long load lets events run, and rows of a running search arriving
    // then could move the contents of m_hits.
    const Hit hit = m_hits[size_t(nRow)];
    // The program's own open: regular files only, the dialect and encoding of its name and bytes.
    CSampleDoc* pDoc = m_pHost->OpenDocumentFile(hit.strPath);
    if (!pDoc)
        return;
    CChildFrame* pChild = m_pFrame->GetActiveFrame();
    if (!pChild || pChild->GetDocument() != pDoc)
        return;
    if (CPaneView* pView = pChild->GetActiveView()) {
        const CVantorTextBuffer& buffer = *pDoc->GetTextBuffer();
        // The text may have changed since the search: a hit no longer there goes to its line.
        if (hit.nLine < buffer.LineCount()) {
            // Only the length is compared: a hit at byte 10 of length 4 needs a line of at least
            // 14 bytes. In a line cut to 12 the caret goes to the start of its text.
            if (hit.nStart + hit.nLength <= size_t(buffer.LineLength(hit.nLine)))
                pView->SelectMatch(CPoint(int(hit.nStart), hit.nLine), int(hit.nLength));
            else
                pView->GoToLineTextStart(hit.nLine);
        }
        pChild->FocusActivePane();
    }
    m_pFrame->ScheduleIdleUpdate();
}
