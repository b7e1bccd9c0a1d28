// The application: its settings, the document type, the main window, the command line, the
// open documents, the recent-file list, the file dialogs and the About box.
#pragma once

#include "app/DocumentHost.h"
#include "app/MainFrameHost.h"
#include "platform/CmdTarget.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CProfile;
class CSampleDoc;
class QFileSystemWatcher;
class QPrinter;

// The fields of the document type's string (string 129), in order.
enum class DocString {
    WindowTitle,
    DocName,
    FileNewName,
    FilterName,
    FilterExt,
    RegFileTypeId,
    RegFileTypeName,
};

// The last target of every command's route. It owns the main window and the documents, and
// answers what they ask of it through their host interfaces.
class CSampleApp : public CCmdTarget, public CDocumentHost, public CMainFrameHost {
public:
    static constexpr int kRecentFileCount = 4;

    // With the user's settings (organisation "Dovrel", application "Kestrix Editor"), made in
    // InitInstance.
    CSampleApp();
    // With the given settings instead (tests, a portable set-up).
    explicit CSampleApp(std::unique_ptr<CProfile> pProfile);
    // Closes every document without asking and removes the main window.
    ~CSampleApp() override;

    // Settings, recent files, main window and the documents the arguments name (none: a new
    // document). False when the main window could not be made, or when files were named and
    // none of them could be opened (each failure has been reported): the program ends.
    // The file names are the system's bytes, as the command line gave them.
    bool InitInstance(const std::vector<std::string>& arguments);
    // The event loop; returns the program's exit code.
    int Run();
    // SIGTERM, SIGINT or SIGHUP: ends the assembler's run and quits as Exit does, but asks
    // nothing: a modified document is left as its file is on disk. A load or save in progress
    // is let finish first.
    void QuitOnSignal();

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

    // ---- Documents ------------------------------------------------------------------------------
    // A new empty document "Source<n>" in a window of its own.
    CSampleDoc* OpenNewDocument();
    // The document of the file, in a window of its own; a file that is open already is
    // activated. Null (after telling the user why) when the file cannot be opened; null with
    // only a note in the status bar when the user cancelled a long load.
    CSampleDoc* OpenDocumentFile(const std::string& strPath) override;
    // The same for a name that Qt gives, turned into the system's bytes.
    CSampleDoc* OpenDocumentFile(const QString& path);
    const std::vector<std::unique_ptr<CSampleDoc>>& GetDocuments() const { return m_documents; }
    bool HasDocuments() const override { return !m_documents.empty(); }
    CLabelIndex* OpenLabelIndexOf(const std::string& strPath) override;
    // Asks about every modified document; false when the user cancelled.
    bool SaveAllModified();
    // Closes every window and so every document, without asking.
    void CloseAllDocuments();
    // Asks about every modified document, then closes all of them unless the user cancelled.
    bool SaveAndCloseAll() override;
    // Deletes a document whose last window has closed.
    void CloseDocument(CSampleDoc* pDoc) override;

    // ---- The session ----------------------------------------------------------------------------
    // Stores the document windows as they are now, to be reopened by a start without names.
    void WriteCurrentSession();
    // Reopens the stored session when the setting allows it; false when no window was opened.
    bool RestoreLastSession();

    // ---- Recent files -----------------------------------------------------------------------
    const std::vector<std::string>& GetRecentFiles() const override { return m_recentFiles; }
    // Puts the file at the top of the list (at most four), and stores the list.
    void AddToRecentFileList(const std::string& strPath) override;
    void RemoveFromRecentFileList(int nIndex);

    // ---- File dialogs ---------------------------------------------------------------------------
    // What a file dialog is asked: the kind, the name it suggests (Save As) and the folder it
    // starts in.
    struct FileDialogRequest {
        FileDialogKind kind;
        QString suggested;
        QString folder;
    };
    // Asks for file names (Open takes several, Save As one); empty when the user cancelled.
    // Tests replace the dialog.
    using FileDialog = std::function<QStringList(const FileDialogRequest& request)>;
    void SetFileDialog(FileDialog dialog) { m_fileDialog = std::move(dialog); }
    QString PromptForFileName(FileDialogKind kind, const QString& suggested) override;
    QStringList PromptForFileNames(const FileDialogRequest& request);
    // Where the Open dialog starts: the active document's folder, else the folder a file was
    // last chosen in, else the home folder.
    QString OpenDialogFolder() const;

    // "Z80 Sources (*.asm ... *.kas)", then "KXAsm Files (*.kas)" and "All Files (*)", and "kas",
    // from the document type's string.
    QStringList FileDialogFilters() const;
    QString DefaultSuffix() const;
    // The filter Save As shows for a file with this extension: the one of fewest patterns that
    // lists it, else All Files.
    QString SaveFilterFor(const QString& suffix) const;

    // ---- Files changed by other programs ------------------------------------------------------
    // Asks about every document whose file another program changed or deleted since it was
    // opened or saved (or only about pOnly). Runs when the program becomes active and when the
    // watcher reports a change.
    void CheckFilesOnDisk(CSampleDoc* pOnly = nullptr);
    // The files being watched, for tests.
    QStringList WatchedFiles() const;
    void OnDocumentFileWritten(const std::string& strPath) override;

    // ---- Long loads and saves -----------------------------------------------------------------
    QWidget* ProgressParent() override;
    void ShowStatusMessage(const QString& text) override;

    std::string GetDocString(DocString field) const;

    // The printer of this run, with the options Print Setup and the Print dialog gave it.
    QPrinter& Printer();

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

protected:
    void OnAppAbout(unsigned nID);
    void OnFileNew(unsigned nID);
    void OnFileOpen(unsigned nID);
    void OnFilePrintSetup(unsigned nID);
    void OnOpenRecentFile(unsigned nID);

private:
    void LoadRecentFileList();
    void SaveRecentFileList();
    CSampleDoc* FindOpenDocument(const std::string& strAbsolutePath) const;
    void RememberDialogFolder(const QString& chosenFile);
    // Watches the file again: a file replaced by rename is a new file the old watch does not see.
    // (The watcher takes QStrings: a name that is not UTF-8 cannot be watched, and is looked at
    // when the program becomes active.)
    void RewatchFile(const std::string& strPath);
    void UnwatchUnusedFiles();
    void OnWatchedFileChanged(const QString& path);

    std::unique_ptr<CProfile> m_pProfile;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CSampleDoc>> m_documents;
    int m_nUntitledCount = 0;
    std::vector<std::string> m_recentFiles;
    FileDialog m_fileDialog;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<QFileSystemWatcher> m_pWatcher;
    // A check is running (its questions have nested event loops); one asked for meanwhile runs
    // after it.
    bool m_bCheckingFiles = false;
    bool m_bCheckAgain = false;
    // A check asked for during a load or save, which runs once that has ended.
    bool m_bCheckWhenIdle = false;
    // The last OpenDocumentFile was cancelled by the user: nothing is reported or forgotten.
    bool m_bOpenCancelled = false;
    // The session was written as the main window closed; the program's end leaves it.
    bool m_bSessionWritten = false;

    static const CommandEntry<CSampleApp> kCommandMap[];
};
