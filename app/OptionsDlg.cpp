// The Options dialog: its controls, the checks of its values, writing them to the settings, and
// the main window's Options command that applies them to the open windows.
#include "app/OptionsDlg.h"

#include "app/Assembler.h"
#include "app/ChildFrame.h"
#include "app/FontSetting.h"
#include "app/MainFrame.h"
#include "app/SampleDoc.h"
#include "app/Zoom.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "z80/AssemblerCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace {

// The same section and values the edit view reads when text first needs an encoding.
constexpr const char* kTextSection = "Text";
constexpr const char* kNewEncodingEntry = "NewTextEncoding";
// These two words are both the stored values and the data behind the items of the encoding box, so
// Store writes what the constructor compares when the dialog next opens.
constexpr const char* kUtf8Setting = "UTF-8";
constexpr const char* kEightBitSetting = "8-bit";

// Case does not matter, and whatever is not this one word, a misspelt value included, counts as
// UTF-8.
bool IsEightBitSetting(const std::string& strValue)
{
    return QString::fromStdString(strValue).compare(QLatin1String(kEightBitSetting), Qt::CaseInsensitive) == 0;
}

// A word as the command's rules read it back: bare when it holds nothing they treat specially,
// else in single quotes (a single quote as '\'').
std::string QuotedWord(const std::string& strWord)
{
    // An empty word has to be quoted: written bare it would vanish when the command is split
    // again. The per cent sign is not in the list, so %f and %o stay bare.
    const bool bBare = !strWord.empty() && strWord.find_first_of(" \t\n'\"\\$`") == std::string::npos;
    if (bBare)
        return strWord;
    std::string strQuoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : strWord)
        strQuoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return strQuoted + "'";
}

}  // namespace

// Splits the command into words, swaps the first and quotes each word anew, so the arguments keep
// their meaning but not always their spelling: old "a b" %f with the program /opt/my asm becomes
// '/opt/my asm' 'a b' %f. A command that cannot be split, such as one with an open quotation mark,
// is dropped whole, arguments included.
std::string CommandWithProgram(const std::string& strCommand, const std::string& strProgram)
{
    std::optional<std::vector<std::string>> words = SplitCommandWords(strCommand);
    if (!words || words->empty())
        return QuotedWord(strProgram) + " %f";
    (*words)[0] = strProgram;
    std::string strJoined;
    // An empty strJoined marks the first word, which takes no space before it. That holds because
    // QuotedWord never returns an empty string; an empty word comes back as two quotes.
    for (const std::string& strWord : *words)
        strJoined += (strJoined.empty() ? "" : " ") + QuotedWord(strWord);
    return strJoined;
}

// Fills every control from the settings except the font, which the caller passes in. Nothing is
// written here. Each combo box item carries its settings word as data, and Store writes that data
// rather than the text shown.
COptionsDlg::COptionsDlg(QWidget* pParent, const QFont& font, FontChooser chooseFont)
    : QDialog(pParent), m_chooseFont(std::move(chooseFont)), m_font(font)
{
    setWindowTitle(QStringLiteral("Options"));
    setObjectName(QStringLiteral("OptionsDialog"));
    CProfile& profile = AfxGetProfile();

    // The assembler: the command as F7 would run it now (the default until one is stored).
    std::string strCommand = profile.GetProfileString(kToolsSection, kAssemblerEntry, "");
    // An entry stored as empty counts as not stored. The default then stands in the edit like any
    // other text, so OK stores it as the command.
    if (strCommand.empty())
        strCommand = CAssembler::DefaultCommand();
    m_pAssembler = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(strCommand)), this);
    m_pBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then open
    // the file dialog instead of pressing OK.
    m_pBrowse->setAutoDefault(false);
    connect(m_pBrowse, &QPushButton::clicked, this, &COptionsDlg::OnBrowse);
    auto* pHelp = new QLabel(QStringLiteral("%f stands for the file, %o for the output file (its name with .bin), "
                                            "%% for a per cent sign. Split into words as a shell does, but never run "
                                            "through one."),
                             this);
    pHelp->setWordWrap(true);
    // The bounds are those Check enforces, so the two must change together.
    m_pTimeLimit = new QLineEdit(
        QString::number(profile.GetProfileIntInRange(kToolsSection, kAssembleTimeLimitEntry, kDefaultAssembleTimeLimit,
                                                     1, kLongestAssembleTimeLimit)),
        this);

    auto* pAssemblerRow = new QHBoxLayout;
    pAssemblerRow->addWidget(m_pAssembler, 1);
    pAssemblerRow->addWidget(m_pBrowse);
    auto* pAssemblerForm = new QFormLayout;
    // A row of a layout takes no buddy of its own: the label is given its edit.
    auto* pCommandLabel = new QLabel(QStringLiteral("&Command:"), this);
    pCommandLabel->setBuddy(m_pAssembler);
    pAssemblerForm->addRow(pCommandLabel, pAssemblerRow);
    pAssemblerForm->addRow(QString(), pHelp);
    pAssemblerForm->addRow(QStringLiteral("&Time limit (seconds):"), m_pTimeLimit);
    auto* pAssemblerGroup = new QGroupBox(QStringLiteral("Assembler (F7)"), this);
    pAssemblerGroup->setLayout(pAssemblerForm);

    // The text: font, the encoding new text takes.
    m_pFontLabel = new QLabel(this);
    m_pFontButton = new QPushButton(QStringLiteral("&Font..."), this);
    m_pFontButton->setAutoDefault(false);
    connect(m_pFontButton, &QPushButton::clicked, this, &COptionsDlg::OnFont);
    ShowFont(m_font);
    m_pEncoding = new QComboBox(this);
    m_pEncoding->addItem(QStringLiteral("UTF-8"), QString::fromLatin1(kUtf8Setting));
    m_pEncoding->addItem(QStringLiteral("8-bit (one byte a character)"), QString::fromLatin1(kEightBitSetting));
    // The index follows the order of the addItem calls above: 0 is UTF-8, 1 is 8-bit.
    m_pEncoding->setCurrentIndex(
        IsEightBitSetting(profile.GetProfileString(kTextSection, kNewEncodingEntry, kUtf8Setting)) ? 1 : 0);
    auto* pFontRow = new QHBoxLayout;
    pFontRow->addWidget(m_pFontLabel, 1);
    pFontRow->addWidget(m_pFontButton);
    auto* pTextForm = new QFormLayout;
    pTextForm->addRow(QStringLiteral("Font:"), pFontRow);
    pTextForm->addRow(QStringLiteral("&Encoding of new text:"), m_pEncoding);
    auto* pTextGroup = new QGroupBox(QStringLiteral("Text"), this);
    pTextGroup->setLayout(pTextForm);

    // The dialect of each extension, as a document with that extension reads it now.
    auto* pDialectGrid = new QGridLayout;
    int nIndex = 0;
    // Shared by the listed extensions and the free one. The index again follows the order of the
    // items: 0 for Kas, 1 for the other.
    const auto dialectBox = [this](Z80Dialect dialect) {
        auto* pBox = new QComboBox(this);
        pBox->addItem(QStringLiteral("KXAsm (.kas rules)"), QString::fromLatin1(DialectSettingName(Z80Dialect::Kas)));
        pBox->addItem(QStringLiteral("Common Z80"), QString::fromLatin1(DialectSettingName(Z80Dialect::Common)));
        pBox->setCurrentIndex(dialect == Z80Dialect::Kas ? 0 : 1);
        return pBox;
    };
    for (const char* pszEntry : kOptionsDialectEntries) {
        const std::string strEntry = pszEntry;
        // The entry "none" is only the settings' name for a missing extension; the default dialect
        // and the label are worked out from the empty extension itself.
        const std::string strExtension = strEntry == "none" ? std::string() : strEntry;
        const std::optional<Z80Dialect> stored =
            ParseDialectSetting(profile.GetProfileString(kDialectsSection, strEntry, ""));
        // A missing entry, or one that does not parse as a dialect, shows the default of its
        // extension.
        QComboBox* pBox = dialectBox(stored ? *stored : DefaultDialectOf(strExtension));
        auto* pLabel = new QLabel(strExtension.empty() ? QStringLiteral("no extension")
                                                       : QStringLiteral(".") + QString::fromLatin1(pszEntry),
                                  this);
        pLabel->setBuddy(pBox);
        // Two extensions share a grid row, each taking a label column and a box column. "inc" has
        // index 5: row 5 / 2 = 2, label in column 1 * 2 = 2, box in column 3.
        pDialectGrid->addWidget(pLabel, nIndex / 2, (nIndex % 2) * 2);
        pDialectGrid->addWidget(pBox, nIndex / 2, (nIndex % 2) * 2 + 1);
        m_dialects.emplace_back(strEntry, pBox);
        ++nIndex;
    }
    m_pOtherExtension = new QLineEdit(this);
    m_pOtherExtension->setPlaceholderText(QStringLiteral("other"));
    // Starts at Common whatever the settings hold for the extension typed later; typing does not
    // change the box.
    m_pOtherDialect = dialectBox(Z80Dialect::Common);
    // Rounded up, so that a half-filled last row is not written over: 8 entries fill rows 0 to 3
    // and 7 entries reach row 3 too, so both give row 4.
    const int nOtherRow = (nIndex + 1) / 2;
    pDialectGrid->addWidget(m_pOtherExtension, nOtherRow, 0);
    pDialectGrid->addWidget(m_pOtherDialect, nOtherRow, 1);
    auto* pDialectGroup = new QGroupBox(QStringLiteral("Dialect by file extension"), this);
    pDialectGroup->setLayout(pDialectGrid);

    m_pRestore = new QCheckBox(QStringLiteral("&Reopen the files of the last session when started without file names"),
                               this);
    m_pRestore->setChecked(profile.GetProfileInt(kSessionSection, kSessionRestoreEntry, 1) != 0);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through TryAccept and not straight to accept, so a value that fails Check keeps the
    // dialog open.
    connect(pButtons, &QDialogButtonBox::accepted, this, &COptionsDlg::TryAccept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pAssemblerGroup);
    pLayout->addWidget(pTextGroup);
    pLayout->addWidget(pDialectGroup);
    pLayout->addWidget(m_pRestore);
    pLayout->addWidget(pButtons);
}

// Searches by the exact settings entry, so the box for files without an extension is found under
// "none", not under an empty string. The free extension's box is not in this list.
QComboBox* COptionsDlg::DialectBox(const std::string& strEntry) const
{
    for (const auto& [strKnown, pBox] : m_dialects)
        if (strKnown == strEntry)
            return pBox;
    return nullptr;
}

void COptionsDlg::ShowFont(const QFont& font)
{
    m_pFontLabel->setText(QStringLiteral("%1, %2 pt").arg(font.family()).arg(font.pointSize()));
}

void COptionsDlg::OnFont()
{
    if (!m_chooseFont)
        return;
    // Starts from the font chosen last in this dialog, else from the initial one. Cancelling keeps
    // an earlier choice. m_font is never changed, so m_chosenFont alone tells the caller whether
    // there is a font to store.
    if (std::optional<QFont> chosen = m_chooseFont(m_chosenFont ? *m_chosenFont : m_font, this)) {
        m_chosenFont = std::move(chosen);
        ShowFont(*m_chosenFont);
    }
}

void COptionsDlg::OnBrowse()
{
    const QString program =
        m_chooseProgram ? m_chooseProgram(this)
                        : QFileDialog::getOpenFileName(this, QStringLiteral("Assembler"), QStringLiteral("/usr/bin"));
    if (program.isEmpty())
        return;
    // Works on the text in the edit, not on the stored command, so arguments typed since the
    // dialog opened are kept. The result goes back into the edit only; Store writes it after OK.
    const std::string strCommand = CommandWithProgram(QFile::encodeName(m_pAssembler->text()).toStdString(),
                                                      QFile::encodeName(program).toStdString());
    m_pAssembler->setText(QFile::decodeName(QByteArray::fromStdString(strCommand)));
}

// Check and Store both use this, so what is refused and what is written follow one rule. One
// leading full stop is dropped: ".foo" and "foo" are the same, while "tar.gz" and "..foo" still
// hold a full stop and give an empty entry.
std::string COptionsDlg::OtherDialectEntry() const
{
    std::string strTyped = QFile::encodeName(m_pOtherExtension->text().trimmed()).toStdString();
    if (!strTyped.empty() && strTyped.front() == '.')
        strTyped.erase(0, 1);
    // As a file name gives it: in lower case; a name with a full stop in it has no entry.
    if (strTyped.empty() || strTyped.find('.') != std::string::npos)
        return std::string();
    // DialectExtension is given a whole file name, so a made-up stem goes in front of the
    // extension.
    return DialectSettingEntry(DialectExtension("name." + strTyped));
}

// Tests the command, the time limit and the other extension in that order and stops at the first
// bad one, so the user sees one message at a time. Nothing is changed but the focus and the
// selection.
bool COptionsDlg::Check()
{
    const std::optional<std::vector<std::string>> words =
        SplitCommandWords(QFile::encodeName(m_pAssembler->text()).toStdString());
    // No value at all means the splitting failed on an open quotation mark; an empty list means
    // there were no words. The first test must come first, as the second looks into the value.
    if (!words || words->empty()) {
        AfxMessageBox(!words ? "The assembler command has a quotation mark that is not closed."
                             : "The assembler command is empty: give the program to run and its arguments.",
                      MB_OK | MB_ICONEXCLAMATION);
        m_pAssembler->setFocus();
        return false;
    }
    bool bNumber = false;
    const int nLimit = m_pTimeLimit->text().trimmed().toInt(&bNumber);
    // toInt gives 0 and clears bNumber for text such as "1.5" or a number too large for an int;
    // "0" does parse and is caught by the lower bound.
    if (!bNumber || nLimit < 1 || nLimit > kLongestAssembleTimeLimit) {
        AfxMessageBox("The time limit must be a whole number of seconds from 1 to " +
                          std::to_string(kLongestAssembleTimeLimit) + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        m_pTimeLimit->setFocus();
        m_pTimeLimit->selectAll();
        return false;
    }
    const QString other = m_pOtherExtension->text().trimmed();
    // A lone full stop counts as nothing typed: it gives no entry, and Store passes over it. Other
    // text without an entry is refused here, since Store would drop it without a word.
    if (!other.isEmpty() && other != QLatin1String(".") && OtherDialectEntry().empty()) {
        AfxMessageBox("The extension \"" + other.toStdString() +
                          "\" cannot have a dialect of its own: an extension holds only letters, digits and _.",
                      MB_OK | MB_ICONEXCLAMATION);
        m_pOtherExtension->setFocus();
        return false;
    }
    return true;
}

void COptionsDlg::TryAccept()
{
    if (Check())
        accept();
}

// Call it only after Check has returned true, as nothing is tested again here. Values the user
// left alone are written too, so defaults become stored values. The chosen font is not among them;
// OnOptions stores it.
void COptionsDlg::Store() const
{
    CProfile& profile = AfxGetProfile();
    // The command is the system's bytes, as file names are: the program's name need not be UTF-8.
    profile.WriteProfileString(kToolsSection, kAssemblerEntry, QFile::encodeName(m_pAssembler->text()).toStdString());
    profile.WriteProfileInt(kToolsSection, kAssembleTimeLimitEntry, m_pTimeLimit->text().trimmed().toInt());
    for (const auto& [strEntry, pBox] : m_dialects)
        profile.WriteProfileString(kDialectsSection, strEntry, pBox->currentData().toString().toStdString());
    // Comes after the loop on purpose of order: when the extension typed gives an entry that is
    // also in the list, this write is the last and its dialect wins.
    if (const std::string strEntry = OtherDialectEntry(); !strEntry.empty())
        profile.WriteProfileString(kDialectsSection, strEntry,
                                   m_pOtherDialect->currentData().toString().toStdString());
    profile.WriteProfileString(kTextSection, kNewEncodingEntry, m_pEncoding->currentData().toString().toStdString());
    profile.WriteProfileInt(kSessionSection, kSessionRestoreEntry, m_pRestore->isChecked() ? 1 : 0);
}

// ---- The main window's Options command --------------------------------------------------------

void CMainFrame::OnOptions(unsigned /*nID*/)
{
    // The font chooser receives the dialog as its parent, so the font dialog opens over this one
    // and not behind it.
    COptionsDlg dlg(this, InitialDialogFont(),
                    [this](const QFont& initial, QWidget* pParent) { return ChooseFont(initial, pParent); });
    // A runner, when set, takes the place of the modal loop and must itself tell whether the
    // dialog was accepted.
    const bool bAccepted = m_optionsRunner ? m_optionsRunner(dlg) : dlg.exec() == QDialog::Accepted;
    if (!bAccepted)
        return;
    // The settings must be written before the documents are told to read them again below, or they
    // would pick up the old values.
    dlg.Store();
    // Without a choice nothing is stored, so the font the dialog merely started with does not
    // become a setting.
    if (dlg.ChosenFont())
        StoreChosenFont(*dlg.ChosenFont());
    // At once in the open windows: their documents read the font and the dialect again, and every
    // view draws the font at the zoom. The assembler's command and the encoding are read when
    // they are used.
    std::set<CSampleDoc*> documents;
    // Several windows can show one document; the set makes each document read its settings once.
    // Windows that are not child frames, or have no document, are passed over.
    for (QMdiSubWindow* pWindow : m_pMdiArea->subWindowList())
        if (auto* pFrame = qobject_cast<CChildFrame*>(pWindow); pFrame && pFrame->GetDocument())
            documents.insert(pFrame->GetDocument());
    for (CSampleDoc* pDoc : documents)
        pDoc->ReadSettingsAgain();
    // Runs after the documents have read the font again, because the zoom is applied on top of it.
    if (m_pZoom)
        m_pZoom->ApplyToAllViews();
}
