#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QQuickWindow;

namespace corvanta::test {

// A text or glyph that does not stand out enough from what is drawn behind it.
struct IllegibleText {
    QString where;  // the item and its nearest named ancestors
    QString text;
    QColor color;       // as declared, with the opacity it is drawn at
    QColor background;  // the typical colour behind it in the picture
    double ratio = 0;
    double needed = 0;
};

// Checks every text item the window shows (labels, fields, placeholders, icon-font glyphs) against
// what is drawn behind it: the picture is taken with every text transparent, and each text's colour
// is measured against it where the text's ink shows. The text is drawn once in a vivid colour to
// find that ink: pixels where too little of it shows lie under a dim, a bubble or another face and
// are not the user's to read; a text with none left is left out.
// `grab` draws the window afresh.
QList<IllegibleText> findIllegibleTexts(QQuickWindow& window, const std::function<QImage()>& grab);

}  // namespace corvanta::test
