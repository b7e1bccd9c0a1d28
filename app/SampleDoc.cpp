// The application's document: its buffer's loading and saving, its default font and the
// Read Only command.
#include "app/SampleDoc.h"

#include "app/DocumentHost.h"
#include "app/FileName.h"
#include "app/FontSetting.h"
#include "editor/buffer/BufferFileIo.h"
#include "editor/buffer/TabStop.h"
#include "editor/view/VantorTextView.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "z80/Dialect.h"

#include <algorithm>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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

std::string ChangedOnDiskQuestion(const std::string& strPath, bool bModified)
{
    std::string strText = "The file \"" + strPath + "\" has been changed by another program.\n";
    if (bModified)
        strText += "Reloading it discards the changes you have made here.\n";
    return strText + "Do you want to reload it?";
}

std::string DeletedOnDiskMessage(const std::string& strPath)
{
    return "The file \"" + strPath +
           "\" has been deleted or moved by another program.\n"
           "The text stays open here; save it to write the file again.";
}

std::string SaveOverChangedQuestion(const std::string& strPath)
{
    return "The file \"" + strPath +
           "\" has been changed by another program since it was opened or last saved.\n"
           "Saving replaces those changes with the text shown here.\n"
           "Do you want to save it anyway?";
}

bool IsSamePath(const std::string& strA, const std::string& strB)
{
    return AbsoluteFileName(strA) == AbsoluteFileName(strB);
}

}  // namespace

FileStamp FileStamp::Of(const std::string& strPath)
{
    FileStamp stamp;
    struct stat st {};
    if (stat(strPath.c_str(), &st) != 0)
        return stamp;
    stamp.bExists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.nMtimeSec = st.st_mtim.tv_sec;
    stamp.nMtimeNsec = st.st_mtim.tv_nsec;
    stamp.nSize = st.st_size;
    return stamp;
}

void CDocBuffer::SetModified(bool bModified)
{
    if (m_pOwner)
        m_pOwner->SetModifiedFlag(bModified);
}

const CommandEntry<CSampleDoc> CSampleDoc::kCommandMap[] = {
    {CMD_READ_ONLY, CMD_READ_ONLY, &CSampleDoc::OnReadOnly, &CSampleDoc::OnUpdateReadOnly},
    {CMD_REOPEN_ENCODING, CMD_REOPEN_ENCODING, &CSampleDoc::OnReopenEncoding, &CSampleDoc::OnUpdateReopenEncoding},
};

CSampleDoc::CSampleDoc(CDocumentHost* pHost) : CDocument(pHost), m_textBuffer(this)
{
    // Read for every new or opened document, so that the font chosen last applies to it.
    ReadFontSetting();
}

void CSampleDoc::ReadFontSetting()
{
    // The stored size is in tenths of a point; its tenth is used as the height as it is.
    CProfile& profile = AfxGetProfile();
    m_defaultFont.lfHeight =
        profile.GetProfileIntInRange(kFontSection, kFontSizeEntry, 160, kFontSizeMin, kFontSizeMax) / 10;
    m_defaultFont.lfWeight = FW_NORMAL;
    m_defaultFont.lfCharSet = kDocumentCharSet;
    m_defaultFont.SetFaceName(profile.GetProfileString(kFontSection, kFontFaceEntry, "Courier New"));
}

void CSampleDoc::ReadSettingsAgain()
{
    ReadFontSetting();
    OnPathNameChanged();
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
    // Taken before reading: a change made while the file is read then shows as a change.
    const FileStamp stamp = FileStamp::Of(strPath);
    // A file opened anew is read by its bytes, whatever the last one was reopened as.
    m_textBuffer.SetLoadEncoding(LoadEncoding::Detect);
    if (!RunFileTask(FileTask::Open, strPath))
        return false;
    m_loadedStamp = stamp;
    m_keptAgainstStamp = FileStamp();
    m_bQuietAfterNo = false;
    m_bDeletionReported = false;
    return true;
}

bool CSampleDoc::OnSaveDocument(const std::string& strPath)
{
    // A file that is gone is simply written again; one that another program changed is not
    // overwritten without asking.
    if (m_loadedStamp.bExists && IsSamePath(strPath, GetPathName())) {
        const FileStamp now = FileStamp::Of(strPath);
        if (now.bExists && now != m_loadedStamp &&
            AfxMessageBox(SaveOverChangedQuestion(GetPathName()), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    if (RunFileTask(FileTask::Save, strPath)) {
        m_loadedStamp = FileStamp::Of(strPath);
        m_keptAgainstStamp = FileStamp();
        m_bQuietAfterNo = false;
        m_bDeletionReported = false;
        if (CDocumentHost* pHost = GetHost())
            pHost->OnDocumentFileWritten(AbsoluteFileName(strPath));
        return true;
    }
    const int nError = errno;
    // The user's own choice needs no box; the file is as it was and the document stays modified.
    if (m_bFileTaskCancelled) {
        if (CDocumentHost* pHost = GetHost())
            pHost->ShowStatusMessage(CFileProgress::CancelledText(FileTask::Save, strPath));
        return false;
    }
    AfxMessageBox(SaveFailureMessage(strPath, nError, m_textBuffer.SaveCopyLeft()), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CSampleDoc::RunFileTask(FileTask task, const std::string& strPath, FileCancel cancel)
{
    CDocumentHost* pHost = GetHost();
    bool bDone = false;
    int nError = 0;
    {
        CFileProgress progress(m_textBuffer, task, strPath, pHost ? pHost->ProgressParent() : nullptr, cancel);
        errno = 0;
        bDone = task == FileTask::Open ? m_textBuffer.LoadFile(strPath.c_str()) : m_textBuffer.SaveFile(strPath.c_str());
        nError = errno;
        m_bFileTaskCancelled = !bDone && progress.WasCancelled();
    }
    // Closing the progress window may have set errno again.
    errno = nError;
    return bDone;
}

std::string SaveFailureMessage(const std::string& strPath, int nError, const std::string& strCopyLeft)
{
    // A read-only target gets words of its own rather than the bare "Permission denied" of the
    // code the saver leaves in errno.
    std::string strReason;
    if (kxfile::IsSpecialFile(strPath.c_str()))
        strReason = NotRegularFileMessage(strPath);
    else if (IsReadOnlyTarget(strPath))
        strReason = "The file is read-only.";
    else if (IsDirectory(strPath))
        strReason = std::string(std::strerror(EISDIR)) + ".";
    else if (nError != 0)
        strReason = std::string(std::strerror(nError)) + ".";
    else
        strReason = "The file could not be written.";
    // The file itself may be cut short then; the user needs to know where the text is whole.
    if (!strCopyLeft.empty())
        strReason += "\nThe complete new text is kept in \"" + strCopyLeft + "\".";
    return "Cannot save the file \"" + strPath + "\".\n" + strReason + "\nThe document has not been saved.";
}

Z80Dialect DialectSettingOf(const std::string& strPath)
{
    const std::string strExtension = DialectExtension(strPath);
    const std::string strEntry = DialectSettingEntry(strExtension);
    if (strEntry.empty())
        return DialectOfFile(strPath);
    // Written when missing, as the assembler's command is, so that the user finds it to change.
    CProfile& profile = AfxGetProfile();
    std::string strValue = profile.GetProfileString(kDialectsSection, strEntry, "");
    if (strValue.empty()) {
        strValue = DialectSettingName(DefaultDialectOf(strExtension));
        profile.WriteProfileString(kDialectsSection, strEntry, strValue);
    }
    return DialectOfFile(strPath, strValue);
}

void CSampleDoc::OnPathNameChanged()
{
    const Z80Dialect dialect = DialectSettingOf(GetPathName());
    if (dialect == m_dialect)
        return;
    m_dialect = dialect;
    m_labelIndex.SetDialect(dialect);
    // The line-end states hold in both dialects; only the words' colours change.
    for (CView* pView : m_textBuffer.AttachedViews())
        if (auto* pTextView = dynamic_cast<CVantorTextView*>(pView))
            pTextView->RepaintLines(pTextView->GetTopLine(), -1);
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

void CSampleDoc::OnReopenEncoding(unsigned /*nID*/)
{
    CCmdUI state(CMD_REOPEN_ENCODING);
    OnUpdateReopenEncoding(&state);
    if (!state.m_bEnabled)
        return;
    m_textBuffer.SetLoadEncoding(m_textBuffer.IsUtf8() ? LoadEncoding::EightBit : LoadEncoding::Detect);
    ReloadFromDisk();
}

void CSampleDoc::OnUpdateReopenEncoding(CCmdUI* pCmdUI)
{
    // Reading the file again would throw changes away; an ASCII file reads alike both ways, and
    // one that is not valid UTF-8 can only be 8-bit.
    const bool bEightBit = m_textBuffer.GetEncoding() == TextEncoding::EightBit;
    const bool bOtherWay = m_textBuffer.IsUtf8() || (bEightBit && m_textBuffer.LoadedValidUtf8());
    pCmdUI->Enable(!GetPathName().empty() && !IsModified() && bOtherWay);
    if (pCmdUI->IsMenuItem())
        pCmdUI->SetText(ResString(bEightBit ? IDS_REOPEN_AS_UTF8 : IDS_REOPEN_AS_8BIT));
}

// ---- The file on disk --------------------------------------------------------------------------

DiskCheck CSampleDoc::CheckFileOnDisk()
{
    if (GetPathName().empty() || !m_loadedStamp.bExists)
        return DiskCheck::Unchanged;
    const FileStamp now = FileStamp::Of(GetPathName());
    if (!now.bExists) {
        if (m_bDeletionReported)
            return DiskCheck::Unchanged;
        m_bDeletionReported = true;
        AfxMessageBox(DeletedOnDiskMessage(GetPathName()), MB_OK | MB_ICONEXCLAMATION);
        return DiskCheck::DeletedReported;
    }
    m_bDeletionReported = false;
    if (now == m_loadedStamp || now == m_keptAgainstStamp || m_bQuietAfterNo)
        return DiskCheck::Unchanged;
    // Reloading a modified document throws the changes away, so Enter must not do it.
    const unsigned nStyle = IsModified() ? MB_ICONEXCLAMATION | MB_DEFBUTTON2 : MB_ICONQUESTION;
    if (AfxMessageBox(ChangedOnDiskQuestion(GetPathName(), IsModified()), MB_YESNO | nStyle) == IDYES &&
        ReloadFromDisk())
        return DiskCheck::Reloaded;
    // Asked once about this version, and about none after it until the program comes back to
    // the front; saving over it still asks.
    m_keptAgainstStamp = now;
    m_bQuietAfterNo = true;
    return DiskCheck::KeptText;
}

bool CSampleDoc::ReloadFromDisk()
{
    struct ViewPlace {
        CVantorTextView* pView;
        CPoint ptCaret;
        int nTopLine;
    };
    std::vector<ViewPlace> places;
    for (CView* pView : m_textBuffer.AttachedViews())
        if (auto* pTextView = dynamic_cast<CVantorTextView*>(pView))
            places.push_back({pTextView, pTextView->CaretPosition(), pTextView->GetTopLine()});
    const bool bReadOnly = m_textBuffer.IsReadOnly();

    // The base step checks that the file can be read (and says why not) before anything is
    // released, so a file that cannot be read leaves the text as it is.
    if (!CDocument::OnOpenDocument(GetPathName()))
        return false;
    const FileStamp stamp = FileStamp::Of(GetPathName());
    // Off the buffer while it is read: a long reload lets the windows paint, and a view must not
    // draw a text that is half there with the line caches of the old one.
    for (const ViewPlace& place : places)
        place.pView->DisconnectBuffer();
    const bool bLoaded = RunFileTask(FileTask::Open, GetPathName(), FileCancel::NotAllowed);
    for (const ViewPlace& place : places)
        place.pView->ConnectBuffer(&m_textBuffer);
    if (!bLoaded) {
        // Released but not read again (the file went between the check and the read): the
        // views need a text, and nothing of it is saved.
        m_textBuffer.CreateEmpty(EOL_DOS);
        SetModifiedFlag(true);
        return false;
    }
    m_loadedStamp = stamp;
    m_keptAgainstStamp = FileStamp();
    m_bQuietAfterNo = false;
    // The document was writable or read-only by the user's choice, not by the file's bits.
    m_textBuffer.SetReadOnly(bReadOnly);

    const int nLastLine = m_textBuffer.LineCount() - 1;
    for (const ViewPlace& place : places) {
        const int nLine = std::min(place.ptCaret.y, nLastLine);
        const int nLength = m_textBuffer.LineLength(nLine);
        int nChar = std::min(place.ptCaret.x, nLength);
        // The file may now be read in the other encoding, where the old caret's byte can be
        // inside a character.
        if (nChar < nLength)
            nChar = CharStartAt(m_textBuffer.LineChars(nLine), nChar, m_textBuffer.GetEncoding());
        const CPoint ptCaret(nChar, nLine);
        place.pView->ScrollToTopLine(std::min(place.nTopLine, nLastLine), true, true);
        place.pView->PlaceCaret(ptCaret);
        place.pView->SetSelOrigin(ptCaret);
        place.pView->SetSelRange(ptCaret, ptCaret);
        place.pView->MakePosVisible(ptCaret);
        // The reset that loading sends does not repaint what is on the screen.
        place.pView->RepaintLines(place.pView->GetTopLine(), -1);
    }
    return true;
}

// Through the host's open documents, so that an open file's unsaved labels and lines count.
std::unique_ptr<CIncludedLabels> CSampleDoc::MakeIncludedLabels()
{
    CDocumentHost* pHost = GetHost();
    return std::make_unique<CIncludedLabels>(
        [pHost](const std::string& strPath) { return pHost ? pHost->OpenLabelIndexOf(strPath) : nullptr; },
        DialectSettingOf);
}

std::vector<CFoundLabel> CSampleDoc::CollectIncludedLabels()
{
    m_labelIndex.Sync();
    if (m_labelIndex.Includes().empty())
        return {};
    return MakeIncludedLabels()->CollectIncluded(m_labelIndex, GetPathName());
}
