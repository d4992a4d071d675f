#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// The settings form of an action type for the views of both tile editors, as the singleton
// ActionForms. Each row is a map: kind ("field", "choice", "modifiers", "hotkeyRecorder", "macro",
// "obsHelp"), label, key, hint, number, mono, multiline, browseFolder, secret, defaultValue, lenient and
// items ([{text, value}]; a deck choice lists the decks given). A row holds no value of the tile,
// so rows that compare equal describe the same form.
class ActionForms : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ActionForms(QObject* parent = nullptr) : QObject(parent) {}
    static ActionForms* create(QQmlEngine*, QJSEngine*) { return new ActionForms; }

    // `decks` holds {id, name} of every deck, for "Go to deck".
    Q_INVOKABLE QVariantList rows(const QString& actionType, const QVariantMap& config, const QVariantList& decks,
                                  bool phone) const;
};

}  // namespace corvanta
