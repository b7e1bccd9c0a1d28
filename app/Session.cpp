// The session and the bookmarks of closed files: their text in the settings, and taking them
// from the main window and the texts.
#include "app/Session.h"

#include "app/ChildFrame.h"
#include "app/FileName.h"
#include "app/MainFrame.h"
#include "app/SampleApp.h"
#include "app/SampleDoc.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"
#include "platform/qt/SplitterWidget.h"
#include "platform/qt/ViewHost.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>

#include <sys/stat.h>

namespace {

// A session of more windows than this was not written by us.
constexpr int kMaxSessionWindows = 500;
// Coordinates and line numbers beyond these are no place and no line.
constexpr int kMaxCoordinate = 1000000;
// Well below the largest int, so adding one to an accepted line cannot overflow.
constexpr int kMaxLine = 1 << 30;

// The entries count from 1 while the code counts from 0: "File" with index 0 is "File1".
std::string IndexedEntry(std::string_view name, int nIndex)
{
    return std::string(name) + std::to_string(nIndex + 1);
}

// Empty parts are dropped, so several separators in a row act as one: "a  b" gives "a" and "b".
// The words are views into text and hold only as long as it does.
std::vector<std::string_view> Words(std::string_view text, char cSeparator)
{
    std::vector<std::string_view> words;
    size_t nStart = 0;
    while (nStart <= text.size()) {
        const size_t nEnd = std::min(text.find(cSeparator, nStart), text.size());
        if (nEnd > nStart)
            words.push_back(text.substr(nStart, nEnd - nStart));
        // When no separator is left, nEnd is the text's size, and this step goes past it and ends
        // the loop.
        nStart = nEnd + 1;
    }
    return words;
}

// The whole text has to be the number: an empty text, "12x", a leading space and a value too large
// for an int all give nullopt, as does one outside [nMin, nMax].
std::optional<int> IntOf(std::string_view text, int nMin, int nMax)
{
    int n = 0;
    const auto [pEnd, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || pEnd != text.data() + text.size() || n < nMin || n > nMax)
        return std::nullopt;
    return n;
}

// Exactly nCount integers separated by commas, each in [nMin, nMax].
std::optional<std::vector<int>> IntsOf(std::string_view text, size_t nCount, int nMin, int nMax)
{
    std::vector<int> values;
    // Empty parts count: "1,,2" is not two numbers.
    size_t nStart = 0;
    // Runs at least once, so an empty text is one empty part and is refused; the same goes for the
    // part after a trailing comma, as in "1,2,".
    for (;;) {
        const size_t nEnd = std::min(text.find(',', nStart), text.size());
        const std::optional<int> n = IntOf(text.substr(nStart, nEnd - nStart), nMin, nMax);
        if (!n)
            return std::nullopt;
        values.push_back(*n);
        if (nEnd == text.size())
            break;
        nStart = nEnd + 1;
    }
    if (values.size() != nCount)
        return std::nullopt;
    return values;
}

std::string Joined(std::initializer_list<int> values)
{
    std::string text;
    for (int n : values)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

// ParseSessionWindow knows the first two names; "normal" is written for the reader's sake and
// leaves the field at its default when read.
const char* ShowName(SessionShow show)
{
    switch (show) {
    case SessionShow::Maximized:
        return "maximized";
    case SessionShow::Minimized:
        return "minimized";
    case SessionShow::Normal:
        break;
    }
    return "normal";
}

}  // namespace

bool FileMarks::IsEmpty() const
{
    return marks.empty() && std::all_of(anNumbered.begin(), anNumbered.end(), [](int n) { return n < 0; });
}

// ---- Stored as text ----------------------------------------------------------------------------

std::string FormatSessionWindow(const SessionWindow& window)
{
    std::string text;
    if (window.rcNormal.isValid())
        text += "place=" + Joined({window.rcNormal.x(), window.rcNormal.y(), window.rcNormal.width(),
                                   window.rcNormal.height()}) + " ";
    text += std::string("show=") + ShowName(window.show);
    text += " placed=" + std::to_string(window.bPlaced ? 1 : 0);
    text += " stack=" + std::to_string(window.nStack);
    text += " rows=" + Joined({window.nRows, window.nRowSplit});
    text += " columns=" + Joined({window.nColumns, window.nColumnSplit});
    text += " active=" + Joined({window.nActiveRow, window.nActiveColumn});
    for (const SessionPane& pane : window.panes)
        text += " pane=" + Joined({pane.nRow, pane.nColumn, pane.ptCaret.y, pane.ptCaret.x, pane.nTopLine,
                                   pane.nFirstColumn});
    return text;
}

// Each word is judged by itself: an unknown key, or a value that is malformed or out of range, is
// passed over and its field keeps the default. One damaged word therefore does not cost the rest
// of the window. The words may come in any order, which is why the panes are checked against the
// rows and columns only after the loop.
std::optional<SessionWindow> ParseSessionWindow(std::string_view text)
{
    SessionWindow window;
    for (std::string_view word : Words(text, ' ')) {
        const size_t nEquals = word.find('=');
        if (nEquals == std::string_view::npos)
            continue;
        const std::string_view key = word.substr(0, nEquals);
        const std::string_view value = word.substr(nEquals + 1);
        if (key == "place") {
            // The position may be negative, but the width and height must be above 0.
            if (const auto v = IntsOf(value, 4, -kMaxCoordinate, kMaxCoordinate); v && (*v)[2] > 0 && (*v)[3] > 0)
                window.rcNormal = QRect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
        } else if (key == "show") {
            if (value == "maximized")
                window.show = SessionShow::Maximized;
            else if (value == "minimized")
                window.show = SessionShow::Minimized;
        } else if (key == "placed") {
            if (const auto n = IntOf(value, 0, 1))
                window.bPlaced = *n == 1;
        } else if (key == "stack") {
            if (const auto n = IntOf(value, 0, kMaxSessionWindows))
                window.nStack = *n;
        } else if (key == "rows" || key == "columns") {
            // The pane count, 1 or 2, comes first and the split's position second; both are taken
            // or neither is.
            if (const auto v = IntsOf(value, 2, 0, kMaxCoordinate); v && ((*v)[0] == 1 || (*v)[0] == 2)) {
                (key == "rows" ? window.nRows : window.nColumns) = (*v)[0];
                (key == "rows" ? window.nRowSplit : window.nColumnSplit) = (*v)[1];
            }
        } else if (key == "active") {
            if (const auto v = IntsOf(value, 2, 0, 1)) {
                window.nActiveRow = (*v)[0];
                window.nActiveColumn = (*v)[1];
            }
        } else if (key == "pane") {
            // The order is row, column, caret line, caret byte, top line, first column, as
            // FormatSessionWindow writes it. The caret's line comes before its byte in the text,
            // while CPoint takes x, the byte, first.
            if (const auto v = IntsOf(value, 6, 0, kMaxLine); v && (*v)[0] <= 1 && (*v)[1] <= 1) {
                SessionPane pane;
                pane.nRow = (*v)[0];
                pane.nColumn = (*v)[1];
                pane.ptCaret = CPoint((*v)[3], (*v)[2]);
                pane.nTopLine = (*v)[4];
                pane.nFirstColumn = (*v)[5];
                window.panes.push_back(pane);
            }
        }
    }
    // What lies outside the panes there are is not used.
    std::erase_if(window.panes, [&](const SessionPane& pane) {
        // With rows=1,0 a pane=1,0,... is dropped, as there is no second row to put it in.
        return pane.nRow >= window.nRows || pane.nColumn >= window.nColumns;
    });
    // Both go back to 0 together, since the pair names one pane.
    if (window.nActiveRow >= window.nRows || window.nActiveColumn >= window.nColumns)
        window.nActiveRow = window.nActiveColumn = 0;
    return window;
}

std::string FormatFileMarks(const FileMarks& marks)
{
    std::string text;
    for (int n = 0; n < 10; ++n)
        if (marks.anNumbered[size_t(n)] >= 0)
            text += (text.empty() ? "" : " ") + std::to_string(n) + ":" + std::to_string(marks.anNumbered[size_t(n)]);
    for (int nLine : marks.marks)
        text += (text.empty() ? "" : " ") + std::to_string(nLine);
    return text;
}

// The colon alone tells the two kinds of mark apart. Words that do not parse are skipped, and when
// a digit occurs twice the later line holds.
FileMarks ParseFileMarks(std::string_view text)
{
    FileMarks marks;
    for (std::string_view word : Words(text, ' ')) {
        const size_t nColon = word.find(':');
        if (nColon == std::string_view::npos) {
            if (const auto nLine = IntOf(word, 0, kMaxLine))
                marks.marks.push_back(*nLine);
            continue;
        }
        const auto n = IntOf(word.substr(0, nColon), 0, 9);
        const auto nLine = IntOf(word.substr(nColon + 1), 0, kMaxLine);
        if (n && nLine)
            marks.anNumbered[size_t(*n)] = *nLine;
    }
    return marks;
}

// ---- In the settings ---------------------------------------------------------------------------

bool IsSessionRestoreOn(CProfile& profile)
{
    // Restoring is on unless the settings hold 0.
    return profile.GetProfileInt(kSessionSection, kSessionRestoreEntry, 1) != 0;
}

// The old count has to be read before the new one replaces it; it tells which entries of a longer
// session are left to be blanked.
void WriteSession(CProfile& profile, const SessionState& session)
{
    const int nOld = profile.GetProfileIntInRange(kSessionSection, "Windows", 0, 0, kMaxSessionWindows);
    const int nCount = std::min(int(session.windows.size()), kMaxSessionWindows);
    profile.WriteProfileInt(kSessionSection, "Windows", nCount);
    // Stored counting from 1, with 0 for no active window. An active window cut off by
    // kMaxSessionWindows is stored as 0 too.
    const bool bActive = session.nActive >= 0 && session.nActive < nCount;
    profile.WriteProfileInt(kSessionSection, "Active", bActive ? session.nActive + 1 : 0);
    for (int i = 0; i < nCount; ++i) {
        const SessionWindow& window = session.windows[size_t(i)];
        profile.WriteProfileString(kSessionSection, IndexedEntry("File", i), window.strPath);
        profile.WriteProfileString(kSessionSection, IndexedEntry("Window", i), FormatSessionWindow(window));
    }
    // A longer session before this one leaves nothing behind.
    for (int i = nCount; i < nOld; ++i) {
        profile.WriteProfileString(kSessionSection, IndexedEntry("File", i), "");
        profile.WriteProfileString(kSessionSection, IndexedEntry("Window", i), "");
    }
}

SessionState ReadSession(CProfile& profile)
{
    SessionState session;
    const int nCount = profile.GetProfileIntInRange(kSessionSection, "Windows", 0, 0, kMaxSessionWindows);
    // Back to counting from 0; a stored 0 becomes -1, which matches no window in the loop.
    const int nActive = profile.GetProfileIntInRange(kSessionSection, "Active", 0, 0, nCount) - 1;
    for (int i = 0; i < nCount; ++i) {
        std::string strPath = profile.GetProfileString(kSessionSection, IndexedEntry("File", i), "");
        // Only an absolute path names the same file whatever the current directory is; blanked
        // entries are skipped here too.
        if (strPath.empty() || strPath.front() != '/')
            continue;
        std::optional<SessionWindow> window =
            ParseSessionWindow(profile.GetProfileString(kSessionSection, IndexedEntry("Window", i), ""));
        if (!window)
            continue;
        window->strPath = std::move(strPath);
        // The index is that in the list being built, not the stored one, because skipped entries
        // close up: if the first of three has no path and Active is 3, nActive becomes 1.
        if (i == nActive)
            session.nActive = int(session.windows.size());
        session.windows.push_back(std::move(*window));
    }
    return session;
}

namespace {

// Slot indexes counting from 0, -1 for none. One pass over the slots finds everything
// StoreFileMarks needs to choose a slot and number it.
struct MarkedFileSlots {
    int nMatch = -1;
    int nEmpty = -1;
    int nOldest = -1;
    int nNewestStamp = 0;
};

MarkedFileSlots FindMarkedFileSlots(CProfile& profile, const std::string& strPath)
{
    MarkedFileSlots found;
    int nOldestStamp = 0;
    for (int i = 0; i < kMarkedFileCount; ++i) {
        const std::string strFile = profile.GetProfileString(kBookmarksSection, IndexedEntry("File", i), "");
        // The Closed stamp of an emptied slot stays in the settings, so such a slot is passed over
        // before its stamp can count as oldest or newest.
        if (strFile.empty()) {
            if (found.nEmpty < 0)
                found.nEmpty = i;
            continue;
        }
        if (strFile == strPath)
            found.nMatch = i;
        const int nStamp = profile.GetProfileIntInRange(kBookmarksSection, IndexedEntry("Closed", i), 0, 0, INT32_MAX);
        found.nNewestStamp = std::max(found.nNewestStamp, nStamp);
        // Of equal stamps the lowest slot counts as the oldest.
        if (found.nOldest < 0 || nStamp < nOldestStamp) {
            found.nOldest = i;
            nOldestStamp = nStamp;
        }
    }
    return found;
}

}  // namespace

// The file's own slot is used again if it has one, else the first empty slot, else the one stored
// longest ago. With every slot taken and stamps 4, 9 and 6, the slot with 4 is overwritten and
// gets 10.
void StoreFileMarks(CProfile& profile, const std::string& strPath, const FileMarks& marks)
{
    const MarkedFileSlots found = FindMarkedFileSlots(profile, strPath);
    if (marks.IsEmpty()) {
        // A file without marks takes up no slot: the one it had is emptied for another file, and a
        // file that had none changes nothing.
        if (found.nMatch >= 0) {
            profile.WriteProfileString(kBookmarksSection, IndexedEntry("File", found.nMatch), "");
            profile.WriteProfileString(kBookmarksSection, IndexedEntry("Marks", found.nMatch), "");
        }
        return;
    }
    const int nSlot = found.nMatch >= 0 ? found.nMatch : found.nEmpty >= 0 ? found.nEmpty : found.nOldest;
    if (nSlot < 0)
        return;
    if (nSlot != found.nMatch)
        profile.WriteProfileString(kBookmarksSection, IndexedEntry("File", nSlot), strPath);
    profile.WriteProfileString(kBookmarksSection, IndexedEntry("Marks", nSlot), FormatFileMarks(marks));
    // The stamp is a running number, not a time, so a change of the clock cannot upset the order.
    // It stops at INT32_MAX rather than overflow.
    profile.WriteProfileInt(kBookmarksSection, IndexedEntry("Closed", nSlot),
                            found.nNewestStamp < INT32_MAX ? found.nNewestStamp + 1 : found.nNewestStamp);
}

std::optional<FileMarks> LoadFileMarks(CProfile& profile, const std::string& strPath)
{
    // An empty path would match the first emptied slot.
    if (strPath.empty())
        return std::nullopt;
    for (int i = 0; i < kMarkedFileCount; ++i)
        if (profile.GetProfileString(kBookmarksSection, IndexedEntry("File", i), "") == strPath)
            return ParseFileMarks(profile.GetProfileString(kBookmarksSection, IndexedEntry("Marks", i), ""));
    // No slot for the file, as opposed to a slot whose text gives no marks.
    return std::nullopt;
}

// ---- In the text -------------------------------------------------------------------------------

FileMarks MarksOfBuffer(const CVantorTextBuffer& buffer)
{
    // The numbered bookmarks are looked up one by one and the plain marks gathered line by line,
    // so the plain marks come out in ascending order.
    FileMarks marks;
    for (int n = 0; n < 10; ++n)
        marks.anNumbered[size_t(n)] = buffer.FindLineWithFlag(LineFlagBookmark(n));
    for (int i = 0; i < buffer.LineCount(); ++i)
        if (buffer.LineFlags(i) & LINEFLAG_MARK)
            marks.marks.push_back(i);
    return marks;
}

void ApplyMarksToBuffer(CVantorTextBuffer& buffer, const FileMarks& marks)
{
    const int nLines = buffer.LineCount();
    if (nLines <= 0)
        return;
    for (int n = 0; n < 10; ++n)
        if (const int nLine = marks.anNumbered[size_t(n)]; nLine >= 0)
            buffer.ChangeLineFlag(std::min(nLine, nLines - 1), LineFlagBookmark(n), true, true);
    for (int nLine : marks.marks)
        buffer.ChangeLineFlag(std::min(nLine, nLines - 1), LINEFLAG_MARK, true, false);
}

// ---- In the main window ------------------------------------------------------------------------

SessionState CaptureSession(const CMainFrame& frame)
{
    // Windows without a document, or whose document has no path yet, are left out, as there is no
    // file to open them from again. Without an MDI area the session is empty.
    SessionState session;
    QMdiArea* pArea = frame.MdiArea();
    if (!pArea)
        return session;
    // The topmost window is last in this list, so a higher nStack means further up; RestoreSession
    // raises the windows in that order.
    const QList<QMdiSubWindow*> stacking = pArea->subWindowList(QMdiArea::StackingOrder);
    const CChildFrame* pActive = frame.GetActiveFrame();
    // Creation order decides the order in the session, and so the order in which RestoreSession
    // opens the windows again.
    for (QMdiSubWindow* pWindow : pArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* pFrame = qobject_cast<CChildFrame*>(pWindow);
        if (!pFrame || !pFrame->GetDocument() || pFrame->GetDocument()->GetPathName().empty())
            continue;
        SessionWindow window;
        window.strPath = pFrame->GetDocument()->GetPathName();
        window.rcNormal = pFrame->NormalGeometry();
        // Qt can hold both states for one window, so minimized is asked first and wins.
        window.show = pFrame->isMinimized()   ? SessionShow::Minimized
                      : pFrame->isMaximized() ? SessionShow::Maximized
                                              : SessionShow::Normal;
        window.bPlaced = pFrame->IsPlacedByUser();
        window.nStack = int(stacking.indexOf(pWindow));
        if (const SplitterWidget* pSplitter = pFrame->GetSplitter()) {
            window.nRows = pSplitter->GetRowCount();
            window.nColumns = pSplitter->GetColumnCount();
            // With a single row or column there is no split, and 0 is stored for its position.
            window.nRowSplit = window.nRows > 1 ? pSplitter->RowSplit() : 0;
            window.nColumnSplit = window.nColumns > 1 ? pSplitter->ColumnSplit() : 0;
            for (int r = 0; r < window.nRows; ++r)
                for (int c = 0; c < window.nColumns; ++c) {
                    ViewHost* pHost = pSplitter->PaneHost(r, c);
                    const auto* pView = pHost ? static_cast<const CVantorTextView*>(pHost->GetView()) : nullptr;
                    if (!pView)
                        continue;
                    if (pHost == pSplitter->ActivePane()) {
                        window.nActiveRow = r;
                        window.nActiveColumn = c;
                    }
                    window.panes.push_back(
                        {r, c, pView->CaretPosition(), pView->GetTopLine(), pView->GetFirstColumn()});
                }
        }
        // Taken before the window is added, so the size is the index it is about to get; windows
        // left out above do not count.
        if (pFrame == pActive)
            session.nActive = int(session.windows.size());
        session.windows.push_back(std::move(window));
    }
    return session;
}

namespace {

// The file is not there any more (as opposed to being there but unreadable, which opening it
// reports as it always does).
bool IsGone(const std::string& strPath)
{
    struct stat st;
    // ENOTDIR means that a part of the path that should be a directory is something else, so the
    // file cannot be there either.
    return ::stat(strPath.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A byte index within the line, on the start of a character of a UTF-8 text.
int CharWithinLine(const CVantorTextBuffer& buffer, int nLine, int nChar)
{
    // A stored index may lie past the end or, in a changed file, inside a character. In a line
    // starting with "é", two bytes in UTF-8, index 1 goes back to 0; the end of the line is a
    // valid place and stays. nLine must be a line of the buffer.
    const std::string_view line = buffer.LineText(nLine);
    int n = std::clamp(nChar, 0, int(line.size()));
    if (buffer.IsUtf8())
        while (n > 0 && n < int(line.size()) && utf8::IsContinuation(line[size_t(n)]))
            --n;
    return n;
}

}  // namespace

// The steps build on each other: the window's size first, then the splits within it, then caret
// and scroll position in each pane, and last the active pane. Minimizing and maximizing are left
// to RestoreSession, after all windows are open.
void ApplySessionWindow(CChildFrame& frame, const SessionWindow& window)
{
    if (window.rcNormal.isValid()) {
        // The stored place is that of the normal window, so the window is made normal before it
        // takes it.
        frame.showNormal();
        frame.setGeometry(window.rcNormal);
    }
    frame.SetPlacedByUser(window.bPlaced);
    SplitterWidget* pSplitter = frame.GetSplitter();
    if (!pSplitter)
        return;
    // The splitter takes its size from the window's layout, which otherwise waits for the event
    // loop; a split is judged against that size.
    if (QLayout* pLayout = frame.layout())
        pLayout->activate();
    if (window.nRows == 2)
        pSplitter->SplitRow(window.nRowSplit);
    if (window.nColumns == 2)
        pSplitter->SplitColumn(window.nColumnSplit);
    for (const SessionPane& pane : window.panes) {
        // A stored pane without a host, view or text is skipped, and the others are still set.
        ViewHost* pHost = pSplitter->PaneHost(pane.nRow, pane.nColumn);
        auto* pView = pHost ? static_cast<CPaneView*>(pHost->GetView()) : nullptr;
        CVantorTextBuffer* pBuffer = pView ? pView->GetBuffer() : nullptr;
        if (!pBuffer || pBuffer->LineCount() <= 0)
            continue;
        // The file may have fewer lines now, so the caret's line and the top line are both held to
        // the last one.
        const int nLast = pBuffer->LineCount() - 1;
        const int nLine = std::min(pane.ptCaret.y, nLast);
        const CPoint ptCaret(CharWithinLine(*pBuffer, nLine, pane.ptCaret.x), nLine);
        // The origin and both ends of the selection are the caret's place, so nothing is selected.
        pView->SetSelOrigin(ptCaret);
        pView->SetSelRange(ptCaret, ptCaret);
        pView->PlaceCaret(ptCaret);
        pView->ScrollToTopLine(std::min(pane.nTopLine, nLast), true, true);
        // Not beyond the longest line: far out, the scroll would overflow and leave the bar behind.
        pView->ScrollToFirstColumn(std::min(pane.nFirstColumn, std::max(0, pView->LongestLineColumns())), true, true);
        pView->NoteMarksInBuffer();
    }
    // The splitter is stepped on pane by pane until the wanted one is active. The bound is the
    // largest number of panes, so the loop ends even if that pane never becomes active.
    if (ViewHost* pActive = pSplitter->PaneHost(window.nActiveRow, window.nActiveColumn))
        for (int i = 0; i < SplitterWidget::kMaxRows * SplitterWidget::kMaxColumns; ++i) {
            if (pSplitter->ActivePane() == pActive)
                break;
            pSplitter->ActivateNextPane(false);
        }
}

// Opens the windows in stored order, then sets stacking, minimized and maximized states and the
// active window in passes of their own, since opening another window would disturb them. Files
// that are gone are reported together at the end. The result counts windows, not files.
int RestoreSession(CSampleApp& app, const SessionState& session)
{
    CMainFrame* pMain = app.GetMainFrame();
    if (!pMain)
        return 0;
    std::vector<std::string> gone;
    std::vector<std::pair<CChildFrame*, const SessionWindow*>> opened;
    for (const SessionWindow& window : session.windows) {
        if (IsGone(window.strPath)) {
            // A file that had several windows is listed once.
            if (std::find(gone.begin(), gone.end(), window.strPath) == gone.end())
                gone.push_back(window.strPath);
            continue;
        }
        // A second window of a file is a new window on its document.
        const bool bOpen = std::any_of(app.GetDocuments().begin(), app.GetDocuments().end(),
                                       [&](const auto& pDoc) { return pDoc->GetPathName() == window.strPath; });
        // Comes after bOpen is worked out, because from here on the document would be found among
        // the open ones in either case. A file opened just now has its window as the active frame;
        // one already open gets a further window.
        CSampleDoc* pDoc = app.OpenDocumentFile(window.strPath);
        if (!pDoc)
            continue;
        CChildFrame* pFrame = bOpen ? pMain->CreateChildFrame(pDoc) : pMain->GetActiveFrame();
        if (!pFrame)
            continue;
        ApplySessionWindow(*pFrame, window);
        // The pointer goes into session.windows, which outlives this list; its address later
        // identifies the active window.
        opened.emplace_back(pFrame, &window);
    }
    // The stacking order from the bottom up, then what was minimized or maximized, then the
    // active window.
    std::vector<std::pair<CChildFrame*, const SessionWindow*>> stacked = opened;
    // For stored positions 2, 0 and 1 the windows are raised in the order 0, 1, 2, so the last one
    // ends on top. Equal positions keep the order of opening.
    std::stable_sort(stacked.begin(), stacked.end(),
                     [](const auto& a, const auto& b) { return a.second->nStack < b.second->nStack; });
    for (const auto& [pFrame, pWindow] : stacked)
        pFrame->raise();
    for (const auto& [pFrame, pWindow] : opened) {
        if (pWindow->show == SessionShow::Minimized)
            pFrame->showMinimized();
        else if (pWindow->show == SessionShow::Maximized)
            pFrame->showMaximized();
    }
    CChildFrame* pActive = nullptr;
    // Compared by address rather than by path, which tells two windows of one file apart. The test
    // for a negative index has to come first, as it guards the access to the list.
    for (const auto& [pFrame, pWindow] : opened)
        if (session.nActive >= 0 && pWindow == &session.windows[size_t(session.nActive)])
            pActive = pFrame;
    // When the active window is not among those opened, the topmost one takes its place.
    if (!pActive && !stacked.empty())
        pActive = stacked.back().first;
    if (pActive)
        pMain->ActivateFrame(pActive);
    // Shown only once the windows are in place, so the message does not hold up the restoring.
    if (!gone.empty()) {
        std::string strMessage = gone.size() == 1
                                     ? "This file of the last session no longer exists and was not opened:\n"
                                     : "These files of the last session no longer exist and were not opened:\n";
        for (const std::string& strPath : gone)
            strMessage += "\n" + FileNameForDisplay(strPath).toStdString();
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
    }
    return int(opened.size());
}
