// The Find in Files dialog: what to find, in which folder and file types, and how to match;
// its values are kept in the settings' section "Find in Files".
#pragma once

#include "editor/search/FileSearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

constexpr const char* kFindInFilesSection = "Find in Files";

class CFindInFilesDlg : public QDialog {
    Q_OBJECT

public:
    // strFolder: the active document's folder, or empty for the one used last.
    CFindInFilesDlg(QWidget* pParent, const std::string& strFolder, const std::string& strFindWhat);

    FileSearchOptions Options() const;
    std::string Folder() const;
    // Writes the values to the settings (done when the dialog is accepted).
    void Store() const;

    QLineEdit* FindEdit() const { return m_pFind; }
    QLineEdit* FolderEdit() const { return m_pFolder; }
    QLineEdit* TypesEdit() const { return m_pTypes; }

private:
    void OnBrowse();

    QLineEdit* m_pFind;
    QLineEdit* m_pFolder;
    QLineEdit* m_pTypes;
    QCheckBox* m_pMatchCase;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pRegex;
    QCheckBox* m_pSubfolders;
};
