#pragma once

#include <optional>

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QColor>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include "core/tile.h"

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// The inspector's rules for editing a tile, kept apart from any view.

// The tile with another action: its configuration becomes the catalog default of the new type, so
// the old action's settings and the tile's own picture go. Label, colour, icon and sound stay.
Tile withActionType(const Tile& tile, ActionType type);
// "#RRGGBB", upper case; the opacity is not stored.
QString customColorName(const QColor& color);
// What a number field stores: the text as a whole number, 0 when it is not one.
qint64 wholeNumberOrZero(const QString& text);

// Macro steps ("actions": objects with "type" and "config"). Each returns the whole new list.
// A step whose type is missing or names no action reads as openApp.
ActionType stepType(const QJsonValue& step);
QJsonArray withStepType(QJsonArray steps, qsizetype index, ActionType type);
QJsonArray withStepConfig(QJsonArray steps, qsizetype index, const QJsonObject& config);
QJsonArray withoutStep(QJsonArray steps, qsizetype index);
QJsonArray withNewStep(QJsonArray steps);

// A tile picture travels inside every deck sent to the phones, whose messages are capped at 16 MiB
// once Base64 has grown it by a third; larger pictures are refused rather than break the sync.
inline constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

// The bytes a picked file is stored as: a GIF (by its name, in any case) as it is, so it keeps
// moving; any other picture decoded, scaled to exactly 128 × 128 and encoded as JPEG at quality 75.
// None when the file is no picture.
std::optional<QByteArray> pictureBytesForFile(const QString& path, const QByteArray& fileBytes);

// The picture chooser's filters: every extension of a picture the inspector reads, matched in any
// case (a camera names its files IMG_0001.JPG). Each extension is given as written and as a pattern
// of both cases per letter, so choosers that compare exactly and those that ignore case both match.
QStringList imageNameFilters();
// Where the picture chooser opens: the user's pictures folder, or the home folder without one.
QUrl picturesFolder();

// One entry of the drop-down of action types.
struct ActionChoice {
    ActionType type;
    QString label;
    QString icon;
};
// One entry per action type of the catalog, in the order of the type's first entry, with that
// entry's label and icon ("Media" for the media type, "OBS Studio" for OBS); without macro for a
// macro's steps.
QList<ActionChoice> actionChoices(bool forSteps);

// The same rules and tables for QML, as the singleton TileEditing.
class TileEditing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList iconNames READ iconNames CONSTANT)
    Q_PROPERTY(QVariantList sounds READ sounds CONSTANT)
    Q_PROPERTY(QStringList colorNames READ colorNames CONSTANT)
    Q_PROPERTY(QStringList imageNameFilters READ imageNameFilters CONSTANT)
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)

public:
    explicit TileEditing(QObject* parent = nullptr) : QObject(parent) {}
    static TileEditing* create(QQmlEngine*, QJSEngine*) { return new TileEditing; }

    // The 42 glyph names the icon grid offers, in order.
    QStringList iconNames() const;
    // {text, value} for each click sound; "None" has the empty value.
    QVariantList sounds() const;
    // The nine colour names of the swatches.
    QStringList colorNames() const;
    QStringList imageNameFilters() const { return corvanta::imageNameFilters(); }
    QUrl picturesFolder() const { return corvanta::picturesFolder(); }

    // {value, label, icon} for each action type the drop-downs offer.
    Q_INVOKABLE QVariantList actionChoices(bool forSteps) const;
    Q_INVOKABLE QString customColorName(const QColor& color) const {
        return corvanta::customColorName(color);
    }
    Q_INVOKABLE double wholeNumber(const QString& text) const { return double(wholeNumberOrZero(text)); }
    // A chosen local file or folder as the path the system shows.
    Q_INVOKABLE QString localPath(const QUrl& url) const;
    // Where a folder chooser opens for a stored path: that folder while it exists, else the home folder.
    Q_INVOKABLE QUrl folderUrl(const QString& path) const;
    // The address of a click sound's file beside the program.
    Q_INVOKABLE QUrl soundUrl(const QString& file) const;

    Q_INVOKABLE QString stepType(const QVariantMap& step) const;
    Q_INVOKABLE QVariantList withStepType(const QVariantList& steps, int index, const QString& type) const;
    Q_INVOKABLE QVariantList withStepConfig(const QVariantList& steps, int index,
                                            const QVariantMap& config) const;
    Q_INVOKABLE QVariantList withoutStep(const QVariantList& steps, int index) const;
    Q_INVOKABLE QVariantList withNewStep(const QVariantList& steps) const;
};

}  // namespace corvanta
