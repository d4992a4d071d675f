#pragma once

#include <QString>

namespace corvanta::remote {

// Prints one compact JSON object per display: id, name, width, height, x, y, isMain.
QString displayQueryScript();

// Writes the display's picture as length-prefixed JPEG frames to standard output, about every 66 ms,
// until a capture or a write fails. The first display is taken when no display has that id.
QString captureScript(int displayId);

}  // namespace corvanta::remote
