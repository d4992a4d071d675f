#pragma once

#include <QByteArray>
#include <QString>

#include "persisted_state.h"

namespace corvanta {

class CredentialCodec;

inline constexpr auto kStateKey = "corvanta.v1";
inline constexpr int kActivityLimit = 60;
// Characters of an activity entry's label and message that are kept.
inline constexpr qsizetype kActivityTextLimit = 300;

// Reads a stored document into `state`: decks, active deck, devices, activity, permissions (over the
// defaults), settings. What reads is kept; each record or value that does not read is left out with
// a "Skipping corrupt …" line in the log, and the result says that something was left out. Raises a
// RecordError only when the text is not a JSON object at all; `state` is then untouched.
enum class DocumentRead { complete, partial };
DocumentRead readStoredDocument(const QString& text, PersistedState& state, CredentialCodec& credentials);

// The document for `state`, keys in their fixed order, at most kActivityLimit activity entries,
// credentials and the identity key sealed. A credential that cannot be sealed is left out rather than written
// in the clear (the codec counts it).
QByteArray writeStoredDocument(const PersistedState& state, CredentialCodec& credentials);

// Renames what older versions stored under their default names; `hostName` is the computer's own name
// where it has one (empty: the Windows computer name). Returns whether anything changed.
bool migrateOlderNames(PersistedState& state, bool isMac, const QString& hostName = {});

}  // namespace corvanta
