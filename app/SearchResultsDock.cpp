// The Search Results pane: the rows, the highlight of each hit drawn by a small delegate, the
// summary and Stop (or Esc in the list) while a search runs.
#include "app/SearchResultsDock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// The two roles hold what AddRow computes and HitOfRow reads back. The start counts from the
// beginning of the displayed row, prefix included, not from the beginning of the line's text.
constexpr int kHitStartRole = Qt::UserRole + 1;
constexpr int kHitLengthRole = Qt::UserRole + 2;

// Draws the row as the list would, with the hit's characters on the highlight colour.
class CHitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the row without its text, which leaves it the background and selection. The
    // text is then drawn in three parts from left to right, x moving on by the width of each.
    // "a.z80(12): ld a,b" with start 11 and length 2 gives "a.z80(12): ", the highlighted "ld" and
    // " a,b".
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Emptied so that the style does not draw the text a second time beneath the three parts.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, opt.widget);
        int nStart = 0;
        int nLength = 0;
        CSearchResultsDock::HitOfRow(index, nStart, nLength);
        const QRect rc = opt.rect.adjusted(3, 0, -3, 0);
        const QFontMetrics metrics(opt.font);
        const bool bSelected = opt.state & QStyle::State_Selected;
        const QColor textColor = opt.palette.color(bSelected ? QPalette::HighlightedText : QPalette::Text);
        pPainter->save();
        pPainter->setFont(opt.font);
        int x = rc.left();
        const auto drawPart = [&](const QString& part, bool bHit) {
            const int cx = metrics.horizontalAdvance(part);
            if (bHit) {
                // The hit is black on its own yellow even in a selected row; only the parts around
                // it follow the selection's text colour.
                pPainter->fillRect(QRect(x, rc.top(), cx, rc.height()), QColor(255, 220, 90));
                pPainter->setPen(Qt::black);
            } else {
                pPainter->setPen(textColor);
            }
            // The rectangle reaches to the row's right edge, not just over the part, so a long
            // line is cut off there.
            pPainter->drawText(QRect(x, rc.top(), rc.right() - x, rc.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                               part);
            x += cx;
        };
        drawPart(text.left(nStart), false);
        drawPart(text.mid(nStart, nLength), true);
        drawPart(text.mid(nStart + nLength), false);
        pPainter->restore();
    }
};

}  // namespace

CSearchResultsDock::CSearchResultsDock(QMainWindow* pFrame)
    : COutputDock(QStringLiteral("Search Results"), QStringLiteral("SearchResults"), pFrame)
{
    auto* pHeader = new QWidget(this);
    auto* pLayout = new QHBoxLayout(pHeader);
    pLayout->setContentsMargins(4, 2, 4, 2);
    m_pSummary = new QLabel(pHeader);
    m_pStop = new QPushButton(QStringLiteral("Stop"), pHeader);
    m_pStop->setEnabled(false);
    pLayout->addWidget(m_pSummary, 1);
    pLayout->addWidget(m_pStop);
    SetHeader(pHeader);
    List()->setItemDelegate(new CHitDelegate(List()));
    List()->installEventFilter(this);
    connect(m_pStop, &QPushButton::clicked, this, &CSearchResultsDock::stopRequested);
}

// The enabled state of Stop doubles as the sign that a search runs. Esc is taken from the list
// only then; at other times it goes on to the base class like any other key.
bool CSearchResultsDock::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == List() && pEvent->type() == QEvent::KeyPress && m_pStop->isEnabled() &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
        emit stopRequested();
        return true;
    }
    return COutputDock::eventFilter(pWatched, pEvent);
}

void CSearchResultsDock::Clear()
{
    List()->clear();
    m_pSummary->clear();
}

void CSearchResultsDock::AddRow(const QString& file, int nLine, const QString& text, int nHitStart, int nHitLength)
{
    const QString prefix = QStringLiteral("%1(%2): ").arg(file).arg(nLine);
    auto* pItem = new QListWidgetItem(prefix + text);
    // AddRow is given the start within the line's text, so the prefix's length is added: behind
    // "a.asm(7): ", 10 characters, a hit at 4 is stored as 14.
    pItem->setData(kHitStartRole, int(prefix.size()) + nHitStart);
    pItem->setData(kHitLengthRole, nHitLength);
    List()->addItem(pItem);
}

void CSearchResultsDock::HitOfRow(const QModelIndex& index, int& nStart, int& nLength)
{
    // A row without these data gives 0 and 0, which paint draws without a highlight.
    nStart = index.data(kHitStartRole).toInt();
    nLength = index.data(kHitLengthRole).toInt();
}

void CSearchResultsDock::SetSummary(const QString& summary)
{
    m_pSummary->setText(summary);
}

QString CSearchResultsDock::Summary() const
{
    return m_pSummary->text();
}

void CSearchResultsDock::SetRunning(bool bRunning)
{
    m_pStop->setEnabled(bRunning);
}

void CSearchResultsDock::SelectRow(int nRow)
{
    // A row out of range, such as -1 or any row of an empty list, leaves the current row as it is.
    if (nRow < 0 || nRow >= List()->count())
        return;
    List()->setCurrentRow(nRow);
    List()->scrollToItem(List()->item(nRow));
}
