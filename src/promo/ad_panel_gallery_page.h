#pragma once
// A gallery page that shows the ad panel as a screen would open it: the bundle in use (the
// built-in one when nothing was downloaded) in a grid of up to 4 x 2 ads inside a framed area.

#include "ui/ui_gallery.h"

namespace netcord {

GalleryPage AdPanelGalleryPage();

}  // namespace netcord
