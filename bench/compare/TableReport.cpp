// Key delivery, paint counting and the markdown table of the comparison bench.
#include "bench/compare/TableBench.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kxtable {

// Delivers synthetic keys to a widget, counts its paints and prints measured rows as a markdown
// table. Keys go through sendEvent, so the target has handled press and release before SendKey
// returns, while a repaint it asks for with update() still waits in the event queue. CPaintWatch
// filters the widget's events, and WaitForPaint runs the queue until that filter sees another
// paint. Print sorts a copy of the rows, so the stored order stays.
void SendKey(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, text);
    QApplication::sendEvent(pTarget, &release);
}

void SendChar(QWidget* pTarget, char c)
{
    // Lower-case letters map to the upper-case key codes, so 'c' gives Key_A + 2, which is Key_C;
    // the text keeps the character as typed.
    const int nKey = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : int(QChar(c).toUpper().unicode());
    SendKey(pTarget, nKey, Qt::NoModifier, QString(QChar(c)));
}

void SendEnter(QWidget* pTarget)
{
    SendKey(pTarget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

CPaintWatch::CPaintWatch(QWidget* pWidget) : m_pWidget(pWidget)
{
    pWidget->installEventFilter(this);
}

CPaintWatch::~CPaintWatch()
{
    // The widget must outlive the watch, since this calls through the stored pointer.
    m_pWidget->removeEventFilter(this);
}

bool CPaintWatch::WaitForPaint()
{
    // Paints delivered before this point do not count, so the caller needs an update still
    // pending.
    const long nBefore = m_nPaints;
    // A paint request is an event posted by update(); a few rounds deliver it. The bound only
    // ends a run whose editor never paints.
    for (int i = 0; i < 1000 && m_nPaints == nBefore; ++i)
        QApplication::processEvents();
    return m_nPaints != nBefore;
}

bool CPaintWatch::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == m_pWidget && pEvent->type() == QEvent::Paint) {
        ++m_nPaints;
        if (m_bKeepRegions)
            m_regions.push_back(static_cast<QPaintEvent*>(pEvent)->region());
    }
    return QObject::eventFilter(pObject, pEvent);
}

double SecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Returns the first row with exactly this name, or null. The pointer goes into m_rows, so a later
// Add may leave it dangling.
Row* CTable::Find(std::string_view scenario)
{
    for (Row& row : m_rows)
        if (row.scenario == scenario)
            return &row;
    return nullptr;
}

namespace {

std::string Figure(double d, const std::string& unit)
{
    if (d < 0)
        return "not measured";
    char sz[64];
    if (d >= 100)
        std::snprintf(sz, sizeof sz, "%.0f %s", d, unit.c_str());
    else if (d >= 10)
        std::snprintf(sz, sizeof sz, "%.1f %s", d, unit.c_str());
    else
        std::snprintf(sz, sizeof sz, "%.2f %s", d, unit.c_str());
    return sz;
}

}  // namespace

void CTable::Print() const
{
    std::printf("\n### %s\n\n", m_title.c_str());
    std::printf("| scenario | Kestrix | reference (same run) | ratio | target |\n");
    std::printf("|---|---:|---:|---:|---|\n");
    // Rows in the order of their numbers, whatever order they were measured in.
    std::vector<Row> rows = m_rows;
    // atoi reads the leading number, so "10 ..." follows "2 ..."; a name without one counts as 0,
    // and equal numbers keep the order they were added.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return std::atoi(a.scenario.c_str()) < std::atoi(b.scenario.c_str()); });
    for (const Row& row : rows) {
        std::string reference = Figure(row.reference, row.unit);
        if (row.reference >= 0 && !row.referenceName.empty())
            reference += " (" + row.referenceName + ")";
        std::string ratio = "—";
        std::string target = "—";
        // A zero reference is left out because it is the divisor. Figures of 3 and 4 with a target
        // of 0.80 give 0.750, which is met.
        if (row.kestrix >= 0 && row.reference > 0) {
            const double dRatio = row.kestrix / row.reference;
            char sz[32];
            std::snprintf(sz, sizeof sz, "%.3f ×", dRatio);
            ratio = sz;
            if (row.target >= 0) {
                std::snprintf(sz, sizeof sz, "≤ %.2f × %s", row.target, dRatio <= row.target ? "met" : "**missed**");
                target = sz;
            }
        } else if (row.target >= 0) {
            char sz[32];
            std::snprintf(sz, sizeof sz, "≤ %.2f ×", row.target);
            target = sz;
        }
        if (!row.note.empty())
            target = target == "—" ? row.note : target + "; " + row.note;
        std::printf("| %s | %s | %s | %s | %s |\n", row.scenario.c_str(), Figure(row.kestrix, row.unit).c_str(),
                    reference.c_str(), ratio.c_str(), target.c_str());
    }
    std::fflush(stdout);
}

}  // namespace kxtable
