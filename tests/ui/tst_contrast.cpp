#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>

#include "legibility_check.h"
#include "scene_table.h"
#include "scene_window.h"
#include "support/test_registry.h"

// The module is a static plugin linked into the test.
Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta;
using namespace corvanta::screens;
using namespace Qt::StringLiterals;

// Every face of both programs, shown in the program's own window as users get it, is readable:
// each text against what is drawn behind it, 4.5:1 (3:1 for large text and glyphs).
class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void everyFaceIsReadable_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < allScenes().size(); ++i) QTest::newRow(qPrintable(allScenes().at(i).name)) << i;
    }
    void everyFaceIsReadable() {
        QFETCH(int, index);
        SceneWindow shown(allScenes().at(index));
        QVERIFY2(shown.show(), qPrintable(shown.error()));
        const QList<test::IllegibleText> faults = test::findIllegibleTexts(*shown.window(), [&shown] { return shown.grab(); });
        for (const test::IllegibleText& fault : faults) {
            qWarning().noquote() << u"%1 \"%2\": %3 on %4 is %5:1, needs %6:1"_s
                                        .arg(fault.where, fault.text, fault.color.name(QColor::HexArgb),
                                             fault.background.name())
                                        .arg(fault.ratio, 0, 'f', 2)
                                        .arg(fault.needed, 0, 'f', 1);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"%1 texts cannot be read (listed above)"_s.arg(faults.size())));
    }
};

// Effects (a raised button's fill, glows, shadows) are drawn only by a GL backend, which the
// offscreen platform has with a display: the test draws on a virtual display of its own, as the
// screens tool does, and on the software backend where none can be started.
CORVANTA_TEST_RUNNER(runContrastTests) {
    QProcess display;
    display.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server picks a free display number and writes it to standard output.
    display.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1200x24"_s, u"-nolisten"_s, u"tcp"_s});
    if (display.waitForReadyRead(15000)) {
        qputenv("DISPLAY", ":" + display.readLine().trimmed());
        qputenv("QT_QUICK_BACKEND", "rhi");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        TestContrast test;
        status = QTest::qExec(&test, argc, argv);
    }
    display.terminate();
    display.waitForFinished();
    return status;
}
#include "tst_contrast.moc"
