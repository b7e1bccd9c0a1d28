// The application's document: one open file's text buffer, whose modified state is the
// document's, and the font every view of the document starts with.
#pragma once

#include "app/Document.h"
#include "app/FileProgress.h"
#include "z80/LabelIndex.h"
#include "asmview/TextDocument.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Font.h"

#include <sys/types.h>

class CSampleDoc;

// Which file a path names and which version of it: identity (device, inode), modification
// time in nanoseconds and size. Two stamps that differ mean another program changed,
// replaced or deleted the file in between.
struct FileStamp {
    bool bExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    long long nMtimeSec = 0;
    long nMtimeNsec = 0;
    long long nSize = 0;

    static FileStamp Of(const std::string& strPath);
    bool operator==(const FileStamp&) const = default;
};

// What CheckFileOnDisk found.
enum class DiskCheck { Unchanged, Reloaded, KeptText, DeletedReported };

// The document's buffer. Its changes mark the document modified rather than the buffer, so
// the buffer's own flag stays false and only a successful save (or a new or opened file)
// clears the document's: undoing back to the saved text leaves the document modified.
class CDocBuffer : public CVantorTextBuffer {
public:
    explicit CDocBuffer(CSampleDoc* pOwner) : m_pOwner(pOwner) {}

    void SetModified(bool bModified = true) override;
    const std::vector<CView*>& AttachedViews() const { return m_views; }

    CSampleDoc* m_pOwner;
};

class CSampleDoc : public CDocument, public CTextDocument {
public:
    // Builds the buffer and reads the default font from the settings ("Default Font").
    explicit CSampleDoc(CDocumentHost* pHost = nullptr);
    ~CSampleDoc() override;

    // CTextDocument
    CVantorTextBuffer* GetTextBuffer() override { return &m_textBuffer; }
    const LOGFONT& GetDefaultFont() override { return m_defaultFont; }
    CLabelIndex* GetLabelIndex() override { return &m_labelIndex; }
    Z80Dialect GetDialect() override { return m_dialect; }
    std::string GetSourcePath() override { return GetPathName(); }
    // Through the host's open documents.
    std::unique_ptr<CIncludedLabels> MakeIncludedLabels() override;
    // Open included files give their unsaved text; the others are read from disk, in the dialect
    // the settings give their names.
    std::vector<CFoundLabel> CollectIncludedLabels() override;
    CDocBuffer& Buffer() { return m_textBuffer; }
    // Reads the font ("Default Font") and the dialect of the file's extension ("Dialects") from
    // the settings again, as the Options dialog's OK asks; the views take the font from the
    // application.
    void ReadSettingsAgain();

    // One empty line with DOS line ends.
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& strPath) override;
    // A failed save tells the user which file and why (read-only, disk full, no permission).
    // Saving over the document's own file after another program changed it asks first.
    bool OnSaveDocument(const std::string& strPath) override;
    void DeleteContents() override;
    // Takes the dialect of the new name, and colours and indexes the text in it.
    void OnPathNameChanged() override;

    // ---- The file on disk ---------------------------------------------------------------------
    // Compares the file with the version last loaded or saved. Changed: asks whether to reload
    // (warning that the changes are lost when the document is modified); a version the user
    // kept the text against is not asked about again, nor is any later one until
    // AskAboutDiskChangesAgain or a save. Deleted: says so once, until the file is back or the
    // document is saved.
    DiskCheck CheckFileOnDisk();
    // The program came back to the front: a change after the last No is asked about again.
    void AskAboutDiskChangesAgain() { m_bQuietAfterNo = false; }
    // Reads the file again; every view keeps its caret's line. False (text kept) when the file
    // cannot be read. A long reload shows its progress but cannot be cancelled: the old text is
    // gone once it has begun.
    bool ReloadFromDisk();
    const FileStamp& LoadedStamp() const { return m_loadedStamp; }
    // Whether the user stopped the last load or save from its progress window.
    bool FileTaskCancelled() const { return m_bFileTaskCancelled; }

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

protected:
    void OnReadOnly(unsigned nID);
    void OnUpdateReadOnly(CCmdUI* pCmdUI);
    // Reads the unmodified file again as 8-bit text when it is UTF-8 now, or as UTF-8 when it
    // is 8-bit and its bytes are valid UTF-8; the choice holds for the reloads after it.
    void OnReopenEncoding(unsigned nID);
    void OnUpdateReopenEncoding(CCmdUI* pCmdUI);

    CDocBuffer m_textBuffer;
    LOGFONT m_defaultFont;
    void ReadFontSetting();
    // Until the document has a name: a new document is saved as a .kas file.
    Z80Dialect m_dialect = Z80Dialect::Kas;
    // Over m_textBuffer, so declared after it.
    CLabelIndex m_labelIndex{m_textBuffer, m_dialect};

private:
    // Loads or saves the buffer, with a progress window over the host's window when it takes
    // long; errno is left as the buffer left it.
    bool RunFileTask(FileTask task, const std::string& strPath, FileCancel cancel = FileCancel::Allowed);

    // The file as this document last read or wrote it.
    FileStamp m_loadedStamp;
    // The changed version the user chose to keep the text against.
    FileStamp m_keptAgainstStamp;
    // Set by a No: a program that writes the file again and again would otherwise bring the
    // question back at once after every answer, and Save could never be reached.
    bool m_bQuietAfterNo = false;
    bool m_bDeletionReported = false;
    bool m_bFileTaskCancelled = false;

    static const CommandEntry<CSampleDoc> kCommandMap[];
};

inline constexpr const char* kDialectsSection = "Dialects";
// The dialect of a file by the settings ("Dialects", one entry per extension, "kas" or "z80"); an
// entry that is missing is written with the default for the extension.
Z80Dialect DialectSettingOf(const std::string& strPath);

// The text of the message shown when saving to strPath failed with nError (errno); strCopyLeft
// names the file that holds the complete new text when the failed save left one.
std::string SaveFailureMessage(const std::string& strPath, int nError, const std::string& strCopyLeft = {});
