// Another program for drags out of the edit view: a window that takes any drag with text and,
// on the drop, writes the text it received to a file and then accepts or refuses the drop.
// Usage: e2e-drop-peer accept|refuse <text file>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class DropPeer : public QWidget {
public:
    DropPeer(bool bAccept, QString path) : m_bAccept(bAccept), m_path(std::move(path)) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* pEvent) override { pEvent->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* pEvent) override { pEvent->acceptProposedAction(); }
    void dropEvent(QDropEvent* pEvent) override
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("[" + pEvent->mimeData()->text().toLatin1() + "]\n");
        if (m_bAccept)
            pEvent->acceptProposedAction();
        else
            pEvent->ignore();
    }

private:
    bool m_bAccept;
    QString m_path;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "accept") != 0 && std::strcmp(argv[1], "refuse") != 0)) {
        std::fprintf(stderr, "usage: e2e-drop-peer accept|refuse <text file>\n");
        return 2;
    }
    DropPeer peer(std::strcmp(argv[1], "accept") == 0, QString::fromLocal8Bit(argv[2]));
    peer.setWindowTitle("e2e-drop-peer");
    peer.resize(300, 300);
    peer.show();
    return app.exec();
}
