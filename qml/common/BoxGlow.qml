import QtQuick
import Qt5Compat.GraphicalEffects

// The soft part of a box shadow, in a file of its own so the effects module loads only where a
// blurred shadow can be drawn.
RectangularGlow {
    spread: 0
}
