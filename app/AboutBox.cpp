// The About box, laid out as its dialog template: icon at the left, two lines of text, OK at
// the top right.
#include "app/AboutBox.h"

#include "platform/qt/QtResources.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

CAboutBox::CAboutBox(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("About Orvale"));
    setModal(true);
    // A caption with a close button only: nothing in the box grows, so there is nothing to
    // minimize, maximize or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_pIcon = new QLabel(this);
    m_pIcon->setFixedSize(32, 32);
    const QIcon icon = QtApplicationIcon();
    if (!icon.isNull())
        m_pIcon->setPixmap(icon.pixmap(32, 32));

    m_pVersion = new QLabel(QStringLiteral("Kestrix editor v1.1"), this);
    m_pSecond = new QLabel(QStringLiteral("An editor for Z80 assembler source"), this);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setDefault(true);
    m_pOk->setAutoDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* pLayout = new QGridLayout(this);
    pLayout->setContentsMargins(16, 12, 12, 12);
    pLayout->setHorizontalSpacing(16);
    pLayout->addWidget(m_pIcon, 0, 0, 2, 1, Qt::AlignTop);
    pLayout->addWidget(m_pVersion, 0, 1);
    pLayout->addWidget(m_pSecond, 1, 1);
    pLayout->addWidget(m_pOk, 0, 2, Qt::AlignTop);
    pLayout->setColumnStretch(1, 1);
    // As large as its contents (and at least 360 pixels wide), and no larger or smaller.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}
