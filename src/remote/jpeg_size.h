#pragma once

#include <optional>

#include <QByteArray>
#include <QSize>

namespace corvanta::remote {

// The picture size a JPEG's frame header gives, read without decoding; none when the bytes hold no
// frame header before the end.
std::optional<QSize> jpegSize(const QByteArray& jpeg);

}  // namespace corvanta::remote
