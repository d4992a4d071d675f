#include "tile_editing.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include "core/action_catalog.h"

using namespace Qt::StringLiterals;

namespace corvanta {

Tile withActionType(const Tile& tile, ActionType type) {
    return tile.copyWith({.actionType = type, .actionConfig = actionDef(type).config});
}

QString customColorName(const QColor& color) {
    return u'#' + QString::asprintf("%02X%02X%02X", color.red(), color.green(), color.blue());
}

qint64 wholeNumberOrZero(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

ActionType stepType(const QJsonValue& step) {
    return actionTypeFromString(step.toObject().value("type"_L1).toString());
}

namespace {

QJsonObject newStep(ActionType type) {
    return {{u"type"_s, actionTypeName(type)}, {u"config"_s, actionDef(type).config}};
}

bool inRange(const QJsonArray& steps, qsizetype index) {
    return index >= 0 && index < steps.size();
}

}  // namespace

QJsonArray withStepType(QJsonArray steps, qsizetype index, ActionType type) {
    if (inRange(steps, index)) steps[index] = newStep(type);
    return steps;
}

QJsonArray withStepConfig(QJsonArray steps, qsizetype index, const QJsonObject& config) {
    if (!inRange(steps, index)) return steps;
    // A step stored without a type is shown as openApp; editing it keeps what the form showed.
    QJsonObject step = steps.at(index).toObject();
    step.insert(u"type"_s, actionTypeName(stepType(step)));
    step.insert(u"config"_s, config);
    steps[index] = step;
    return steps;
}

QJsonArray withoutStep(QJsonArray steps, qsizetype index) {
    if (inRange(steps, index)) steps.removeAt(index);
    return steps;
}

QJsonArray withNewStep(QJsonArray steps) {
    steps.append(newStep(ActionType::openApp));
    return steps;
}

QStringList imageNameFilters() {
    static const QStringList extensions = {u"png"_s, u"jpg"_s,  u"jpeg"_s, u"gif"_s, u"bmp"_s,
                                           u"webp"_s, u"tif"_s, u"tiff"_s, u"heic"_s};
    QStringList patterns;
    for (const QString& extension : extensions) patterns << u"*."_s + extension;
    for (const QString& extension : extensions) {
        QString anyCase = u"*."_s;
        for (const QChar letter : extension) anyCase += u'[' + letter + letter.toUpper() + u']';
        patterns << anyCase;
    }
    return {u"Images ("_s + patterns.join(u' ') + u')', u"All files (*)"_s};
}

QUrl picturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

std::optional<QByteArray> pictureBytesForFile(const QString& path, const QByteArray& fileBytes) {
    if (path.toLower().endsWith(".gif"_L1)) return fileBytes;
    QImage image;
    if (!image.loadFromData(fileBytes)) return std::nullopt;
    const QImage scaled = image.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 75)) return std::nullopt;
    return jpeg;
}

QList<ActionChoice> actionChoices(bool forSteps) {
    QList<ActionChoice> choices;
    QSet<ActionType> seen;
    for (const ActionDef& def : catalogActions()) {
        if (seen.contains(def.type) || (forSteps && def.type == ActionType::macro)) continue;
        seen.insert(def.type);
        // Types with several catalog entries are named for the type, not for their first entry: an
        // OBS tile that switches scenes is no "Toggle Recording" (its command has a list of its own).
        if (def.type == ActionType::media) {
            choices.append({def.type, u"Media"_s, def.icon});
        } else if (def.type == ActionType::obs) {
            choices.append({def.type, u"OBS Studio"_s, u"video"_s});
        } else {
            choices.append({def.type, def.label, def.icon});
        }
    }
    return choices;
}

QStringList TileEditing::iconNames() const {
    return {u"zap"_s,       u"play"_s,     u"pause"_s,       u"skip"_s,    u"appWindow"_s,   u"globe"_s,
            u"wand"_s,      u"terminal"_s, u"type"_s,        u"micOff"_s,  u"mic"_s,         u"video"_s,
            u"camera"_s,    u"volume"_s,   u"volumeOff"_s,   u"timer"_s,   u"monitorPlay"_s, u"monitor"_s,
            u"layers"_s,    u"grid"_s,     u"sparkles"_s,    u"clapper"_s, u"code"_s,        u"hammer"_s,
            u"gitBranch"_s, u"gitPull"_s,  u"scroll"_s,      u"music"_s,   u"music2"_s,      u"hash"_s,
            u"download"_s,  u"fileText"_s, u"listChecks"_s,  u"mail"_s,    u"moon"_s,        u"image"_s,
            u"folder"_s,    u"rocket"_s,   u"shieldCheck"_s, u"bell"_s,    u"star"_s,        u"battery"_s};
}

QVariantList TileEditing::sounds() const {
    const std::pair<QString, QString> table[] = {
        {u"None"_s, u""_s},
        {u"Beep"_s, u"beep.wav"_s},
        {u"Chime"_s, u"chime.wav"_s},
        {u"Click"_s, u"click.wav"_s},
        {u"Pop"_s, u"pop.wav"_s},
        {u"Coin (Retro)"_s, u"coin.wav"_s},
        {u"Jump (Retro)"_s, u"jump.wav"_s},
        {u"Powerup (Retro)"_s, u"powerup.wav"_s},
        {u"Buzzer (Error)"_s, u"buzzer.wav"_s},
    };
    QVariantList list;
    for (const auto& [text, value] : table) list.append(QVariantMap{{u"text"_s, text}, {u"value"_s, value}});
    return list;
}

QStringList TileEditing::colorNames() const {
    return {u"ink"_s,  u"red"_s,  u"orange"_s, u"amber"_s, u"green"_s,
            u"teal"_s, u"blue"_s, u"violet"_s, u"pink"_s};
}

QVariantList TileEditing::actionChoices(bool forSteps) const {
    QVariantList list;
    for (const ActionChoice& choice : corvanta::actionChoices(forSteps)) {
        list.append(QVariantMap{
            {u"value"_s, actionTypeName(choice.type)}, {u"label"_s, choice.label}, {u"icon"_s, choice.icon}});
    }
    return list;
}

QString TileEditing::localPath(const QUrl& url) const {
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : QString();
}

QUrl TileEditing::folderUrl(const QString& path) const {
    const QString trimmed = path.trimmed();
    if (!trimmed.isEmpty() && QDir(trimmed).exists()) return QUrl::fromLocalFile(QDir(trimmed).absolutePath());
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl TileEditing::soundUrl(const QString& file) const {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + u"/sounds/"_s + file);
}

QString TileEditing::stepType(const QVariantMap& step) const {
    return actionTypeName(corvanta::stepType(QJsonObject::fromVariantMap(step)));
}

QVariantList TileEditing::withStepType(const QVariantList& steps, int index, const QString& type) const {
    return corvanta::withStepType(QJsonArray::fromVariantList(steps), index, actionTypeFromString(type))
        .toVariantList();
}

QVariantList TileEditing::withStepConfig(const QVariantList& steps, int index,
                                         const QVariantMap& config) const {
    return corvanta::withStepConfig(QJsonArray::fromVariantList(steps), index,
                                    QJsonObject::fromVariantMap(config))
        .toVariantList();
}

QVariantList TileEditing::withoutStep(const QVariantList& steps, int index) const {
    return corvanta::withoutStep(QJsonArray::fromVariantList(steps), index).toVariantList();
}

QVariantList TileEditing::withNewStep(const QVariantList& steps) const {
    return corvanta::withNewStep(QJsonArray::fromVariantList(steps)).toVariantList();
}

}  // namespace corvanta
