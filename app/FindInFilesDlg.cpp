// The Find in Files dialog, built in code: a form of edits and check boxes, Find and Cancel.
#include "app/FindInFilesDlg.h"

#include "platform/Profile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The constructor reads the settings under these names and Store() writes them, so a renamed entry
// loses the value a user has saved.
constexpr const char* kFindWhatEntry = "FindWhat";
constexpr const char* kFolderEntry = "Folder";
constexpr const char* kTypesEntry = "FileTypes";
constexpr const char* kMatchCaseEntry = "MatchCase";
constexpr const char* kWholeWordEntry = "WholeWord";
constexpr const char* kRegexEntry = "RegExp";
constexpr const char* kSubfoldersEntry = "Subfolders";

// For the folder alone: it is a file name and goes through the system's file name encoding, while
// the pattern and the file types are kept as UTF-8.
QString FromBytes(const std::string& str)
{
    return QFile::decodeName(QByteArray::fromStdString(str));
}

std::string ToBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QCheckBox* CheckBox(const char* pszText, bool bChecked, QWidget* pParent)
{
    auto* pBox = new QCheckBox(QString::fromUtf8(pszText), pParent);
    pBox->setChecked(bChecked);
    return pBox;
}

}  // namespace

CFindInFilesDlg::CFindInFilesDlg(QWidget* pParent, const std::string& strFolder, const std::string& strFindWhat)
    : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Find in Files"));
    setObjectName(QStringLiteral("FindInFilesDialog"));
    CProfile& profile = AfxGetProfile();
    const std::string strLastFind = profile.GetProfileString(kFindInFilesSection, kFindWhatEntry, "");
    const std::string strLastFolder = profile.GetProfileString(kFindInFilesSection, kFolderEntry, "");

    // A text or folder handed in wins over the stored one; an empty one means that the last value
    // used is shown.
    m_pFind = new QLineEdit(QString::fromUtf8(strFindWhat.empty() ? strLastFind : strFindWhat), this);
    m_pFolder = new QLineEdit(FromBytes(strFolder.empty() ? strLastFolder : strFolder), this);
    m_pTypes = new QLineEdit(
        QString::fromUtf8(profile.GetProfileString(kFindInFilesSection, kTypesEntry, FILESEARCH_DEFAULT_TYPES)), this);
    auto* pBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    // Push buttons in a dialog are auto-default, so Enter with the focus on Browse would open the
    // folder dialog. Without that, Enter goes to Find.
    pBrowse->setAutoDefault(false);
    connect(pBrowse, &QPushButton::clicked, this, &CFindInFilesDlg::OnBrowse);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("Fi&nd what:"), m_pFind);
    auto* pFolderRow = new QHBoxLayout;
    pFolderRow->addWidget(m_pFolder, 1);
    pFolderRow->addWidget(pBrowse);
    pForm->addRow(QStringLiteral("In &folder:"), pFolderRow);
    pForm->addRow(QStringLiteral("File &types:"), m_pTypes);

    // The last argument of each read is the value before anything was stored: subfolders are
    // searched, the other three boxes are off.
    m_pMatchCase = CheckBox("Match &case", profile.GetProfileInt(kFindInFilesSection, kMatchCaseEntry, 0) != 0, this);
    m_pWholeWord =
        CheckBox("Match &whole word only", profile.GetProfileInt(kFindInFilesSection, kWholeWordEntry, 0) != 0, this);
    m_pRegex = CheckBox("Regular e&xpression", profile.GetProfileInt(kFindInFilesSection, kRegexEntry, 0) != 0, this);
    m_pSubfolders =
        CheckBox("Include sub&folders", profile.GetProfileInt(kFindInFilesSection, kSubfoldersEntry, 1) != 0, this);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pFind = pButtons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    pButtons->addButton(QDialogButtonBox::Cancel);
    pFind->setDefault(true);
    // The button does not accept the dialog by itself. With an empty pattern or folder nothing
    // happens and the dialog stays open; otherwise the values are stored first and the dialog
    // closes. Cancel goes straight to reject() and leaves the settings as they were.
    connect(pButtons, &QDialogButtonBox::accepted, this, [this] {
        if (m_pFind->text().isEmpty() || m_pFolder->text().isEmpty())
            return;
        Store();
        accept();
    });
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    for (QCheckBox* pBox : {m_pMatchCase, m_pWholeWord, m_pRegex, m_pSubfolders})
        pLayout->addWidget(pBox);
    pLayout->addWidget(pButtons);
    // The text from last time is selected, so typing replaces it.
    m_pFind->selectAll();
    m_pFind->setFocus();
    // The height comes from the layout, so this must follow the adding of the last widget.
    resize(460, sizeHint().height());
}

void CFindInFilesDlg::OnBrowse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("In Folder"), m_pFolder->text());
    // A cancelled folder dialog gives an empty string, and the folder already typed is kept.
    if (!folder.isEmpty())
        m_pFolder->setText(folder);
}

// Reads the widgets directly, so it can still be called after exec() has returned, as long as the
// dialog object lives. The folder is not part of the options; the caller takes it from Folder().
FileSearchOptions CFindInFilesDlg::Options() const
{
    FileSearchOptions options;
    options.strPattern = m_pFind->text().toStdString();
    options.bMatchCase = m_pMatchCase->isChecked();
    options.bWholeWord = m_pWholeWord->isChecked();
    options.bRegex = m_pRegex->isChecked();
    options.bSubfolders = m_pSubfolders->isChecked();
    options.strTypes = m_pTypes->text().toStdString();
    return options;
}

std::string CFindInFilesDlg::Folder() const
{
    return ToBytes(m_pFolder->text());
}

void CFindInFilesDlg::Store() const
{
    CProfile& profile = AfxGetProfile();
    // Stored in the forms the constructor reads back: UTF-8 for the pattern and types, the
    // system's bytes for the folder, and 1 or 0 for each box, which is tested there with != 0.
    profile.WriteProfileString(kFindInFilesSection, kFindWhatEntry, m_pFind->text().toStdString());
    profile.WriteProfileString(kFindInFilesSection, kFolderEntry, Folder());
    profile.WriteProfileString(kFindInFilesSection, kTypesEntry, m_pTypes->text().toStdString());
    profile.WriteProfileInt(kFindInFilesSection, kMatchCaseEntry, m_pMatchCase->isChecked());
    profile.WriteProfileInt(kFindInFilesSection, kWholeWordEntry, m_pWholeWord->isChecked());
    profile.WriteProfileInt(kFindInFilesSection, kRegexEntry, m_pRegex->isChecked());
    profile.WriteProfileInt(kFindInFilesSection, kSubfoldersEntry, m_pSubfolders->isChecked());
}
