// What a document asks of the application that holds it: a place in the recent-file list, a
// file name from the user, a window for progress and a line in the status bar, and word that its
// file was written.
#pragma once

#include <QString>

#include <string>

class CLabelIndex;
class QWidget;

enum class FileDialogKind { Open, SaveAs };

class CDocumentHost {
public:
    // Puts the file (its name as the system's bytes) at the top of the recent-file list.
    virtual void AddToRecentFileList(const std::string& strPath) = 0;
    // Asks the user for a file name; empty when the user cancelled.
    virtual QString PromptForFileName(FileDialogKind kind, const QString& suggested) = 0;
    // The document has just written its file (a new file replaced the old one).
    virtual void OnDocumentFileWritten(const std::string& /*strPath*/) {}
    // The window a long load or save shows its progress over; null: no progress is shown.
    virtual QWidget* ProgressParent() { return nullptr; }
    // A short note for the user that needs no answer (a load or save the user cancelled).
    virtual void ShowStatusMessage(const QString& /*text*/) {}
    // The label index of the open document of a file (a normalised absolute path), so that an
    // include walk sees its unsaved text; null when the file is not open.
    virtual CLabelIndex* OpenLabelIndexOf(const std::string& /*strPath*/) { return nullptr; }

protected:
    ~CDocumentHost() = default;
};
