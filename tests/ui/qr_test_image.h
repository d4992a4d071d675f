#pragma once

#include <QImage>
#include <QString>

namespace corvanta::test {

// A picture of the QR code of `text` made by libqrencode: black modules on white, `moduleSize`
// pixels each, with the standard quiet zone of four modules.
QImage qrPicture(const QString& text, int moduleSize = 6);

}  // namespace corvanta::test
