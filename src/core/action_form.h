#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "action_type.h"

// The settings form of each action type, as the two tile editors show it: which keys, in which
// order, under which labels, hints and choices. Both editors draw their form from this one
// description, so a label or a choice changes in one place; only the drawing differs.
namespace corvanta {

// The editor asking: the phone's tile editor or the computer's inspector. They differ in a few rows
// (the computer can record a hotkey, browse for a folder and edit web-hooks), never in a key's meaning.
enum class FormEditor { phone, computer };

struct FormChoice {
    QString text;
    QString value;
    bool operator==(const FormChoice&) const = default;
};

struct FormRow {
    enum class Kind {
        field,           // a text field bound to `key`
        choice,          // a drop-down bound to `key`
        modifiers,       // the four hotkey modifier check boxes; `choices` holds label and key of each
        hotkeyRecorder,  // records a key with its modifiers into the hotkey keys (computer)
        deckChoice,      // a drop-down of the store's decks bound to `key` (labels from the decks)
        macroSteps,      // the step editor of the "actions" list
        obsHelp,         // how to let OBS Studio take commands
    };

    Kind kind = Kind::field;
    QString label;
    QString key;
    QString hint;
    bool number = false;     // whole numbers only
    bool monospace = false;
    bool multiline = false;
    bool browseFolder = false;  // a field that can also be filled from a folder chooser
    bool secret = false;        // a credential: shown masked
    // Choices: what is shown while the key is absent.
    QString defaultValue;
    // Choices: the stored value is compared without regard to case, and any value that is not
    // among the choices shows the default.
    bool lenient = false;
    QList<FormChoice> choices;

    bool operator==(const FormRow&) const = default;
};

// The form for a tile of `type` whose configuration is `config` (the chosen command or provider
// decides which fields follow). Empty for types without settings.
QList<FormRow> actionForm(ActionType type, const QJsonObject& config, FormEditor editor);

// A stable name for a row's kind, as the views switch on it.
QString formRowKindName(FormRow::Kind kind);

}  // namespace corvanta
