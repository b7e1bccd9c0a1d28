// Find in Files (Ctrl+Shift+F): the dialog, the search on a worker thread with the open
// documents' texts copied beforehand, the Search Results pane, and the jump to a hit (a double
// click, Enter, or F4 / Shift+F4 while this pane was filled last).
#pragma once

#include "editor/search/FileSearch.h"
#include "platform/CmdTarget.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CMainFrame;
class CMainFrameHost;
class CSearchResultsDock;

class CFindInFiles : public QObject, public CCmdTarget {
    Q_OBJECT

public:
    CFindInFiles(CMainFrame* pFrame, CMainFrameHost* pHost);
    ~CFindInFiles() override;

    // Starts a search in the background; a search still running is stopped first.
    void Start(const FileSearchOptions& options, const std::string& strFolder);
    void Stop();
    // Opens the file of hit nRow at its line with the hit selected.
    void GoToHit(int nRow);
    // F4 and Shift+F4 over the rows, wrapping around.
    void GoToNextHit(bool bForward);
    bool HasHits() const { return !m_hits.empty(); }
    // Fills the pane with the rows another tool found (the label tools), in their order; F4,
    // Shift+F4 and a double click go to them as to hits. File names are shown from strFolder.
    void ShowRows(const std::string& strFolder, const std::vector<std::pair<std::string, FileHit>>& rows,
                  const QString& summary);
    CSearchResultsDock* Dock() const { return m_pDock; }

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

signals:
    // A search has started filling the pane.
    void started();
    // A search has ended, finished or stopped; the summary is in the pane.
    void finished();

private:
    struct Run;
    struct Hit {
        std::string strPath;
        int nLine;
        size_t nStart;
        size_t nLength;
    };
    void OnFindInFiles(unsigned nID);
    void OnUpdateFindInFiles(CCmdUI* pCmdUI);
    void AddHits(const std::string& strPath, std::vector<FileHit>&& hits);
    void OnRunEnded(const FileSearchSummary& summary);
    OpenDocumentTexts CopyOpenDocuments() const;
    void EnsureDock();

    CMainFrame* m_pFrame;
    CMainFrameHost* m_pHost;
    CSearchResultsDock* m_pDock = nullptr;
    std::shared_ptr<Run> m_pRun;
    std::thread m_worker;
    std::string m_strFolder;
    std::vector<Hit> m_hits;
    int m_nCurrent = -1;

    static const CommandEntry<CFindInFiles> kCommandMap[];
};
