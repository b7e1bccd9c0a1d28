// Kestrix in the comparison bench: the edit view coloured by the assembler parser in the Qt
// view host, its document's buffer, the Replace dialog's Replace All and the view's search.
#include "bench/BenchAsmView.h"
#include "bench/compare/TableBench.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "editor/edit/VantorEditView.h"
#include "platform/MessageBox.h"
#include "platform/qt/ViewHost.h"
#include "tests/support/FakeDialog.h"

#include <QApplication>

namespace kxtable {
namespace {

// Puts the edit view and its text buffer behind the CEditorSide interface, so that the bench can
// drive them like another editor. The buffer belongs to this object and the view to its host,
// while the view only points at the buffer; each change of buffer therefore has to reach the view
// before the old buffer goes. Keys and painting go through the host, searches through the view,
// and replacing through a real dialog object without a window on screen. After Unload there is no
// buffer, so saving, counting and line queries need a successful Load first.
class CKestrixSide : public CEditorSide {
public:
    CKestrixSide()
    {
        m_pBuffer = std::make_unique<CVantorTextBuffer>();
        m_pBuffer->CreateEmpty(EOL_DOS);
        auto pView = std::make_unique<CBenchAsmView<CVantorEditView>>();
        // Taken before the move below hands the view to the host, which owns it from then on.
        m_pView = pView.get();
        m_pView->m_pBenchBuffer = m_pBuffer.get();
        m_pHost = std::make_unique<ViewHost>(std::move(pView));
        m_pHost->resize(kViewWidth, kViewHeight);
        m_pHost->show();
        // Delivers the pending show and resize events, so that InitialUpdate runs on a host that
        // has already processed them.
        QApplication::processEvents();
        m_pHost->InitialUpdate();
        m_pHost->activateWindow();
        m_pHost->setFocus();
        QApplication::processEvents();
    }
    ~CKestrixSide() override
    {
        // The host goes first because its view still points at the buffer.
        m_pHost.reset();
        m_pBuffer.reset();
    }

    const char* Name() const override { return "Kestrix"; }
    QWidget* KeyTarget() override { return m_pHost.get(); }
    QWidget* PaintSurface() override { return m_pHost->viewport(); }

    bool Load(const std::string& path) override
    {
        // The document's open: a new buffer reads the file, and the view attaches to it.
        auto pBuffer = std::make_unique<CVantorTextBuffer>();
        // A failed read returns before the view is touched, so the previous document stays
        // attached and usable.
        if (!pBuffer->LoadFile(path.c_str()))
            return false;
        m_pView->m_pBenchBuffer = pBuffer.get();
        m_pView->ConnectBuffer(pBuffer.get());
        // Destroys the old buffer, hence only after the view has been connected to the new one.
        m_pBuffer = std::move(pBuffer);
        return true;
    }

    void Unload() override
    {
        m_pView->m_pBenchBuffer = nullptr;
        m_pView->DisconnectBuffer();
        m_pBuffer.reset();
    }

    bool Save(const std::string& path) override { return m_pBuffer->SaveFile(path.c_str()); }

    bool FindOnce(std::string_view pattern, bool bMatchCase) override
    {
        CPoint ptFound;
        // The search starts at the top of the text; the position found is dropped, as only success
        // counts.
        return m_pView->SearchText(pattern, CPoint(0, 0), bMatchCase ? SEARCH_MATCH_CASE : 0u, false, ptFound);
    }

    void ReplaceAll(std::string_view find, std::string_view replace) override { RunReplaceAll(find, replace, false); }

    bool ReplaceAllRegex(std::string_view find, std::string_view replace) override
    {
        RunReplaceAll(find, replace, true);
        // Says that regular expressions are supported, not that anything was replaced.
        return true;
    }

    void RunReplaceAll(std::string_view find, std::string_view replace, bool bRegExp)
    {
        // The count the dialog reports at the end is answered, as the user would.
        const MessageBoxHandler previous = AfxSetMessageBoxHandler([](std::string_view, unsigned) { return IDOK; });
        m_pView->PlaceCaret(CPoint(0, 0));
        // As the Replace command opens it without a selection; the button the user presses.
        CReplaceDlg dialog(m_pView);
        dialog.m_strFindWhat = std::string(find);
        dialog.m_strReplaceWith = std::string(replace);
        dialog.m_bCaseSensitive = true;
        dialog.m_bWholeWordsOnly = false;
        dialog.m_bRegExp = bRegExp;
        dialog.m_iScope = 1;
        dialog.m_bSelectionScopeAllowed = false;
        CFakeDialogWindow wnd(dialog);
        dialog.Attach(&wnd);
        dialog.OnInitDialog();
        dialog.OnCommand(IDC_REPLACE_ALL, BN_CLICKED);
        // Detaches while the fake window still exists: declared after the dialog, it is destroyed
        // before it.
        dialog.Attach(nullptr);
        AfxSetMessageBoxHandler(previous);
    }

    int CountOccurrences(std::string_view pattern) override
    {
        int nCount = 0;
        for (int nLine = 0; nLine < m_pBuffer->LineCount(); ++nLine) {
            const std::string_view line = m_pBuffer->LineText(nLine);
            // Stepping on by one byte counts overlapping matches: "aa" in "aaa" is found at 0 and
            // 1, giving 2. A match across a line end is not counted.
            for (size_t n = line.find(pattern); n != std::string_view::npos; n = line.find(pattern, n + 1))
                ++nCount;
        }
        return nCount;
    }

    void BareChar(char c) override { SendChar(m_pHost.get(), c); }
    void BareEnter() override { SendEnter(m_pHost.get()); }
    int LineCount() override { return m_pBuffer->LineCount(); }
    int RowHeight() override { return m_pView->RowHeight(); }
    QRect CaretRect() override { return m_pHost->CaretRect(); }

private:
    std::unique_ptr<CVantorTextBuffer> m_pBuffer;
    std::unique_ptr<ViewHost> m_pHost;
    // Not owned; valid only as long as m_pHost holds the view.
    CBenchAsmView<CVantorEditView>* m_pView = nullptr;
};

}  // namespace

// Needs a running QApplication, since the constructor creates and shows a widget at once.
std::unique_ptr<CEditorSide> MakeKestrixSide()
{
    return std::make_unique<CKestrixSide>();
}

}  // namespace kxtable
