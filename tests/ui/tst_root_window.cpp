#include <QTest>

#include "ui/shell/root_window.h"
#include "support/test_registry.h"

using namespace corvanta;

class TestRootWindow : public QObject {
    Q_OBJECT

private slots:
    // The companion opens at most of the screen's free area, never beyond it, and never smaller than
    // its minimum unless the screen itself is smaller.
    void companionFitsTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("initial");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("full HD") << QSize(1920, 1040) << QSize(1440, 915) << QSize(900, 720);
        QTest::newRow("4K: capped") << QSize(3840, 2120) << QSize(1440, 960) << QSize(900, 720);
        QTest::newRow("small laptop") << QSize(1366, 728) << QSize(1161, 720) << QSize(900, 720);
        QTest::newRow("shorter than the minimum") << QSize(1280, 680) << QSize(1088, 680) << QSize(900, 680);
        QTest::newRow("smaller than the minimum") << QSize(800, 600) << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("unknown screen") << QSize() << QSize(900, 720) << QSize(900, 720);
    }
    void companionFitsTheScreen() {
        QFETCH(QSize, available);
        QFETCH(QSize, initial);
        QFETCH(QSize, minimum);
        QCOMPARE(RootWindow::initialSize(true, available), initial);
        QCOMPARE(RootWindow::minimumSize(true, available), minimum);
    }

    void phoneKeepsItsShape() {
        QCOMPARE(RootWindow::initialSize(false, QSize(1920, 1040)), QSize(390, 844));
        QCOMPARE(RootWindow::minimumSize(false, QSize(1920, 1040)), QSize(320, 480));
    }
};

CORVANTA_TEST_MAIN(TestRootWindow)
#include "tst_root_window.moc"
