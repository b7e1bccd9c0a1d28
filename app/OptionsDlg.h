// Tools > Options: the assembler's command and time limit, the text font, the dialect of each
// file extension, the encoding new text takes and session restore, as one dialog over the
// settings they live in.
#pragma once

#include "z80/Dialect.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr const char* kSessionSection = "Session";
inline constexpr const char* kSessionRestoreEntry = "Restore";

// The extensions the dialog offers a dialect for, as their settings entries ("none": no extension).
inline constexpr const char* kOptionsDialectEntries[] = {"kas", "asm", "z80", "a80", "s", "inc", "mac", "none"};

// Built in code, as the Find in Files dialog is: a table of extensions with a dialect each does
// not fit the dialog templates. The values are read from the settings when it opens; Store
// writes them, and only after Check has found every one usable.
class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    // Shows the font dialog from the initial font; nothing when the user cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* pParent)>;
    // Asks for a program file; empty when the user cancelled.
    using ProgramChooser = std::function<QString(QWidget* pParent)>;

    COptionsDlg(QWidget* pParent, const QFont& font, FontChooser chooseFont);

    void SetProgramChooser(ProgramChooser chooser) { m_chooseProgram = std::move(chooser); }

    // Whether every value is one the program reads as given: otherwise a message box names the
    // first that is not, the focus goes to it, and false.
    bool Check();
    // OK: Check, then accept. Cancel leaves everything as it was.
    void TryAccept();
    // Writes the values to the settings.
    void Store() const;
    // The font chosen in the dialog, when the user chose one.
    const std::optional<QFont>& ChosenFont() const { return m_chosenFont; }

    // The controls, for tests.
    QLineEdit* AssemblerEdit() const { return m_pAssembler; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QLineEdit* TimeLimitEdit() const { return m_pTimeLimit; }
    QPushButton* FontButton() const { return m_pFontButton; }
    QLabel* FontLabel() const { return m_pFontLabel; }
    // The dialect box of a settings entry of kOptionsDialectEntries, or null.
    QComboBox* DialectBox(const std::string& strEntry) const;
    // One more extension and its dialect, stored when the extension is given.
    QLineEdit* OtherExtensionEdit() const { return m_pOtherExtension; }
    QComboBox* OtherDialectBox() const { return m_pOtherDialect; }
    QComboBox* EncodingBox() const { return m_pEncoding; }
    QCheckBox* RestoreBox() const { return m_pRestore; }

private:
    void OnBrowse();
    void OnFont();
    void ShowFont(const QFont& font);

    FontChooser m_chooseFont;
    ProgramChooser m_chooseProgram;
    QFont m_font;
    std::optional<QFont> m_chosenFont;
    QLineEdit* m_pAssembler;
    QPushButton* m_pBrowse;
    QLineEdit* m_pTimeLimit;
    QPushButton* m_pFontButton;
    QLabel* m_pFontLabel;
    std::vector<std::pair<std::string, QComboBox*>> m_dialects;
    QLineEdit* m_pOtherExtension;
    QComboBox* m_pOtherDialect;
    // The settings entry of the other extension: empty when none is given or it can have none.
    std::string OtherDialectEntry() const;
    QComboBox* m_pEncoding;
    QCheckBox* m_pRestore;
};

// The command that picks a program for the assembler: the command with its first word (the
// program) replaced by strProgram, quoted where the shell rules need it; "program %f" for an
// empty command.
std::string CommandWithProgram(const std::string& strCommand, const std::string& strProgram);
