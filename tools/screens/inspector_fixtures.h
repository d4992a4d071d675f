#pragma once

#include "screen_fixtures.h"

namespace corvanta::screens::fixtures {

// The designer's decks, with a macro tile on the "Developer" deck ("t_macro") and no GIF key.
ScreenFixture inspector();
// The same showing the "Developer" deck.
ScreenFixture inspectorOnDeveloper();
// The same with the "Record" tile switching OBS scenes.
ScreenFixture inspectorObs();
// The same with a GIF key and the GIF service answering from loopback with recorded-shape answers.
ScreenFixture inspectorWithGifService();

// The designer's first tile as a hotkey (Ctrl + Shift + K), as a Home Assistant switch, and the
// designer with sixteen pages, the fourteenth active.
ScreenFixture inspectorHotkey();
ScreenFixture inspectorSmartHome();
ScreenFixture designerManyPages();

}  // namespace corvanta::screens::fixtures
