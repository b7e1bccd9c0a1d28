// The framework's document steps: open checks, saving with Save As, the save-changes question
// and the captions of the document's windows.
#include "app/Document.h"

#include "app/DocumentHost.h"
#include "app/FileName.h"
#include "editor/buffer/BufferFileIo.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"


#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Both entries have a null update handler, so the Save and Save As items stay enabled whether or
// not the document is modified. The two handlers end in DoSave and differ only in the path they
// pass.
const CommandEntry<CDocument> CDocument::kCommandMap[] = {
    {ID_FILE_SAVE, ID_FILE_SAVE, &CDocument::OnFileSave, nullptr},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs, nullptr},
};

bool CDocument::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<CDocument>(this, kCommandMap, nID, pCmdUI);
}

void CDocument::SetTitle(const std::string& strTitle)
{
    m_strTitle = strTitle;
    UpdateFrameTitles();
}

void CDocument::SetPathName(const std::string& strPathName, bool bAddToRecentFiles)
{
    m_strPathName = AbsoluteFileName(strPathName);
    SetTitle(LastPartOfFileName(m_strPathName));
    if (bAddToRecentFiles && m_pHost)
        m_pHost->AddToRecentFileList(m_strPathName);
    OnPathNameChanged();
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& strPath)
{
    m_bOpenFailureReported = false;
    // Every way of opening a file comes here first: a folder, a device, a FIFO or a socket is
    // refused before anything is read, without waiting on a FIFO that has no writer.
    struct stat st;
    const int fd = kxfile::OpenRegularFile(strPath.c_str(), O_RDONLY, st);
    if (fd < 0) {
        ReportOpenFailure(strPath, errno);
        return false;
    }
    close(fd);
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

std::string NotRegularFileMessage(const std::string& strPath)
{
    return "\"" + strPath + "\" is not a regular file.";
}

void CDocument::ReportOpenFailure(const std::string& strPath, int nError)
{
    // EFBIG from the loader: a line longer than the text buffer can hold.
    if (nError == EFBIG)
        AfxMessageBox(strPath.substr(strPath.rfind('/') + 1) + " has a line longer than 2147483647 bytes.",
                      MB_OK | MB_ICONEXCLAMATION);
    else if (kxfile::IsSpecialFile(strPath.c_str()))
        AfxMessageBox(NotRegularFileMessage(strPath), MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox("Cannot open the file \"" + strPath + "\".\n" + std::strerror(nError) + ".",
                      MB_OK | MB_ICONEXCLAMATION);
    m_bOpenFailureReported = true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // Yes passes on the result of the save, so a cancelled Save As or a failed write also keeps
    // the document open. An answer other than Yes or No counts as Cancel.
    switch (AfxMessageBox("Save changes to " + m_strTitle + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoSave(const std::string& strPath, bool bReplaceName)
{
    std::string strTarget = strPath;
    if (strTarget.empty()) {
        if (!m_pHost)
            return false;
        const QString suggested = FileNameForDisplay(m_strPathName.empty() ? m_strTitle : m_strPathName);
        const QString chosen = m_pHost->PromptForFileName(FileDialogKind::SaveAs, suggested);
        if (chosen.isEmpty())
            return false;
        strTarget = FileNameFromQt(chosen);
    }
    // A failed save has told the user why; the document keeps its name and stays modified.
    if (!OnSaveDocument(strTarget))
        return false;
    // The name changes only after the write has succeeded. With bReplaceName false the file is
    // written, but path, title and recent-file list stay as they are.
    if (bReplaceName)
        SetPathName(strTarget);
    return true;
}

bool CDocument::DoFileSave()
{
    return DoSave(m_strPathName);
}

void CDocument::OnFileSave(unsigned /*nID*/)
{
    DoFileSave();
}

void CDocument::OnFileSaveAs(unsigned /*nID*/)
{
    // The empty path makes DoSave ask for a name even when the document already has a file.
    DoSave(std::string());
}

void CDocument::AddFrame(CDocumentWindow* pFrame)
{
    m_frames.push_back(pFrame);
    UpdateFrameTitles();
}

void CDocument::RemoveFrame(CDocumentWindow* pFrame)
{
    // The window is taken out of the list, not deleted, and a pointer that is not listed changes
    // nothing. The remaining windows are then renumbered.
    m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), pFrame), m_frames.end());
    UpdateFrameTitles();
}

void CDocument::UpdateFrameTitles()
{
    const QString title = QString::fromStdString(m_strTitle);
    if (m_frames.size() == 1) {
        m_frames.front()->SetFrameTitle(title);
        return;
    }
    // Numbers follow the order of joining: two windows show "main.kas:1" and "main.kas:2", and
    // when the first leaves, the other becomes plain "main.kas".
    for (size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i]->SetFrameTitle(title + QLatin1Char(':') + QString::number(i + 1));
}
