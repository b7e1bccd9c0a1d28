// Tooltips through QToolTip, which hides them on a key, a click or the pointer leaving the rectangle.
#include "platform/qt/QtToolTip.h"

#include <QFile>
#include <QRect>
#include <QString>
#include <QToolTip>
#include <QWidget>

#include <cstdlib>

void QtToolTip::Show(const CPoint& ptClient, std::string_view text, const CRect& rcKeep)
{
    const QRect rcWidget(rcKeep.left, rcKeep.top, rcKeep.right - rcKeep.left, rcKeep.bottom - rcKeep.top);
    // Plain text: a < in an operand is no markup.
    const QString strText = QString::fromUtf8(text.data(), qsizetype(text.size())).toHtmlEscaped();
    const QString strShown = QStringLiteral("<pre style=\"margin:0\">%1</pre>").arg(strText);
    QToolTip::showText(m_pWidget->mapToGlobal(QPoint(ptClient.x, ptClient.y)), strShown, m_pWidget, rcWidget);
    if (const char* pszLog = std::getenv("KX_TOOLTIP_LOG");
        pszLog && *pszLog && QToolTip::isVisible() && QToolTip::text() == strShown) {
        QFile log(QFile::decodeName(pszLog));
        if (log.open(QIODevice::Append))
            log.write(QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8() + "\n\f\n");
    }
}

void QtToolTip::Hide()
{
    QToolTip::hideText();
}
