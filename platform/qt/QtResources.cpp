// The table from image resource identifiers to Qt resource paths.
#include "platform/qt/QtResources.h"

#include "res/Resource.h"

namespace {

struct ImageResource {
    unsigned nID;
    const char* pszPath;  // empty until the image exists
};

constexpr ImageResource kImageResources[] = {
    {IDB_MARGIN_ICONS, ""},
    {IDR_MARGIN_CURSOR, ""},
};

}  // namespace

QString QtResourceImagePath(unsigned nResourceID, bool* pbKnown)
{
    for (const ImageResource& resource : kImageResources) {
        if (resource.nID == nResourceID) {
            if (pbKnown)
                *pbKnown = true;
            return QString::fromLatin1(resource.pszPath);
        }
    }
    if (pbKnown)
        *pbKnown = false;
    return QString();
}
