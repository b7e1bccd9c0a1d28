// The application's document: its buffer's loading and saving, its default font and the
// Read Only command.
#include "app/SampleDoc.h"

#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "res/Resource.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFontSection = "Default Font";
// The character set the document's font asks for (Cyrillic, as the font was first chosen).
constexpr uint8_t kDocumentCharSet = 204;

// Whether the target exists and may not be written: no write bit at all, or no right to.
bool IsReadOnlyTarget(const std::string& strPath)
{
    struct stat st {};
    if (stat(strPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return (st.st_mode & 0222) == 0 || access(strPath.c_str(), W_OK) != 0;
}

bool IsDirectory(const std::string& strPath)
{
    struct stat st {};
    return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void CDocBuffer::SetModified(bool bModified)
{
    if (m_pOwner)
        m_pOwner->SetModifiedFlag(bModified);
}

const CommandEntry<CSampleDoc> CSampleDoc::kCommandMap[] = {
    {CMD_READ_ONLY, CMD_READ_ONLY, &CSampleDoc::OnReadOnly, &CSampleDoc::OnUpdateReadOnly},
};

CSampleDoc::CSampleDoc(CDocumentHost* pHost) : CDocument(pHost), m_textBuffer(this)
{
    // Read for every new or opened document, so that the font chosen last applies to it. The
    // stored size is in tenths of a point; its tenth is used as the height as it is.
    CProfile& profile = AfxGetProfile();
    m_defaultFont.lfHeight = profile.GetProfileInt(kFontSection, "Size", 160) / 10;
    m_defaultFont.lfWeight = FW_NORMAL;
    m_defaultFont.lfCharSet = kDocumentCharSet;
    m_defaultFont.SetFaceName(profile.GetProfileString(kFontSection, "FaceName", "Courier New"));
}

CSampleDoc::~CSampleDoc() = default;

bool CSampleDoc::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CSampleDoc>(this, kCommandMap, nID, pCmdUI) || CDocument::OnCmdMsg(nID, pCmdUI);
}

bool CSampleDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_textBuffer.CreateEmpty(EOL_DOS);
    return true;
}

bool CSampleDoc::OnOpenDocument(const std::string& strPath)
{
    if (!CDocument::OnOpenDocument(strPath))
        return false;
    return m_textBuffer.LoadFile(strPath.c_str());
}

bool CSampleDoc::OnSaveDocument(const std::string& strPath)
{
    errno = 0;
    if (m_textBuffer.SaveFile(strPath.c_str()))
        return true;
    const int nError = errno;
    AfxMessageBox(SaveFailureMessage(strPath, nError), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::string SaveFailureMessage(const std::string& strPath, int nError)
{
    // A read-only target gets words of its own rather than the bare "Permission denied" of the
    // code the saver leaves in errno.
    std::string strReason;
    if (IsReadOnlyTarget(strPath))
        strReason = "The file is read-only.";
    else if (IsDirectory(strPath))
        strReason = std::string(std::strerror(EISDIR)) + ".";
    else if (nError != 0)
        strReason = std::string(std::strerror(nError)) + ".";
    else
        strReason = "The file could not be written.";
    return "Cannot save the file \"" + strPath + "\".\n" + strReason + "\nThe document has not been saved.";
}

void CSampleDoc::DeleteContents()
{
    CDocument::DeleteContents();
    m_textBuffer.ReleaseAll();
}

void CSampleDoc::OnReadOnly(unsigned /*nID*/)
{
    if (m_textBuffer.IsReadOnly()) {
        m_textBuffer.SetReadOnly(false);
        return;
    }
    m_textBuffer.SetReadOnly(true);
    AfxMessageBox("Document now read-only!");
}

void CSampleDoc::OnUpdateReadOnly(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_textBuffer.IsReadOnly() ? 1 : 0);
}
