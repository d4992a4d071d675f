#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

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

// The application's light theme, applied by the root window.
struct LightTheme {
    Q_GADGET
    QML_VALUE_TYPE(lightTheme)
    Q_PROPERTY(QColor seed MEMBER seed CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QColor dividerColor MEMBER dividerColor CONSTANT)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT)
    Q_PROPERTY(int fieldPaddingH MEMBER fieldPaddingH CONSTANT)
    Q_PROPERTY(int fieldPaddingV MEMBER fieldPaddingV CONSTANT)
    Q_PROPERTY(int fieldRadius MEMBER fieldRadius CONSTANT)
    Q_PROPERTY(QColor fieldBorder MEMBER fieldBorder CONSTANT)
    Q_PROPERTY(qreal fieldBorderWidth MEMBER fieldBorderWidth CONSTANT)
    Q_PROPERTY(QColor fieldFocusBorder MEMBER fieldFocusBorder CONSTANT)
    Q_PROPERTY(qreal fieldFocusBorderWidth MEMBER fieldFocusBorderWidth CONSTANT)

public:
    QColor seed;
    QColor primary;
    QColor surface;
    QColor background;
    QString fontFamily;
    QColor textColor;
    QColor dividerColor;
    QColor fieldFill;
    int fieldPaddingH = 0;
    int fieldPaddingV = 0;
    int fieldRadius = 0;
    QColor fieldBorder;
    qreal fieldBorderWidth = 0;
    QColor fieldFocusBorder;
    qreal fieldFocusBorderWidth = 0;
};

// The small shared vocabulary of the look: tile colours, glyphs, connection states, the light theme.
TileColors tileColors(const QString& name);
// The glyph (its name in the icon font, style suffix included) for one of the program's glyph names.
QString iconFor(const QString& name);
ConnVisual connVisual(const QString& state);
LightTheme lightTheme();
// The icon font carries only the regular style: "play_arrow_rounded" is drawn as "play_arrow".
QString glyphLigature(const QString& glyph);

// The same vocabulary for QML, as the singleton CV.
class CV : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(corvanta::LightTheme light READ light CONSTANT)
    Q_PROPERTY(QString glyphFamily READ glyphFamily CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    explicit CV(QObject* parent = nullptr);
    static CV* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    LightTheme light() const { return lightTheme(); }
    QString glyphFamily() const;
    QString emojiFamily() const;

    Q_INVOKABLE corvanta::TileColors tile(const QString& name) const { return tileColors(name); }
    Q_INVOKABLE QString iconFor(const QString& name) const { return corvanta::iconFor(name); }
    Q_INVOKABLE corvanta::ConnVisual connVisual(const QString& state) const {
        return corvanta::connVisual(state);
    }
    Q_INVOKABLE QString ligature(const QString& glyph) const { return glyphLigature(glyph); }
    // The colour with its alpha replaced: "a colour at N%".
    Q_INVOKABLE QColor alpha(const QColor& color, qreal opacity) const;
};

}  // namespace corvanta
