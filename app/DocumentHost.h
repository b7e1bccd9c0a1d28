// What a document asks of the application that holds it: a place in the recent-file list, a
// file name from the user, and word that its file was written.
#pragma once

#include <QString>

#include <string>

enum class FileDialogKind { Open, SaveAs };

class CDocumentHost {
public:
    // Puts the file (its name as the system's bytes) at the top of the recent-file list.
    virtual void AddToRecentFileList(const std::string& strPath) = 0;
    // Asks the user for a file name; empty when the user cancelled.
    virtual QString PromptForFileName(FileDialogKind kind, const QString& suggested) = 0;
    // The document has just written its file (a new file replaced the old one).
    virtual void OnDocumentFileWritten(const std::string& /*strPath*/) {}

protected:
    ~CDocumentHost() = default;
};
