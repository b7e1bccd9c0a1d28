// The reference editor of the comparison bench: QScintilla's base widget with Scintilla's own
// assembler lexer (Debian's QScintilla 2.13 has no QsciLexer for assembler), driven by its
// messages as an editor built on it would be.
#include "bench/compare/TableBench.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kxtable {
namespace {

using Sci = QsciScintillaBase;

// Scintilla's assembler styles (SCE_ASM_*), coloured as Kestrix colours its classes.
constexpr int kAsmComment = 1;
constexpr int kAsmNumber = 2;
constexpr int kAsmString = 3;
constexpr int kAsmCpuInstruction = 6;
constexpr int kAsmRegister = 8;
constexpr int kAsmDirective = 9;
constexpr int kAsmCommentBlock = 11;
constexpr int kAsmCharacter = 12;

constexpr const char* kZ80Instructions =
    "adc add and bit call ccf cp cpd cpdr cpi cpir cpl daa dec di djnz ei ex exx halt im in inc ind indr ini "
    "inir jp jr ld ldd lddr ldi ldir neg nop or otdr otir out outd outi pop push res ret reti retn rl rla rlc "
    "rlca rld rr rra rrc rrca rrd rst sbc scf set sla sra srl sub xor";
constexpr const char* kZ80Registers = "a b c d e h l af bc de hl ix iy sp i r ixh ixl iyh iyl nz z nc po pe p m";
constexpr const char* kDirectives = "org equ db dw ds defb defw defs defm include macro endm if else endif end";

// QScintilla's caret moves reach its bridge only for the widgets its own factory made an
// interface for (and that bridge counts the characters from the start of the text to the caret).
// This factory, installed after QScintilla's and so asked first, gives its widgets Qt's plain
// widget interface instead.
QAccessibleInterface* PlainAccessibleInterface(const QString&, QObject* pObject)
{
    if (auto* pSci = qobject_cast<Sci*>(pObject))
        return new QAccessibleWidget(pSci, QAccessible::EditableText);
    return nullptr;
}

class CReferenceSide : public CEditorSide {
public:
    CReferenceSide()
    {
        m_pSci = std::make_unique<Sci>();
        // QScintilla's accessibility bridge runs on every SCN_MODIFIED that inserts or deletes
        // text, whatever QAccessible says, and counts the characters from the start of the text
        // to the change each time. No modification events: the bridge never runs.
        Send(Sci::SCI_SETMODEVENTMASK, 0);
        static const bool bInstalled = [] {
            QAccessible::installFactory(PlainAccessibleInterface);
            return true;
        }();
        (void)bInstalled;
        Send(Sci::SCI_SETCODEPAGE, 0);
        Send(Sci::SCI_SETLEXER, Sci::SCLEX_ASM);
        m_pSci->SendScintilla(Sci::SCI_SETKEYWORDS, 0ul, kZ80Instructions);
        m_pSci->SendScintilla(Sci::SCI_SETKEYWORDS, 2ul, kZ80Registers);
        m_pSci->SendScintilla(Sci::SCI_SETKEYWORDS, 3ul, kDirectives);
        m_pSci->SendScintilla(Sci::SCI_STYLESETFONT, Sci::STYLE_DEFAULT, "DejaVu Sans Mono");
        Send(Sci::SCI_STYLESETSIZE, Sci::STYLE_DEFAULT, 10);
        Send(Sci::SCI_STYLECLEARALL);
        const std::pair<int, QColor> colors[] = {
            {kAsmComment, QColor(128, 128, 128)},    {kAsmCommentBlock, QColor(128, 128, 128)},
            {kAsmNumber, QColor(128, 0, 0)},         {kAsmString, QColor(128, 0, 0)},
            {kAsmCharacter, QColor(128, 0, 0)},      {kAsmCpuInstruction, QColor(0, 0, 255)},
            {kAsmRegister, QColor(0, 0, 255)},       {kAsmDirective, QColor(0, 128, 192)},
        };
        for (const auto& [nStyle, color] : colors)
            m_pSci->SendScintilla(Sci::SCI_STYLESETFORE, static_cast<unsigned long>(nStyle), color);
        // No line-number margin: Kestrix shows none either.
        Send(Sci::SCI_SETMARGINWIDTHN, 0, 0);
        Send(Sci::SCI_SETMARGINWIDTHN, 1, 0);
        m_pSci->resize(kViewWidth, kViewHeight);
        m_pSci->show();
        QApplication::processEvents();
        m_pSci->activateWindow();
        m_pSci->setFocus();
        QApplication::processEvents();
    }

    const char* Name() const override { return "QScintilla"; }
    QWidget* KeyTarget() override { return m_pSci.get(); }
    QWidget* PaintSurface() override { return m_pSci->viewport(); }

    void Unload() override
    {
        Send(Sci::SCI_CLEARALL);
        Send(Sci::SCI_EMPTYUNDOBUFFER);
    }

    bool Load(const std::string& path) override
    {
        // An editor's open on QScintilla: the file read whole, set as the text without undo
        // history, the caret at the top. The file is read as Kestrix reads it (its size from
        // fstat, then read() into a string of that size, no stream), so that the load row
        // compares the editors and not two ways of reading.
        std::string text;
        if (!ReadWhole(path, text))
            return false;
        Send(Sci::SCI_SETUNDOCOLLECTION, 0);
        m_pSci->SendScintilla(Sci::SCI_SETTEXT, text.c_str());
        Send(Sci::SCI_SETUNDOCOLLECTION, 1);
        Send(Sci::SCI_EMPTYUNDOBUFFER);
        Send(Sci::SCI_SETSAVEPOINT);
        Send(Sci::SCI_GOTOPOS, 0);
        return Send(Sci::SCI_GETLENGTH) == long(text.size());
    }

    bool Save(const std::string&) override { return false; }

    bool FindOnce(std::string_view pattern, bool bMatchCase) override
    {
        Send(Sci::SCI_SETSEARCHFLAGS, bMatchCase ? Sci::SCFIND_MATCHCASE : 0);
        Send(Sci::SCI_SETTARGETRANGE, 0, Send(Sci::SCI_GETLENGTH));
        return m_pSci->SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(pattern.size()), std::string(pattern).c_str()) >= 0;
    }

    void ReplaceAll(std::string_view find, std::string_view replace) override
    {
        const std::string strFind(find);
        const std::string strReplace(replace);
        Send(Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_MATCHCASE);
        Send(Sci::SCI_BEGINUNDOACTION);
        long nFrom = 0;
        for (;;) {
            Send(Sci::SCI_SETTARGETRANGE, nFrom, Send(Sci::SCI_GETLENGTH));
            if (m_pSci->SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(strFind.size()), strFind.c_str()) < 0)
                break;
            m_pSci->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(strReplace.size()), strReplace.c_str());
            nFrom = Send(Sci::SCI_GETTARGETEND);
        }
        Send(Sci::SCI_ENDUNDOACTION);
    }

    int CountOccurrences(std::string_view pattern) override
    {
        const char* pText = reinterpret_cast<const char*>(Send(Sci::SCI_GETCHARACTERPOINTER));
        const std::string_view text(pText, size_t(Send(Sci::SCI_GETLENGTH)));
        int nCount = 0;
        for (size_t n = text.find(pattern); n != std::string_view::npos; n = text.find(pattern, n + 1))
            ++nCount;
        return nCount;
    }

    void BareChar(char c) override { m_pSci->SendScintilla(Sci::SCI_ADDTEXT, uintptr_t(1), &c); }
    void BareEnter() override { Send(Sci::SCI_NEWLINE); }
    int LineCount() override { return int(Send(Sci::SCI_GETLINECOUNT)); }
    int RowHeight() override { return int(Send(Sci::SCI_TEXTHEIGHT, 0)); }

private:
    static bool ReadWhole(const std::string& path, std::string& text)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        bool bRead = ::fstat(fd, &st) == 0;
        if (bRead) {
            text.resize(size_t(st.st_size));
            size_t nDone = 0;
            while (bRead && nDone < text.size()) {
                const ssize_t n = ::read(fd, text.data() + nDone, text.size() - nDone);
                if (n < 0 && errno == EINTR)
                    continue;
                bRead = n > 0;
                nDone += bRead ? size_t(n) : 0;
            }
        }
        ::close(fd);
        return bRead;
    }

    long Send(unsigned nMsg, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_pSci->SendScintilla(nMsg, wParam, lParam);
    }

    std::unique_ptr<Sci> m_pSci;
};

}  // namespace

void KeepReferenceAccessibilityOut() {}

std::unique_ptr<CEditorSide> MakeReferenceSide()
{
    return std::make_unique<CReferenceSide>();
}

std::string ReferenceAccessibilityNote()
{
    return "QScintilla 2.13 calls its bridge (QsciAccessibleScintillaBase, which runs SCI_COUNTCHARACTERS from "
           "position 0 on every insert and delete) from its SCN_MODIFIED handler without asking QAccessible (the "
           "call is unconditional in the library's code), so QAccessible::setActive(false) and a factory of our "
           "own did not stop it and QT_ACCESSIBILITY=0 cannot; "
           "SCI_SETMODEVENTMASK(0) does (no SCN_MODIFIED is sent), and the caret-move path (also counting from 0) "
           "is skipped by a factory installed after QScintilla's that gives QsciScintillaBase a plain "
           "QAccessibleWidget; checked with gdb: no "
           "QAccessible::updateAccessibility call from the library during the run";
}

}  // namespace kxtable
