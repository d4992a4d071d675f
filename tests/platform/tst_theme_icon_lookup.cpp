// Application icons that the icon theme cannot draw come from the pixmaps folders, also under the
// sized names Debian's packages use (xterm's "mini.xterm" is mini.xterm_48x48.xpm there).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/theme_icon_lookup.h"
#include "support/test_registry.h"

using namespace corvanta::platform;
using namespace Qt::StringLiterals;

using Pictures = QList<QPair<QString, QColor>>;  // file name, colour

class TstThemeIconLookup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A theme folder with nothing in it: only the pixmaps folders can answer.
        QVERIFY(m_emptyTheme.isValid());
        QIcon::setThemeSearchPaths({m_emptyTheme.path()});
    }

    void iconsFromThePixmapsFolder_data() {
        QTest::addColumn<Pictures>("pictures");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QColor>("shown");  // invalid: no icon
        QTest::newRow("Debian's sized pixmaps, the largest")
            << Pictures{{u"mini.xterm_32x32.xpm"_s, Qt::red}, {u"mini.xterm_48x48.xpm"_s, Qt::blue}}
            << u"mini.xterm"_s << QColor(Qt::blue);
        QTest::newRow("the unsized file first")
            << Pictures{{u"xterm_48x48.xpm"_s, Qt::blue}, {u"xterm.png"_s, Qt::green}} << u"xterm"_s
            << QColor(Qt::green);
        QTest::newRow("a name that only begins another")
            << Pictures{{u"mini.xterm_48x48.xpm"_s, Qt::blue}} << u"mini"_s << QColor();
        QTest::newRow("no picture of that name")
            << Pictures{{u"other.png"_s, Qt::red}} << u"xterm"_s << QColor();
        QTest::newRow("not a picture format")
            << Pictures{{u"xterm.txt"_s, Qt::red}} << u"xterm"_s << QColor();
    }
    void iconsFromThePixmapsFolder() {
        QFETCH(Pictures, pictures);
        QFETCH(QString, iconName);
        QFETCH(QColor, shown);
        QTemporaryDir dir;
        const QString pixmaps = dir.filePath(u"pixmaps"_s);
        QVERIFY(QDir().mkpath(pixmaps));
        for (const auto& [file, colour] : pictures) {
            const QRegularExpressionMatch size = QRegularExpression(u"_(\\d+)x"_s).match(file);
            const int side = size.hasMatch() ? size.captured(1).toInt() : 16;
            QImage image(side, side, QImage::Format_RGB32);
            image.fill(colour);
            if (file.endsWith(u".txt"_s)) {
                QFile text(QDir(pixmaps).filePath(file));
                QVERIFY(text.open(QIODevice::WriteOnly));
                text.write("not a picture");
            } else {
                QVERIFY(image.save(QDir(pixmaps).filePath(file)));
            }
        }
        const QString entry = dir.filePath(u"app.desktop"_s);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=App\nExec=app\nIcon=" + iconName.toUtf8() + "\n");
        file.close();

        ThemeIconLookup lookup({dir.filePath(u"missing"_s), pixmaps});
        const std::optional<QByteArray> png = lookup.iconPng(entry);
        if (!shown.isValid()) {
            QCOMPARE(png, std::nullopt);
            return;
        }
        QVERIFY(png);
        const QImage drawn = QImage::fromData(*png, "PNG");
        QCOMPARE(drawn.size(), QSize(64, 64));
        QCOMPARE(drawn.pixelColor(32, 32), shown);
    }

private:
    QTemporaryDir m_emptyTheme;
};

CORVANTA_TEST_MAIN(TstThemeIconLookup)
#include "tst_theme_icon_lookup.moc"
