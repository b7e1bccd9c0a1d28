// The tables from resource identifiers and toolbar commands to the images under :/images/.
#include "platform/qt/QtResources.h"

#include "res/Resource.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <iterator>

namespace {

// One row of either table below. nID is a resource identifier in the first and a command in the
// second, so each lookup must search its own table.
struct ImageResource {
    unsigned nID;
    const char* pszPath;
};

constexpr ImageResource kImageResources[] = {
    {IDB_MARGIN_ICONS, ":/images/margin_icons.png"},
    {IDB_ERROR_MARK, ":/images/error_mark.png"},
    {IDR_MARGIN_CURSOR, ":/images/margin_cursor.png"},
    {IDR_MAINFRAME, ":/images/app_256.png"},
    {IDR_KXASMTYPE, ":/images/document_256.png"},
};

// A command needs a row here to get a picture; without one QtToolbarIcon returns a null icon.
constexpr ImageResource kToolbarImages[] = {
    {ID_FILE_NEW, ":/images/new.png"},
    {ID_FILE_OPEN, ":/images/open.png"},
    {ID_FILE_SAVE, ":/images/save.png"},
    {ID_FILE_PRINT, ":/images/print.png"},
    {ID_EDIT_CUT, ":/images/cut.png"},
    {ID_EDIT_COPY, ":/images/copy.png"},
    {ID_EDIT_PASTE, ":/images/paste.png"},
    {ID_EDIT_UNDO, ":/images/undo.png"},
    {ID_EDIT_REDO, ":/images/redo.png"},
    {ID_EDIT_FIND, ":/images/find.png"},
    {ID_EDIT_REPEAT, ":/images/find_next.png"},
    {CMD_FIND_PREVIOUS, ":/images/find_previous.png"},
    {ID_EDIT_REPLACE, ":/images/replace.png"},
    {CMD_TOGGLE_MARK, ":/images/toggle_bookmark.png"},
    {CMD_NEXT_MARK, ":/images/next_bookmark.png"},
    {CMD_PREV_MARK, ":/images/previous_bookmark.png"},
    {CMD_CLEAR_MARKS, ":/images/clear_bookmarks.png"},
};

// The sizes in which both icons are drawn.
constexpr int kIconSizes[] = {16, 32, 64, 128, 256};

// Scans the rows from pFirst up to, not including, pEnd, and the first match wins. The result
// points to a string literal, so it stays valid for the whole run; nullptr means no row has the
// identifier.
const char* FindPath(const ImageResource* pFirst, const ImageResource* pEnd, unsigned nID)
{
    for (const ImageResource* p = pFirst; p != pEnd; ++p)
        if (p->nID == nID)
            return p->pszPath;
    return nullptr;
}

// An icon of the files :/images/<name>_<size>.png.
QIcon SizedIcon(const char* pszName)
{
    // For "app" this adds app_16.png up to app_256.png, so a size added to kIconSizes needs a file
    // for both the application and the document icon.
    QIcon icon;
    for (int nSize : kIconSizes)
        icon.addFile(QStringLiteral(":/images/%1_%2.png").arg(QLatin1String(pszName)).arg(nSize), QSize(nSize, nSize));
    return icon;
}

}  // namespace

QString QtResourceImagePath(unsigned nResourceID, bool* pbKnown)
{
    // pbKnown may be null; otherwise it is written on a miss as well as on a hit.
    const char* pszPath = FindPath(std::begin(kImageResources), std::end(kImageResources), nResourceID);
    if (pbKnown)
        *pbKnown = pszPath != nullptr;
    return pszPath ? QString::fromLatin1(pszPath) : QString();
}

QString QtDoubleDensityPath(const QString& path)
{
    if (!path.endsWith(QLatin1String(".png")))
        return QString();
    QString doubled = path;
    doubled.insert(doubled.size() - 4, QLatin1String("@2x"));
    return QFile::exists(doubled) ? doubled : QString();
}

QIcon QtToolbarIcon(unsigned nCommandID)
{
    const char* pszPath = FindPath(std::begin(kToolbarImages), std::end(kToolbarImages), nCommandID);
    if (!pszPath)
        return QIcon();
    const QString path = QString::fromLatin1(pszPath);
    const QImage image(path);
    // An image that fails to load gives the same null icon as an unknown command.
    if (image.isNull())
        return QIcon();
    QIcon icon(QPixmap::fromImage(image));
    // The picture drawn for twice the density; a screen of another density gets the nearer of
    // the two, scaled.
    const QImage doubled(QtDoubleDensityPath(path));
    // Without a twin the path is empty and the image null, and the icon keeps just the single-size
    // picture.
    if (!doubled.isNull())
        icon.addPixmap(QPixmap::fromImage(doubled));
    return icon;
}

QIcon QtApplicationIcon()
{
    return SizedIcon("app");
}

QIcon QtDocumentIcon()
{
    return SizedIcon("document");
}
