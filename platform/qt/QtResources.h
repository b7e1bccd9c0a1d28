// The program's images as Qt resources: the margin icon strip, the margin cursor, the toolbar
// buttons and the application and document icons (the files of res/images, under :/images/),
// most of them also drawn at twice the size for screens of twice the density.
#pragma once

#include <QIcon>
#include <QString>

// The Qt resource path of an image resource of res/Resource.h: the margin icon strip
// (IDB_MARGIN_ICONS, fourteen 16 x 16 images side by side, white where nothing is drawn), the
// margin cursor (IDR_MARGIN_CURSOR, 32 x 32, hot spot at 12,0), and the largest image of the
// application icon (IDR_MAINFRAME) and of the document icon (IDR_KXASMTYPE). Empty for any
// other identifier; bKnown tells whether the identifier is one of these.
QString QtResourceImagePath(unsigned nResourceID, bool* pbKnown = nullptr);

// The twin of an image drawn for screens of twice the density (name@2x.png beside name.png,
// twice as wide and high); empty when the image has none.
QString QtDoubleDensityPath(const QString& path);

// The picture of a button of the main frame's toolbar (res/Toolbar.h) by its command: 16 x 15
// pixels, and 32 x 30 pixels drawn for screens of twice the density. A null icon for a command
// without a button.
QIcon QtToolbarIcon(unsigned nCommandID);

// The icons of the application and of its documents, in sizes 16 to 256.
QIcon QtApplicationIcon();
QIcon QtDocumentIcon();
