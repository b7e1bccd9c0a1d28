// The application's document: one open file's text buffer, whose modified state is the
// document's, and the font every view of the document starts with.
#pragma once

#include "app/Document.h"
#include "asmview/TextDocument.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "platform/Font.h"

class CSampleDoc;

// The document's buffer. Its changes mark the document modified rather than the buffer, so
// the buffer's own flag stays false and only a successful save (or a new or opened file)
// clears the document's: undoing back to the saved text leaves the document modified.
class CDocBuffer : public CVantorTextBuffer {
public:
    explicit CDocBuffer(CSampleDoc* pOwner) : m_pOwner(pOwner) {}

    void SetModified(bool bModified = true) override;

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
    CDocBuffer& Buffer() { return m_textBuffer; }

    // One empty line with DOS line ends.
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& strPath) override;
    // A failed save tells the user which file and why (read-only, disk full, no permission).
    bool OnSaveDocument(const std::string& strPath) override;
    void DeleteContents() override;

    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

protected:
    void OnReadOnly(unsigned nID);
    void OnUpdateReadOnly(CCmdUI* pCmdUI);

    CDocBuffer m_textBuffer;
    LOGFONT m_defaultFont;

private:
    static const CommandEntry<CSampleDoc> kCommandMap[];
};

// The text of the message shown when saving to strPath failed with nError (errno).
std::string SaveFailureMessage(const std::string& strPath, int nError);
