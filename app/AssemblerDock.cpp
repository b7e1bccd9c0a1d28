// The assembler's output pane: one list row per output line, messages in bold with their number.
#include "app/AssemblerDock.h"

#include <QFont>
#include <QListWidget>

namespace {

// The number of the message a row stands for; rows without one are plain output.
constexpr int kMessageRole = Qt::UserRole + 1;

}  // namespace

CAssemblerDock::CAssemblerDock(QMainWindow* pFrame)
    : COutputDock(QStringLiteral("Assembler Output"), QStringLiteral("AssemblerOutput"), pFrame)
{
    connect(this, &COutputDock::rowActivated, this, &CAssemblerDock::OnRowActivated);
}

void CAssemblerDock::Clear()
{
    List()->clear();
}

void CAssemblerDock::AppendLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    List()->addItems(lines);
    List()->scrollToBottom();
}

void CAssemblerDock::MarkMessage(int nOutputLine, int nMessage, bool bWarning)
{
    QListWidgetItem* pItem = List()->item(nOutputLine);
    if (!pItem)
        return;
    pItem->setData(kMessageRole, nMessage);
    QFont font = pItem->font();
    font.setBold(!bWarning);
    pItem->setFont(font);
}

int CAssemblerDock::OutputLineOf(int nMessage) const
{
    for (int i = 0; i < List()->count(); ++i) {
        const QVariant message = List()->item(i)->data(kMessageRole);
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
    List()->setCurrentRow(nRow);
    List()->scrollToItem(List()->item(nRow));
}

void CAssemblerDock::OnRowActivated(int nRow)
{
    const QVariant message = List()->item(nRow)->data(kMessageRole);
    if (message.isValid())
        emit messageActivated(message.toInt());
}
