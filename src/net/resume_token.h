#pragma once

#include <QString>

// The secret a phone keeps to pair its later connections without a new code. The computer keeps
// only its hash, so a copy of the computer's stored document does not let anyone in.
namespace corvanta::net::ResumeToken {

// 32 bytes from the system's secure generator, Base64url without padding.
QString generate();
// SHA-256 of the token's text, Base64url without padding.
QString hashOf(const QString& token);
// Whether the token hashes to `storedHash`, taking the same time wherever the two first differ.
bool matches(const QString& token, const QString& storedHash);

}  // namespace corvanta::net::ResumeToken
