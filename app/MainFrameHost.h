// What the main window asks of the application that owns it: the recent files and documents it
// shows, opening a dropped file, closing a document whose last window has gone, and shutting down.
#pragma once

#include <string>
#include <vector>

class CSampleDoc;

class CMainFrameHost {
public:
    // The recent files, newest first, their names as the system's bytes.
    virtual const std::vector<std::string>& GetRecentFiles() const = 0;
    // Whether any document is open: the menu bar shows the document menu then.
    virtual bool HasDocuments() const = 0;
    virtual CSampleDoc* OpenDocumentFile(const std::string& strPath) = 0;
    // Deletes a document whose last window has closed.
    virtual void CloseDocument(CSampleDoc* pDoc) = 0;
    // The user closes the main window: asks about every modified document and closes them all;
    // false, with everything left open, when the user cancelled.
    virtual bool SaveAndCloseAll() = 0;

protected:
    ~CMainFrameHost() = default;
};
