#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

namespace corvanta {

// A text drawn as a QR code filling the item's square: dark modules on a background colour, with or
// without the four-module quiet zone around the symbol.
//
// Error correction is level M (about 15 % of the symbol may be lost): a phone camera reading a
// laptop screen meets glare, moiré and a slight blur, which level L tolerates badly, while Q and H
// would make the modules of a pairing link smaller for no gain at this distance.
class QrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool quietZone READ quietZone WRITE setQuietZone NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY lookChanged)
    // Modules along one side of the symbol, quiet zone excluded; 0 when the text cannot be encoded.
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)

public:
    static constexpr int kQuietZoneModules = 4;

    explicit QrCode(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool quietZone() const { return m_quietZone; }
    void setQuietZone(bool quietZone);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor background() const { return m_background; }
    void setBackground(const QColor& color);
    int moduleCount() const { return m_modules.width(); }

    void paint(QPainter* painter) override;

    // The symbol of a UTF-8 text, one pixel per module (black on white), without quiet zone; a null
    // image when the text does not fit in a QR code.
    static QImage encode(const QString& text);
    // The symbol drawn into a square of `side` pixels; module edges fall on whole pixels.
    static QImage render(const QString& text, int side, bool quietZone, const QColor& color = Qt::black,
                         const QColor& background = Qt::white);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void textChanged();
    void lookChanged();

private:
    static void draw(QPainter* painter, const QImage& modules, int side, bool quietZone, const QColor& color,
                     const QColor& background);

    QString m_text;
    QImage m_modules;
    bool m_quietZone = true;
    QColor m_color = Qt::black;
    QColor m_background = Qt::white;
};

}  // namespace corvanta
