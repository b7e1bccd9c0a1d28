// A window holding one edit view on a file, for tests that drive the real X server with mouse
// and keys. Once the window is up it writes where the text lies on the screen, so that the
// driving script can point at characters: "<left> <top> <margin> <cell width> <row height>",
// the screen position of the view's client area and its metrics in pixels.
// Usage: e2e-edit-host <source file> <geometry file>
#include "editor/edit/VantorEditView.h"
#include "platform/qt/ViewHost.h"
#include "tests/support/ViewHarness.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e-edit-host <source file> <geometry file>\n");
        return 2;
    }
    CVantorTextBuffer buffer;
    if (!buffer.LoadFile(argv[1])) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    auto pOwned = std::make_unique<CTestView<CVantorEditView>>();
    auto* pView = pOwned.get();
    pView->m_pTestBuffer = &buffer;
    auto pHost = std::make_unique<ViewHost>(std::move(pOwned));
    pHost->setWindowTitle("e2e-edit-host");
    pHost->resize(640, 400);
    pHost->show();
    pHost->InitialUpdate();
    pHost->activateWindow();
    pHost->setFocus();

    const QString geometryPath = QString::fromLocal8Bit(argv[2]);
    // Written once the window manager has placed the window.
    QTimer::singleShot(500, [&] {
        const QPoint origin = pHost->viewport()->mapToGlobal(QPoint(0, 0));
        QFile file(geometryPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QString("%1 %2 %3 %4 %5\n")
                           .arg(origin.x())
                           .arg(origin.y())
                           .arg(pView->MarginWidth())
                           .arg(pView->CellWidth())
                           .arg(pView->RowHeight())
                           .toLatin1());
    });
    const int nResult = app.exec();
    pHost.reset();
    buffer.ReleaseAll();
    return nResult;
}
