#pragma once

#include <QString>

namespace corvanta {

// A file of the asset folders that lie beside the executable ("assets/logo.png", "sounds/beep.wav").
QString assetPath(const QString& relative);

}  // namespace corvanta
