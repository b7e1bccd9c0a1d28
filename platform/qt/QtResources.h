// Where the images of the resources (res/Resource.h) live as Qt resources.
#pragma once

#include <QString>

// The Qt resource path of an image resource (a bitmap strip or a cursor image): empty while the
// resource is known but its image has not been made yet. bKnown tells the two apart from an
// identifier that is no image resource at all.
QString QtResourceImagePath(unsigned nResourceID, bool* pbKnown = nullptr);
