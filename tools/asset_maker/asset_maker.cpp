// Draws the program's images: the application icon and the logo. Run by scripts/make-assets.sh.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSide = 512;

QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Four keys of a control surface in a 2 × 2 grid, the last one lit.
void drawKeys(QPainter& p, const QRectF& area, const QColor& key, const QColor& dimKey, const QColor& lit,
              const QColor& litGlyph) {
    const qreal gap = area.width() * 0.09;
    const qreal side = (area.width() - gap) / 2;
    const qreal radius = side * 0.24;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRectF cell(area.left() + column * (side + gap), area.top() + row * (side + gap), side,
                              side);
            const bool isLit = row == 1 && column == 1;
            const bool isDim = row != column;
            p.fillPath(rounded(cell, radius), isLit ? lit : (isDim ? dimKey : key));
            if (isLit) {
                // A bolt: the glyph of a tile that runs something.
                const QPointF c = cell.center();
                const qreal s = side * 0.34;
                QPainterPath bolt;
                bolt.moveTo(c + QPointF(0.15 * s, -1.0 * s));
                bolt.lineTo(c + QPointF(-0.55 * s, 0.12 * s));
                bolt.lineTo(c + QPointF(-0.02 * s, 0.12 * s));
                bolt.lineTo(c + QPointF(-0.18 * s, 1.0 * s));
                bolt.lineTo(c + QPointF(0.55 * s, -0.18 * s));
                bolt.lineTo(c + QPointF(0.02 * s, -0.18 * s));
                bolt.closeSubpath();
                p.fillPath(bolt, litGlyph);
            }
        }
    }
}

QImage appIcon() {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(16, 16, kSide - 32, kSide - 32);
    QLinearGradient teal(plate.topLeft(), plate.bottomRight());
    teal.setColorAt(0, QColor(0x32, 0xF2, 0xDF));
    teal.setColorAt(1, QColor(0x00, 0xAA, 0xA0));
    p.fillPath(rounded(plate, 110), teal);
    // A soft light from the top left.
    QLinearGradient sheen(plate.topLeft(), plate.center());
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(rounded(plate, 110), sheen);
    drawKeys(p, plate.adjusted(96, 96, -96, -96), QColor(255, 255, 255, 245), QColor(255, 255, 255, 170),
             QColor(0x0F, 0x0F, 0x13), QColor(0x32, 0xF2, 0xDF));
    return image;
}

QImage logo() {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0x0F, 0x0F, 0x13));
    QRadialGradient glow(QPointF(kSide * 0.5, kSide * 0.45), kSide * 0.55);
    glow.setColorAt(0, QColor(0x18, 0xD2, 0xC2, 90));
    glow.setColorAt(1, QColor(0x18, 0xD2, 0xC2, 0));
    p.fillRect(image.rect(), glow);
    QRadialGradient violet(QPointF(kSide * 0.85, kSide * 0.9), kSide * 0.5);
    violet.setColorAt(0, QColor(0x6B, 0x4E, 0xE6, 70));
    violet.setColorAt(1, QColor(0x6B, 0x4E, 0xE6, 0));
    p.fillRect(image.rect(), violet);
    drawKeys(p, QRectF(128, 128, 256, 256), QColor(0x32, 0xF2, 0xDF), QColor(0x18, 0xD2, 0xC2, 140),
             QColor(255, 255, 255), QColor(0x00, 0xAA, 0xA0));
    return image;
}

// The application icon at the sizes desktops look up in the hicolor theme, scaled from the full one.
bool saveThemeIcons(const QImage& icon, const QDir& theme) {
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = u"%1x%1/apps"_s.arg(side);
        if (!theme.mkpath(folder)) return false;
        const QImage scaled = icon.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.save(theme.filePath(folder + u"/corvanta.png"_s))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: corvanta-asset-maker <assets folder> [<hicolor icon folder>]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists() && !QDir().mkpath(folder.path())) return 1;
    const QImage icon = appIcon();
    bool ok = icon.save(folder.filePath(u"app_icon.png"_s)) && logo().save(folder.filePath(u"logo.png"_s));
    if (ok && args.size() == 3) ok = saveThemeIcons(icon, QDir(args.at(2)));
    return ok ? 0 : 1;
}
