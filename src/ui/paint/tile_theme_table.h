#pragma once

#include <QJsonObject>

namespace corvanta {

// Everything the web page needs to draw tiles as the app draws them, written at build time from the
// same definitions: the themes (colours left open where they follow the tile), the toggle faces,
// the neo-brutalist palette, the background patterns, the named tile colours, the glyph and emoji names, the content
// sizes and the window palette with the ink rule.
QJsonObject tileThemeTable();

}  // namespace corvanta
