// The comparison bench's shared parts: the editor under test (Kestrix, or the reference editor
// when it is built), key delivery and paint counting on a widget, best-of-N timing, and the
// table the scenarios fill in.
#pragma once

#include <QObject>
#include <QRect>
#include <QRegion>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kxtable {

constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 900;

// One editor as the scenarios drive it: a window of 1200 × 900 showing one document, coloured
// by its assembler lexer. Every call works on the document loaded last.
class CEditorSide {
public:
    virtual ~CEditorSide() = default;
    virtual const char* Name() const = 0;
    // The widget that receives key events, and the one that paints the text.
    virtual QWidget* KeyTarget() = 0;
    virtual QWidget* PaintSurface() = 0;
    // The editor's open path: the file read and shown in the window (not painted yet).
    virtual bool Load(const std::string& path) = 0;
    // Closes what Load opened, outside the timing, so that each Load times a first open.
    virtual void Unload() {}
    // The editor's save of the document; the reference has none of its own (false).
    virtual bool Save(const std::string& path) = 0;
    // A search from the top to the end of the text, without wrapping; true on a hit.
    virtual bool FindOnce(std::string_view pattern, bool bMatchCase) = 0;
    // Every case-sensitive occurrence replaced, as one undo step.
    virtual void ReplaceAll(std::string_view find, std::string_view replace) = 0;
    // The same with a regular expression and the replacement's groups (Kestrix only); false
    // where the editor is not measured so.
    virtual bool ReplaceAllRegex(std::string_view, std::string_view) { return false; }
    // The case-sensitive occurrences in the text, counted outside the editor's search.
    virtual int CountOccurrences(std::string_view pattern) = 0;
    // The key path without the window: one typed character, and Enter, as the editor's own
    // command (Kestrix: the key event; reference: its bare text message).
    virtual void BareChar(char c) = 0;
    virtual void BareEnter() = 0;
    virtual int LineCount() = 0;
    virtual int RowHeight() = 0;
    // The caret's own rectangle in the paint surface; empty when the editor does not say.
    virtual QRect CaretRect() { return {}; }
};

std::unique_ptr<CEditorSide> MakeKestrixSide();
// Null when the reference editor was not built.
std::unique_ptr<CEditorSide> MakeReferenceSide();
// Keeps the reference's accessibility bridge off its edits; called before any widget exists.
void KeepReferenceAccessibilityOut();
// How the reference's accessibility bridge is kept out, for the footnote; empty without it.
std::string ReferenceAccessibilityNote();

// A key press and release sent to the widget, as the window system would deliver them.
void SendKey(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers, const QString& text = {});
void SendChar(QWidget* pTarget, char c);
void SendEnter(QWidget* pTarget);

// Counts the paint events of a widget and keeps the region each painted.
class CPaintWatch : public QObject {
public:
    explicit CPaintWatch(QWidget* pWidget);
    ~CPaintWatch() override;
    CPaintWatch(const CPaintWatch&) = delete;
    CPaintWatch& operator=(const CPaintWatch&) = delete;

    long m_nPaints = 0;
    std::vector<QRegion> m_regions;
    bool m_bKeepRegions = false;

    // Processes events until the widget painted once more; false when it never did.
    bool WaitForPaint();

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    QWidget* m_pWidget;
};

double SecondsSince(std::chrono::steady_clock::time_point t0);

// The best (smallest) time of nReps runs of body, each after an untimed setup.
template <class Setup, class Body>
double BestSeconds(int nReps, Setup setup, Body body)
{
    double dBest = 1e300;
    for (int i = 0; i < nReps; ++i) {
        setup();
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const double d = SecondsSince(t0);
        if (d < dBest)
            dBest = d;
    }
    return dBest;
}

// One row of the table. A negative figure was not measured.
struct Row {
    std::string scenario;
    double kestrix = -1;
    double reference = -1;
    std::string unit;  // "ms", "µs/key", "MB", "rows" ...
    std::string referenceName;
    double target = -1;  // the ratio Kestrix / reference must be at most this; < 0: none
    std::string note;    // added to the target cell
};

class CTable {
public:
    explicit CTable(std::string title) : m_title(std::move(title)) {}
    void Add(Row row) { m_rows.push_back(std::move(row)); }
    Row* Find(std::string_view scenario);
    void Print() const;

private:
    std::string m_title;
    std::vector<Row> m_rows;
};

}  // namespace kxtable
