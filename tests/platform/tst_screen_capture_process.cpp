// The Linux capture process on a virtual display: its display list, and frames that decode to what
// is on the screen, where it is.
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "support/test_registry.h"
#include "support/x11_session.h"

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

// The capture process running beside the test, its frames split as they come.
class CaptureRun {
public:
    explicit CaptureRun(const QStringList& arguments) {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(SCREEN_CAPTURE_PROGRAM), arguments);
    }
    ~CaptureRun() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QList<QByteArray> frames() {
        m_output += m_process.readAllStandardOutput();
        return framesOf(m_output);
    }
    // Waits for a frame after the first `after` ones that `wanted` accepts; its index, or -1.
    int waitForFrame(qsizetype after, const std::function<bool(const QImage&)>& wanted) {
        int found = -1;
        const bool seen = QTest::qWaitFor(
            [&] {
                const QList<QByteArray> all = frames();
                for (qsizetype i = after; i < all.size() && found < 0; ++i) {
                    if (wanted(QImage::fromData(all[i], "JPEG"))) found = int(i);
                }
                after = std::max(after, all.size());
                return found >= 0;
            },
            15000);
        return seen ? found : -1;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The monotonic nanoseconds a stamped frame carries.
quint64 stampOf(const QByteArray& frame) {
    quint64 stamp = 0;
    for (int i = 0; i < 8; ++i) stamp = (stamp << 8) | uchar(frame[10 + i]);
    return stamp;
}

// Whether any pixel of the square around `at` is dark (the X pointer is black with a white edge).
bool darkAround(const QImage& image, QPoint at) {
    for (int y = at.y() - 8; y <= at.y() + 8; ++y) {
        for (int x = at.x() - 8; x <= at.x() + 8; ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100) return true;
        }
    }
    return false;
}

bool run(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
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

    // A still screen costs a keep-alive frame now and then, the same picture each time; what changes
    // is sent at the next look.
    void aStillScreenSendsOnlyKeepAliveFrames() {
        X11Session x(640, 480);
        if (!x.problem().isEmpty()) QSKIP(x.problem().constData());
        CaptureRun capture({QStringLiteral("--interval"), QStringLiteral("10"),
                            QStringLiteral("--keep-alive"), QStringLiteral("300"),
                            QStringLiteral("--stamp")});
        QTRY_VERIFY_WITH_TIMEOUT(capture.frames().size() >= 4, 15000);
        const QList<QByteArray> still = capture.frames().mid(0, 4);
        for (qsizetype i = 1; i < still.size(); ++i) {
            QVERIFY2(stampOf(still[i]) - stampOf(still[i - 1]) >= 300'000'000ULL,
                     qPrintable(QString::number(i)));
            QCOMPARE(still[i].mid(18), still[0].mid(18));  // the picture after the time stamp
        }

        x.paintedWindow(QRect(100, 100, 200, 100), {Qt::red});
        QVERIFY(capture.waitForFrame(
                    4, [](const QImage& image) { return near(image.pixel(200, 150), Qt::red); }) >= 0);
    }

    // The pointer is drawn where it is, and moving it alone sends a frame.
    void framesShowThePointer() {
        X11Session x(640, 480);
        if (!x.problem().isEmpty()) QSKIP(x.problem().constData());
        x.paintedWindow(QRect(0, 0, 640, 480), {Qt::white});
        const Window root = DefaultRootWindow(x.display);
        XWarpPointer(x.display, None, root, 0, 0, 0, 0, 200, 200);
        XSync(x.display, False);

        const QImage without = QImage::fromData(
            framesOf(
                runCapture({QStringLiteral("--frames"), QStringLiteral("1"), QStringLiteral("--no-pointer")}))
                .value(0),
            "JPEG");
        QVERIFY(!without.isNull());
        QVERIFY(!darkAround(without, {200, 200}));

        // No keep-alive frame comes in the test's time: every frame here is a change.
        CaptureRun capture({QStringLiteral("--interval"), QStringLiteral("10"),
                            QStringLiteral("--keep-alive"), QStringLiteral("600000")});
        QCOMPARE(capture.waitForFrame(0,
                                      [](const QImage& image) {
                                          return darkAround(image, {200, 200});
                                      }),
                 0);
        XWarpPointer(x.display, None, root, 0, 0, 0, 0, 420, 300);
        XSync(x.display, False);
        const int moved = capture.waitForFrame(1, [](const QImage& image) {
            return darkAround(image, {420, 300});
        });
        QCOMPARE(moved, 1);
        const QImage after = QImage::fromData(capture.frames()[moved], "JPEG");
        QVERIFY(!darkAround(after, {200, 200}));
    }

    // A shared monitor that shrinks, moves or grows again is captured as it is now: the frames take
    // its new size and show what is there.
    void followsTheDisplayWhenItChanges() {
        if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty()) QSKIP("xrandr is needed");
        X11Session x(1280, 720);
        if (!x.problem().isEmpty()) QSKIP(x.problem().constData());
        const QString xrandr = QStringLiteral("xrandr");
        QVERIFY(run(xrandr, {QStringLiteral("--setmonitor"), QStringLiteral("LEFT"),
                             QStringLiteral("640/169x720/190+0+0"), QStringLiteral("none")}));
        QVERIFY(run(xrandr, {QStringLiteral("--setmonitor"), QStringLiteral("RIGHT"),
                             QStringLiteral("640/169x720/190+640+0"), QStringLiteral("none")}));
        x.paintedWindow(QRect(640, 0, 640, 720), {Qt::red, Qt::blue});
        int id = -1;
        for (const QByteArray& line : runCapture({QStringLiteral("--list-displays")}).split('\n')) {
            const QJsonObject display = QJsonDocument::fromJson(line).object();
            if (display.value(QStringLiteral("name")).toString() == QStringLiteral("RIGHT"))
                id = display.value(QStringLiteral("id")).toInt();
        }
        QVERIFY(id > 0);

        CaptureRun capture({QStringLiteral("--display"), QString::number(id), QStringLiteral("--interval"),
                            QStringLiteral("10"), QStringLiteral("--keep-alive"), QStringLiteral("100"),
                            QStringLiteral("--no-pointer")});
        const auto shows = [](QSize size, QColor left, QColor right) {
            return [=](const QImage& image) {
                return image.size() == size && near(image.pixel(10, size.height() / 2), left) &&
                       near(image.pixel(size.width() - 10, size.height() / 2), right);
            };
        };
        int at = capture.waitForFrame(0, shows({640, 720}, Qt::red, Qt::blue));
        QVERIFY(at >= 0);

        // Shrunk to the blue half's upper part.
        QVERIFY(run(xrandr, {QStringLiteral("--delmonitor"), QStringLiteral("RIGHT")}));
        QVERIFY(run(xrandr, {QStringLiteral("--setmonitor"), QStringLiteral("RIGHT"),
                             QStringLiteral("320/85x360/95+960+0"), QStringLiteral("none")}));
        at = capture.waitForFrame(at + 1, shows({320, 360}, Qt::blue, Qt::blue));
        QVERIFY(at >= 0);

        // And back as it was.
        QVERIFY(run(xrandr, {QStringLiteral("--delmonitor"), QStringLiteral("RIGHT")}));
        QVERIFY(run(xrandr, {QStringLiteral("--setmonitor"), QStringLiteral("RIGHT"),
                             QStringLiteral("640/169x720/190+640+0"), QStringLiteral("none")}));
        QVERIFY(capture.waitForFrame(at + 1, shows({640, 720}, Qt::red, Qt::blue)) >= 0);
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
