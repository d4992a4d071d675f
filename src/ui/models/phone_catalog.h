#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// The action catalog for the phone's editor, and the drafts it makes from it. Entries travel as
// {type, label, description, icon, color, sensitive, config}; tiles as their JSON form.
class PhoneCatalog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)

public:
    explicit PhoneCatalog(QObject* parent = nullptr) : QObject(parent) {}
    static PhoneCatalog* create(QQmlEngine*, QJSEngine*) { return new PhoneCatalog; }

    // Every entry in catalog order.
    QVariantList entries() const;
    // The first entry of an action type (the type's name as a tile stores it).
    Q_INVOKABLE QVariantMap entry(const QString& actionType) const;
    // The name of the action type a stored text reads as: unknown names read as "openApp".
    Q_INVOKABLE QString typeName(const QVariant& stored) const;
    Q_INVOKABLE QVariantMap blankDraft() const;
    // The draft re-targeted to the entry's action (see applyDefaults in core).
    Q_INVOKABLE QVariantMap applyDefaults(const QVariantMap& draft, const QVariantMap& entry) const;
};

}  // namespace corvanta
