#pragma once

#include <initializer_list>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>

#include "net/secure/random_source.h"

// CPace (the CFRG draft) for the suite ristretto255 with SHA-512, initiator-responder setting. The
// names follow the draft; points are 32-byte ristretto255 encodings, scalars 32 bytes little-endian.
namespace corvanta::net::secure::cpace {

inline constexpr qsizetype kPointBytes = 32;
inline constexpr qsizetype kScalarBytes = 32;
inline constexpr qsizetype kIskBytes = 64;
// SHA-512's input block size: the zero padding puts DSI and PRS alone in the first block.
inline constexpr qsizetype kHashBlockBytes = 128;

// G.DSI for ristretto255.
QByteArray dsi();

// LEB128 length ‖ data.
QByteArray prependLen(QByteArrayView data);
QByteArray lvCat(std::initializer_list<QByteArrayView> fields);
// lv_cat(DSI, PRS, zero_bytes(len_zpad), CI, sid).
QByteArray generatorString(QByteArrayView dsi, QByteArrayView prs, QByteArrayView ci, QByteArrayView sid,
                           qsizetype sInBytes);
QByteArray transcriptIr(QByteArrayView ya, QByteArrayView adA, QByteArrayView yb, QByteArrayView adB);

// The generator g from the password-related string, channel identifier and session id (encoded).
QByteArray calculateGenerator(QByteArrayView prs, QByteArrayView ci, QByteArrayView sid);
// 32 random bytes with the bits from 252 up cleared, as the draft recommends for ristretto255.
QByteArray sampleScalar(const RandomSource& random);
// y·g; none only for a scalar that is zero modulo the group order.
std::optional<QByteArray> scalarMult(QByteArrayView scalar, QByteArrayView generator);
// y·X, or none where the draft's scalar_mult_vfy gives G.I: X is no valid encoding or the result
// is the neutral element. The protocol must abort then.
std::optional<QByteArray> scalarMultVfy(QByteArrayView scalar, QByteArrayView point);
// ISK = SHA-512(lv_cat(DSI ‖ "_ISK", sid, K) ‖ transcript_ir(Ya, ADa, Yb, ADb)); the same on both sides.
QByteArray isk(QByteArrayView sid, QByteArrayView k, QByteArrayView ya, QByteArrayView adA, QByteArrayView yb,
               QByteArrayView adB);

}  // namespace corvanta::net::secure::cpace
