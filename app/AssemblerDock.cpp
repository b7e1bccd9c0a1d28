// The assembler's output pane: one list row per output line, messages in bold with their number.
#include "app/AssemblerDock.h"

#include <QFont>
#include <QFontDatabase>
#include <QListWidget>

namespace {

// The number of the message a row stands for; rows without one are plain output.
constexpr int kMessageRole = Qt::UserRole + 1;

}  // namespace

CAssemblerDock::CAssemblerDock(QWidget* pParent) : QDockWidget(QStringLiteral("Assembler Output"), pParent)
{
    setObjectName(QStringLiteral("AssemblerOutput"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_pList = new QListWidget(this);
    m_pList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pList->setUniformItemSizes(true);
    setWidget(m_pList);
    // A double-click, or Enter on the row (or one click where the style activates on one).
    connect(m_pList, &QListWidget::itemActivated, this, &CAssemblerDock::OnItemActivated);
}

void CAssemblerDock::Clear()
{
    m_pList->clear();
}

void CAssemblerDock::AppendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    m_pList->addItems(lines);
    m_pList->scrollToBottom();
}

void CAssemblerDock::MarkMessage(int nOutputLine, int nMessage, bool bWarning)
{
    QListWidgetItem* pItem = m_pList->item(nOutputLine);
    if (!pItem)
        return;
    pItem->setData(kMessageRole, nMessage);
    QFont font = pItem->font();
    font.setBold(!bWarning);
    pItem->setFont(font);
}

int CAssemblerDock::OutputLineOf(int nMessage) const
{
    for (int i = 0; i < m_pList->count(); ++i) {
        const QVariant message = m_pList->item(i)->data(kMessageRole);
        if (message.isValid() && message.toInt() == nMessage)
            return i;
    }
    return -1;
}

void CAssemblerDock::SelectMessage(int nMessage)
{
    const int nRow = OutputLineOf(nMessage);
    if (nRow < 0)
        return;
    m_pList->setCurrentRow(nRow);
    m_pList->scrollToItem(m_pList->item(nRow));
}

void CAssemblerDock::OnItemActivated(QListWidgetItem* pItem)
{
    const QVariant message = pItem->data(kMessageRole);
    if (message.isValid())
        emit messageActivated(message.toInt());
}
