// The Linux capture process on a virtual display: its display list, and frames that decode to what
// is on the screen, where it is.
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "support/x11_session.h"
#include "support/test_registry.h"

namespace {

// The frames of the process's output: 4-byte big-endian length, then the JPEG.
QList<QByteArray> framesOf(const QByteArray& output) {
    QList<QByteArray> frames;
    qsizetype at = 0;
    while (at + 4 <= output.size()) {
        const auto* length = reinterpret_cast<const uchar*>(output.constData() + at);
        const qsizetype size =
            (qsizetype(length[0]) << 24) | (length[1] << 16) | (length[2] << 8) | length[3];
        if (at + 4 + size > output.size()) break;
        frames.append(output.mid(at + 4, size));
        at += 4 + size;
    }
    return frames;
}

QByteArray runCapture(const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(QStringLiteral(SCREEN_CAPTURE_PROGRAM), arguments);
    if (!process.waitForFinished(20000)) process.kill();
    if (exitCode) *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

bool near(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 24 && std::abs(qGreen(a) - b.green()) < 24 &&
           std::abs(qBlue(a) - b.blue()) < 24;
}

}  // namespace

class TstScreenCaptureProcess : public QObject {
    Q_OBJECT

private slots:
    void listsTheDisplay() {
        X11Session x(1280, 720);
        if (!x.problem().isEmpty()) QSKIP(x.problem().constData());
        int exitCode = -1;
        const QByteArray output = runCapture({QStringLiteral("--list-displays")}, &exitCode);
        QCOMPARE(exitCode, 0);
        const QJsonObject display = QJsonDocument::fromJson(output.split('\n').first()).object();
        QCOMPARE(display.value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(display.value(QStringLiteral("width")).toInt(), 1280);
        QCOMPARE(display.value(QStringLiteral("height")).toInt(), 720);
        QCOMPARE(display.value(QStringLiteral("x")).toInt(), 0);
        QVERIFY(display.value(QStringLiteral("isMain")).toBool());
    }

    void framesShowTheScreenWhereItIs() {
        X11Session x(1280, 720);
        if (!x.problem().isEmpty()) QSKIP(x.problem().constData());
        const QRect area(200, 100, 400, 200);
        const QList<QColor> bands = {Qt::red, Qt::green, Qt::blue, Qt::white};
        x.paintedWindow(area, bands);

        const QList<QByteArray> frames = framesOf(
            runCapture({QStringLiteral("--frames"), QStringLiteral("3"), QStringLiteral("--interval"),
                        QStringLiteral("10"), QStringLiteral("--stamp")}));
        QCOMPARE(frames.size(), 3);
        for (const QByteArray& frame : frames) {
            QVERIFY(frame.startsWith("\xFF\xD8\xFF\xFE"));  // the start marker, then the time stamp
            const QImage image = QImage::fromData(frame, "JPEG");
            QCOMPARE(image.size(), QSize(1280, 720));
            // The middle of each band, and the black screen around the window.
            for (int i = 0; i < bands.size(); ++i) {
                const QPoint at(area.x() + 50 + 100 * i, area.y() + 100);
                QVERIFY2(near(image.pixel(at), bands[i]), qPrintable(QStringLiteral("band %1").arg(i)));
            }
            QVERIFY(near(image.pixel(area.x() - 20, area.y() + 100), Qt::black));
            QVERIFY(near(image.pixel(area.right() + 20, area.y() + 100), Qt::black));
        }
    }

    void withoutAnX11SessionItSaysSo() {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(SCREEN_CAPTURE_PROGRAM), {QStringLiteral("--list-displays")});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(
            process.readAllStandardError().startsWith("Screen sharing and remote input need an X11 session"));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstScreenCaptureProcess)
#include "tst_screen_capture_process.moc"
