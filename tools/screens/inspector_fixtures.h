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

}  // namespace corvanta::screens::fixtures
