#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// What a toggle tile shows for the state that the live values report.
struct ToggleFace {
    Q_GADGET
    QML_VALUE_TYPE(toggleFace)
    Q_PROPERTY(bool isToggle MEMBER isToggle CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool hasColor MEMBER hasColor CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)  // only with hasColor; else the tile keeps its own

public:
    bool isToggle = false;
    bool on = false;
    QString label;
    QString icon;
    bool hasColor = false;
    QColor color;
    bool operator==(const ToggleFace&) const = default;
};

// A toggle tile's two faces; the live value under its action type's name says which shows: "true"
// for on, or, with onUnlessFalse, anything but "false".
struct ToggleRule {
    QString actionType;
    bool onUnlessFalse = false;
    ToggleFace on;
    ToggleFace off;
};
const QList<ToggleRule>& toggleRules();

// The tables that every drawing of a deck tile shares (the phone's tiles and the designer's mock-up).
ToggleFace toggleFace(const QString& actionType, const QVariantMap& liveData);
// The live value a tile shows, keyed by its action type's name; toggles carry flags, not values.
std::optional<QString> liveValueFor(const QString& actionType, const QVariantMap& liveData);
QString emojiForIcon(const QString& name);
// The icon names with an emoji of their own; every other name gets the sparkles.
QStringList emojiIconNames();
// Palette and pattern indexes take the non-negative remainder, so any position is safe.
QColor neoBrutalistColor(int index);
int patternIndexFor(int position);

class TileLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantMap sizes READ sizes CONSTANT)

public:
    explicit TileLook(QObject* parent = nullptr) : QObject(parent) {}
    static TileLook* create(QQmlEngine*, QJSEngine*) { return new TileLook; }

    QVariantMap sizes() const;

    Q_INVOKABLE corvanta::ToggleFace toggle(const QString& actionType, const QVariantMap& liveData) const {
        return toggleFace(actionType, liveData);
    }
    // The value, or undefined when there is none.
    Q_INVOKABLE QVariant liveValue(const QString& actionType, const QVariantMap& liveData) const;
    Q_INVOKABLE QString emoji(const QString& name) const { return emojiForIcon(name); }
    Q_INVOKABLE QColor neoColor(int index) const { return neoBrutalistColor(index); }
    Q_INVOKABLE int patternIndex(int position) const { return patternIndexFor(position); }
    // The deck theme's look for one tile (see resolvedTileLook); an unknown theme is "default".
    Q_INVOKABLE QVariantMap look(const QString& theme, const QColor& tileColor, int position, bool pressed,
                                 bool hasPicture) const;
};

}  // namespace corvanta
