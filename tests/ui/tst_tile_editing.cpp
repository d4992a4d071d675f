#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "ui/designer/tile_editing.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// The patterns inside "Name (p1 p2 ...)", as a file chooser reads them.
QStringList patternsOf(const QString& filter) {
    static const QRegularExpression inParentheses(u"\\(([^)]*)\\)"_s);
    const auto match = inParentheses.match(filter);
    return match.hasMatch() ? match.captured(1).split(u' ', Qt::SkipEmptyParts) : QStringList();
}

}  // namespace

class TestTileEditing : public QObject {
    Q_OBJECT

private slots:
    // The picture chooser lists files through the folder model, which compares names exactly;
    // a chooser that ignores case must still find the lower-case patterns.
    void pictureFilterMatchesExtensionsInAnyCase_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("listed");
        QTest::newRow("camera JPEG") << u"IMG_0001.JPG"_s << true;
        QTest::newRow("upper-case GIF") << u"ANIM.GIF"_s << true;
        QTest::newRow("mixed case") << u"Holiday.Jpeg"_s << true;
        QTest::newRow("lower case") << u"shot.png"_s << true;
        QTest::newRow("TIFF") << u"scan.TiFf"_s << true;
        QTest::newRow("HEIC") << u"phone.HEIC"_s << true;
        QTest::newRow("text") << u"notes.txt"_s << false;
        QTest::newRow("picture name inside") << u"archive.gif.zip"_s << false;
        QTest::newRow("extension only in the name") << u"png"_s << false;
    }
    void pictureFilterMatchesExtensionsInAnyCase() {
        QFETCH(QString, file);
        QFETCH(bool, listed);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile touch(folder.filePath(file));
        QVERIFY(touch.open(QIODevice::WriteOnly));
        touch.close();

        const QStringList filters = TileEditing().imageNameFilters();
        QCOMPARE(filters.size(), 2);
        QVERIFY(filters.first().startsWith(u"Images ("_s));
        const QStringList patterns = patternsOf(filters.first());
        QVERIFY(patterns.contains(u"*.jpg"_s));  // as written, for choosers that ignore case
        const QStringList exact = QDir(folder.path()).entryList(patterns, QDir::Files | QDir::CaseSensitive);
        QCOMPARE(exact.contains(file), listed);
        // The second filter offers every file.
        QCOMPARE(QDir(folder.path()).entryList(patternsOf(filters.last()), QDir::Files), QStringList{file});
    }
};

CORVANTA_TEST_MAIN(TestTileEditing)
#include "tst_tile_editing.moc"
