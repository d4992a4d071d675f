#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// The two colours a tile colour name stands for: its own colour and the text drawn on it.
struct TileColors {
    Q_GADGET
    QML_VALUE_TYPE(tileColors)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)

public:
    QColor fill;
    QColor foreground;
    bool operator==(const TileColors&) const = default;
};

// How a connection state is shown: a colour and a short label.
struct ConnVisual {
    Q_GADGET
    QML_VALUE_TYPE(connVisual)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QColor color;
    QString label;
    bool operator==(const ConnVisual&) const = default;
};

// The one palette of both roles, applied by the root window to every control, popup, menu and
// dialog: dark surfaces with light text and the teal accent.
struct Theme {
    Q_GADGET
    QML_VALUE_TYPE(theme)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor raised MEMBER raised CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor secondaryText MEMBER secondaryText CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor dangerOnLight MEMBER dangerOnLight CONSTANT)
    Q_PROPERTY(QColor caution MEMBER caution CONSTANT)
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)

public:
    QColor accent;
    QColor background;     // the window behind every face
    QColor surface;        // menus, dialogs, popups
    QColor raised;         // buttons and fields on a surface
    QColor text;
    QColor secondaryText;  // captions and placeholders, still readable on every surface
    QColor divider;
    QColor onAccent;  // text on an accent fill
    QColor danger;         // destructive actions and errors, as text or glyph on the dark surfaces
    QColor dangerOnLight;  // the same on a light card (the pairing code's)
    QColor caution;        // warnings, as text or glyph on the dark surfaces
    QColor scrim;     // the dim under modal popups
    QString fontFamily;
};

// The small shared vocabulary of the look: tile colours, glyphs, connection states, the theme.
TileColors tileColors(const QString& name);
// The glyph (its name in the icon font, style suffix included) for one of the program's glyph names.
QString iconFor(const QString& name);
ConnVisual connVisual(const QString& state);
// The names the two tables above know, for the web page's copy of them.
QStringList tileColorNames();
QStringList glyphNames();
Theme theme();
// The icon font carries only the regular style: "play_arrow_rounded" is drawn as "play_arrow".
QString glyphLigature(const QString& glyph);

// The same vocabulary for QML, as the singleton CV.
class CV : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(corvanta::Theme theme READ theme CONSTANT)
    Q_PROPERTY(QString glyphFamily READ glyphFamily CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    explicit CV(QObject* parent = nullptr);
    static CV* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Theme theme() const { return corvanta::theme(); }
    QString glyphFamily() const;
    QString emojiFamily() const;

    Q_INVOKABLE corvanta::TileColors tile(const QString& name) const { return tileColors(name); }
    Q_INVOKABLE QString iconFor(const QString& name) const { return corvanta::iconFor(name); }
    Q_INVOKABLE corvanta::ConnVisual connVisual(const QString& state) const {
        return corvanta::connVisual(state);
    }
    Q_INVOKABLE QString ligature(const QString& glyph) const { return glyphLigature(glyph); }
    // The colour for a text or glyph on `background`: `preferred` where it stands out enough, else
    // whichever of light or dark ink stands out more.
    Q_INVOKABLE QColor readableOn(const QColor& background, const QColor& preferred) const;
    // The same for body text, which needs more contrast than a glyph or large text.
    Q_INVOKABLE QColor readableTextOn(const QColor& background, const QColor& preferred) const;
    // The colour with its alpha replaced: "a colour at N%".
    Q_INVOKABLE QColor alpha(const QColor& color, qreal opacity) const;
};

}  // namespace corvanta
