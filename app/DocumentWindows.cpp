// Document windows in the area: their default size, following the area, and the Close keys.
#include "app/DocumentWindows.h"

#include "app/ChildFrame.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>

namespace {

// One list feeds both the main window's action and the filter that strips system menus, so a key
// added here is taken over in both places. The first entry, Ctrl+W, is the one written into menu
// labels.
const QList<QKeySequence>& CloseKeys()
{
    static const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
    return keys;
}

// Parented to the area, which deletes it, so m_pArea stays valid for as long as events arrive.
class CAreaFollower : public QObject {
public:
    explicit CAreaFollower(QMdiArea* pArea) : QObject(pArea), m_pArea(pArea)
    {
        pArea->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Resize || pWatched != m_pArea->viewport())
            return false;
        const QSize size = DefaultChildSize(static_cast<QResizeEvent*>(pEvent)->size());
        for (QMdiSubWindow* pWindow : m_pArea->subWindowList()) {
            auto* pFrame = qobject_cast<CChildFrame*>(pWindow);
            if (pFrame && !pFrame->IsPlacedByUser() && !pFrame->isMaximized() && !pFrame->isMinimized() &&
                pFrame->size() != size)
                pFrame->resize(size);
        }
        // False lets the viewport's own handling of the resize go on.
        return false;
    }

private:
    QMdiArea* m_pArea;
};

}  // namespace

QSize DefaultChildSize(QSize area)
{
    // An area of 1000 × 300 gives 750 × 240, since 225 is below the minimum height; in an area
    // narrower than 360 the window is wider than the area.
    return QSize(std::max(360, area.width() * 3 / 4), std::max(240, area.height() * 3 / 4));
}

void FollowAreaWithUnplacedWindows(QMdiArea* pArea)
{
    new CAreaFollower(pArea);
}

void InstallCloseWindowKeys(QMainWindow* pWindow, std::function<CChildFrame*()> activeFrame)
{
    auto* pAction = new QAction(pWindow);
    pAction->setShortcuts(CloseKeys());
    pAction->setShortcutContext(Qt::WindowShortcut);
    // close() runs the frame's closeEvent, so the save question can still keep the window open.
    QObject::connect(pAction, &QAction::triggered, pWindow, [activeFrame = std::move(activeFrame)] {
        if (CChildFrame* pFrame = activeFrame())
            pFrame->close();
    });
    // A shortcut works only once its action belongs to a widget.
    pWindow->addAction(pAction);
}

void ReleaseCloseKeys(QMdiSubWindow* pWindow)
{
    QMenu* pMenu = pWindow->systemMenu();
    if (!pMenu)
        return;
    for (QAction* pAction : pMenu->actions()) {
        QList<QKeySequence> keys = pAction->shortcuts();
        const qsizetype nBefore = keys.size();
        keys.removeIf([](const QKeySequence& key) { return CloseKeys().contains(key); });
        if (keys.size() == nBefore)
            continue;
        // The menu still shows the key, which the main window now answers.
        const QString text = pAction->text();
        pAction->setShortcuts(keys);
        // Qt shows the text after a tab in the shortcut column. A label is added only when no
        // shortcut remains and the text has no tab already.
        if (keys.isEmpty() && !text.contains(QLatin1Char('\t')))
            pAction->setText(text + QLatin1Char('\t') + CloseKeys().front().toString(QKeySequence::NativeText));
    }
}
