// The list pane under the document windows that the Assembler Output and Search Results panes are.
#include "app/OutputDock.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>

#include <algorithm>

COutputDock::COutputDock(const QString& title, const QString& objectName, QMainWindow* pFrame)
    : QDockWidget(title, pFrame), m_pFrame(pFrame)
{
    setObjectName(objectName);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    m_pList = new QListWidget(this);
    m_pList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pList->setUniformItemSizes(true);
    setWidget(m_pList);
    // A double-click, or Enter on the row (or one click where the style activates on one).
    connect(m_pList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* pItem) { emit rowActivated(m_pList->row(pItem)); });
}

void COutputDock::SetHeader(QWidget* pHeader)
{
    auto* pBody = new QWidget(this);
    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(pHeader);
    pLayout->addWidget(m_pList);
    setWidget(pBody);
}

void COutputDock::ShowUnderWindows()
{
    if (!m_bDocked) {
        m_bDocked = true;
        m_pFrame->addDockWidget(Qt::BottomDockWidgetArea, this);
        show();
        m_pFrame->resizeDocks({this}, {std::max(100, m_pFrame->height() / 4)}, Qt::Vertical);
    }
    show();
}
