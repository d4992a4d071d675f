#include "legibility_check.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>

#include "ui/paint/contrast.h"

using namespace Qt::StringLiterals;

namespace corvanta::test {

namespace {

const QString kGlyphFamily = u"Material Icons"_s;
// Texts are drawn once in this colour to see where they show: a pixel of a text under a modal dim,
// a bubble or another face shows less than kShownShare of it, and is not the user's to read.
const QColor kProbe(255, 0, 255);
constexpr double kShownShare = 0.5;
// The contrast reported is the one reached over at least three quarters of the text's shown ink.
constexpr double kAreaQuantile = 0.25;

struct TextItem {
    QQuickItem* item;
    QColor color;  // as declared, opacity applied
    QRect bounds;  // painted, in the picture's pixels
};

bool isTextItem(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

QString shownText(const QQuickItem* item) {
    const QVariant display = item->property("displayText");  // a field shows its echo, not its text
    return (display.isValid() ? display : item->property("text")).toString();
}

qreal drawnOpacity(const QQuickItem* item) {
    qreal opacity = 1;
    for (; item; item = item->parentItem()) opacity *= item->opacity();
    return opacity;
}

// The painted text inside the item, by its alignment and padding, clipped by its clipping ancestors.
QRectF paintedSceneRect(const QQuickItem* item) {
    const qreal width = item->property("contentWidth").toReal();
    const qreal height = item->property("contentHeight").toReal();
    const qreal left = item->property("leftPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal innerWidth = item->width() - left - item->property("rightPadding").toReal();
    const qreal innerHeight = item->height() - top - item->property("bottomPadding").toReal();
    const int hAlign = item->property("effectiveHorizontalAlignment").toInt();
    const int vAlign = item->property("verticalAlignment").toInt();
    qreal x = left;
    if (hAlign & Qt::AlignRight) x += innerWidth - width;
    else if (hAlign & Qt::AlignHCenter) x += (innerWidth - width) / 2;
    qreal y = top;
    if (vAlign & Qt::AlignBottom) y += innerHeight - height;
    else if (vAlign & Qt::AlignVCenter) y += (innerHeight - height) / 2;
    QRectF rect = item->mapRectToScene(QRectF(x, y, width, height));
    for (const QQuickItem* clip = item->parentItem(); clip; clip = clip->parentItem()) {
        if (clip->clip()) rect &= clip->mapRectToScene(clip->boundingRect());
    }
    return rect;
}

QString describe(const QQuickItem* item) {
    QStringList names;
    for (const QQuickItem* at = item; at && names.size() < 3; at = at->parentItem()) {
        if (!at->objectName().isEmpty()) names.prepend(at->objectName());
    }
    names.append(QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0));
    return names.join(u" > "_s);
}

double neededContrast(const QQuickItem* item) {
    const QFont font = item->property("font").value<QFont>();
    if (font.family() == kGlyphFamily) return kGlyphContrast;
    const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    const bool large = px >= 24 || (font.weight() >= QFont::DemiBold && px >= 18.66);
    return large ? kLargeTextContrast : kTextContrast;
}

// A modal popup's dim covers everything but the popups in the overlay.
const QQuickItem* modalLayer(const QQuickItem* root) {
    for (const QQuickItem* child : root->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        for (const QQuickItem* layer : child->childItems()) {
            if (layer->isVisible() && layer->opacity() > 0 && !layer->inherits("QQuickPopupItem")) return child;
        }
    }
    return nullptr;
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (; item; item = item->parentItem()) {
        if (item == ancestor) return true;
    }
    return false;
}

void collect(QQuickItem* item, const QQuickItem* within, const QRect& picture, qreal dpr, QList<TextItem>& out) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    if (isTextItem(item) && !shownText(item).trimmed().isEmpty() && (!within || isInside(item, within)) &&
        item->property("textFormat").toInt() != Qt::RichText) {
        QColor color = item->property("color").value<QColor>();
        color.setAlphaF(float(color.alphaF() * drawnOpacity(item)));
        const QRectF scene = paintedSceneRect(item);
        const QRect bounds = QRectF(scene.topLeft() * dpr, scene.size() * dpr).toAlignedRect() & picture;
        if (color.alphaF() > 0.02f && bounds.width() > 1 && bounds.height() > 1) out.append({item, color, bounds});
    }
    for (QQuickItem* child : item->childItems()) collect(child, within, picture, dpr, out);
}

double distance(QRgb a, QRgb b) {
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

QColor medianColor(QList<QRgb> pixels) {
    auto channelMedian = [&pixels](int (*channel)(QRgb)) {
        std::sort(pixels.begin(), pixels.end(), [channel](QRgb a, QRgb b) { return channel(a) < channel(b); });
        return channel(pixels.at(pixels.size() / 2));
    };
    return QColor(channelMedian(qRed), channelMedian(qGreen), channelMedian(qBlue));
}

}  // namespace

QList<IllegibleText> findIllegibleTexts(QQuickWindow& window, const std::function<QImage()>& grab) {
    QQuickItem* root = window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem();
    const QImage first = grab();
    QList<TextItem> texts;
    collect(root, modalLayer(root), first.rect(), first.devicePixelRatio(), texts);

    for (const TextItem& text : texts) text.item->setProperty("color", kProbe);
    const QImage probedTogether = grab().convertToFormat(QImage::Format_RGB32);
    for (const TextItem& text : texts) text.item->setProperty("color", QColor(Qt::transparent));
    const QImage behind = grab().convertToFormat(QImage::Format_RGB32);

    QList<IllegibleText> faults;
    for (const TextItem& text : texts) {
        // Where another text's bounds cross this one's (a bubble's text over a list it covers), the
        // other's probed ink would count as this one's: such a text is probed alone.
        const bool crossed = std::any_of(texts.cbegin(), texts.cend(), [&text](const TextItem& other) {
            return other.item != text.item && other.bounds.intersects(text.bounds);
        });
        QImage probedAlone;
        if (crossed) {
            text.item->setProperty("color", kProbe);
            probedAlone = grab().convertToFormat(QImage::Format_RGB32);
            text.item->setProperty("color", QColor(Qt::transparent));
        }
        const QImage& probed = crossed ? probedAlone : probedTogether;

        // Only the pixels where the text's ink shows count: a text partly under a bubble, a popup or
        // a dim is read, if at all, where it is uncovered, and against what lies behind it there.
        QList<QRgb> background;
        QList<double> ratios;
        for (int y = text.bounds.top(); y <= text.bounds.bottom(); ++y) {
            for (int x = text.bounds.left(); x <= text.bounds.right(); ++x) {
                const QRgb under = behind.pixel(x, y);
                const double full = std::max(1.0, distance(kProbe.rgb(), under));
                if (distance(probed.pixel(x, y), under) < kShownShare * full) continue;
                background.append(under);
                ratios.append(contrastRatio(composedOver(text.color, QColor(under)), QColor(under)));
            }
        }
        if (ratios.isEmpty()) continue;
        const QColor typical = medianColor(background);
        std::sort(ratios.begin(), ratios.end());
        const double ratio = ratios.at(qsizetype(double(ratios.size() - 1) * kAreaQuantile));
        const double needed = neededContrast(text.item);
        if (ratio < needed)
            faults.append({describe(text.item), shownText(text.item).left(40), text.color, typical, ratio, needed});
    }
    return faults;
}

}  // namespace corvanta::test
