// The framework's document: a file's name and title, its modified flag, its windows, and the
// open, save and close steps around the loading and saving a derived document does.
#pragma once

#include "platform/CmdTarget.h"

#include <QString>

#include <string>
#include <vector>

class CDocumentHost;

// A window that shows a document, as the document sees it: it is told its caption.
class CDocumentWindow {
public:
    virtual void SetFrameTitle(const QString& title) = 0;

protected:
    ~CDocumentWindow() = default;
};

// What the user is told of a device, a FIFO or a socket that was to be opened or saved over.
std::string NotRegularFileMessage(const std::string& strPath);

class CDocument : public CCmdTarget {
public:
    // pHost gives the recent-file list and the Save As name; without one (a document on its own)
    // a saved file is not remembered and Save As saves nothing.
    explicit CDocument(CDocumentHost* pHost = nullptr) : m_pHost(pHost) {}
    ~CDocument() override = default;

    // The title shown in window captions: the file's name, or "Source1", "Source2", ... for a
    // document that has never been saved.
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle);
    // The absolute path of the file, empty for a new document.
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and the title from it; the file goes to the top of the recent-file list.
    // Then OnPathNameChanged.
    void SetPathName(const std::string& strPathName, bool bAddToRecentFiles = true);

    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    // ---- Steps a derived document extends -----------------------------------------------------
    // Empties the document and clears the modified flag.
    virtual bool OnNewDocument();
    // Checks that the file can be opened for reading (reporting it when it cannot, with the
    // reason), then empties the document and clears the modified flag.
    virtual bool OnOpenDocument(const std::string& strPath);
    // Writes the document to the file; false when it could not be written.
    virtual bool OnSaveDocument(const std::string& strPath) = 0;
    // Releases the contents; called before new contents arrive and when the document closes.
    virtual void DeleteContents() {}
    // The document has a file name now, or another one (open, Save As).
    virtual void OnPathNameChanged() {}

    // Whether the last failed open already told the user why.
    bool OpenFailureReported() const { return m_bOpenFailureReported; }
    // Tells the user that the file cannot be opened and why (an errno value); a device, a FIFO
    // or a socket is named as not a regular file, whatever the value.
    void ReportOpenFailure(const std::string& strPath, int nError);

    // ---- Saving and closing ---------------------------------------------------------------------
    // Asks "Save changes to <title>?" for a modified document; true when the document may be
    // closed (saved, or the user chose not to save).
    virtual bool SaveModified();
    // Saves to strPath, or asks for a name first when strPath is empty (Save As). On success
    // the document takes the new name; on failure it keeps its old name and stays modified.
    bool DoSave(const std::string& strPath, bool bReplaceName = true);
    // Save: to the document's file, or Save As for a document without one.
    bool DoFileSave();

    // ---- Windows ------------------------------------------------------------------------------
    void AddFrame(CDocumentWindow* pFrame);
    void RemoveFrame(CDocumentWindow* pFrame);
    const std::vector<CDocumentWindow*>& GetFrames() const { return m_frames; }
    // Captions of the document's windows: the title, with ":1", ":2", ... when there are several.
    void UpdateFrameTitles();

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

protected:
    void OnFileSave(unsigned nID);
    void OnFileSaveAs(unsigned nID);

    CDocumentHost* GetHost() const { return m_pHost; }

    bool m_bOpenFailureReported = false;

private:
    CDocumentHost* m_pHost;
    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    std::vector<CDocumentWindow*> m_frames;

    static const CommandEntry<CDocument> kCommandMap[];
};
