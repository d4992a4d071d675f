#pragma once

#include <QByteArray>
#include <QString>

#include "persisted_state.h"

namespace corvanta {

class CredentialCodec;

inline constexpr auto kStateKey = "corvanta.v1";
inline constexpr int kActivityLimit = 60;

// Reads a stored document into `state` step by step: decks, active deck, devices, activity,
// permissions (over the defaults), settings. Each field is assigned as soon as its step succeeds; the
// first failure raises a RecordError (naming the step) and leaves the later fields untouched.
void readStoredDocument(const QString& text, PersistedState& state, CredentialCodec& credentials);

// The document for `state`, keys in their fixed order, at most kActivityLimit activity entries,
// credentials sealed. Raises a RecordError when a credential cannot be sealed: nothing is stored
// in the clear.
QByteArray writeStoredDocument(const PersistedState& state, CredentialCodec& credentials);

// Renames what older versions stored under their default names. Returns whether anything changed.
bool migrateOlderNames(PersistedState& state, bool isMac);

}  // namespace corvanta
