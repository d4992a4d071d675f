#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "ui/paint/contrast.h"
#include "ui/shell/cv.h"
#include "ui/paint/painted_shapes.h"
#include "ui/paint/pattern_painter.h"
#include "ui/paint/scanner_overlay_painter.h"
#include "ui/paint/tile_look.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

QRgb argb(const QColor& color) {
    return color.rgba();
}

class CountingPattern : public PatternPainter {
public:
    int paints = 0;
    void paint(QPainter* painter) override {
        ++paints;
        PatternPainter::paint(painter);
    }
};

}  // namespace

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Painted items draw only when a frame is rendered; the software renderer renders anywhere.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void tileColors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("fill");
        QTest::addColumn<uint>("foreground");
        const uint white = 0xFFFFFFFF;
        const uint teal = 0xFF18D2C2;
        QTest::newRow("coral") << u"coral"_s << 0xFFFF6B5Au << white;
        QTest::newRow("blue") << u"blue"_s << 0xFF4F8CFFu << white;
        QTest::newRow("violet") << u"violet"_s << 0xFF8B5CF6u << white;
        QTest::newRow("amber") << u"amber"_s << 0xFFFF9E0Bu << white;
        QTest::newRow("red") << u"red"_s << 0xFFEF4444u << white;
        QTest::newRow("orange") << u"orange"_s << 0xFFF97316u << white;
        QTest::newRow("green") << u"green"_s << 0xFF22C55Eu << white;
        QTest::newRow("pink") << u"pink"_s << 0xFFEC4899u << white;
        QTest::newRow("ink has its own text colour") << u"ink"_s << 0xFF2A3450u << 0xFFE8EDF6u;
        QTest::newRow("teal") << u"teal"_s << teal << white;
        QTest::newRow("empty") << QString() << teal << white;
        QTest::newRow("unknown, case matters") << u"Coral"_s << teal << white;
        QTest::newRow("six digits are opaque") << u"#123456"_s << 0xFF123456u << white;
        QTest::newRow("eight digits keep their alpha") << u"#80ABCDEF"_s << 0x80ABCDEFu << white;
        QTest::newRow("lower case digits") << u"#abcdef"_s << 0xFFABCDEFu << white;
        QTest::newRow("three digits are transparent") << u"#FFF"_s << 0x00000FFFu << white;
        QTest::newRow("ten digits keep the low 32 bits") << u"#12FF000080"_s << 0xFF000080u << white;
        QTest::newRow("non-hex") << u"#GGGGGG"_s << teal << white;
        QTest::newRow("hash alone") << u"#"_s << teal << white;
        QTest::newRow("0x prefix is not hex") << u"#0x1234"_s << teal << white;
        QTest::newRow("sign is not hex") << u"#-12345"_s << teal << white;
        QTest::newRow("space is not hex") << u"# 12345"_s << teal << white;
        QTest::newRow("more than 64 bits") << u"#11112222333344445"_s << teal << white;
    }
    void tileColors() {
        QFETCH(QString, name);
        QFETCH(uint, fill);
        QFETCH(uint, foreground);
        const TileColors colors = corvanta::tileColors(name);
        QCOMPARE(argb(colors.fill), fill);
        QCOMPARE(argb(colors.foreground), foreground);
    }

    void iconFor_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("glyph");
        const char* table[][2] = {
            {"zap", "bolt"},
            {"play", "play_arrow_rounded"},
            {"pause", "pause_rounded"},
            {"skip", "skip_next_rounded"},
            {"appWindow", "web_asset"},
            {"globe", "public"},
            {"wand", "auto_fix_high"},
            {"terminal", "terminal"},
            {"squareTerminal", "code"},
            {"type", "text_fields"},
            {"micOff", "mic_off"},
            {"mic", "mic"},
            {"video", "videocam"},
            {"videoOff", "videocam_off"},
            {"camera", "photo_camera"},
            {"volume", "volume_up"},
            {"volumeOff", "volume_off"},
            {"timer", "timer"},
            {"monitorPlay", "cast"},
            {"monitor", "desktop_windows"},
            {"layers", "layers"},
            {"grid", "grid_view"},
            {"sparkles", "auto_awesome"},
            {"clapper", "movie_creation_outlined"},
            {"code", "code"},
            {"hammer", "build"},
            {"gitBranch", "account_tree_outlined"},
            {"gitPull", "merge_type"},
            {"scroll", "receipt_long"},
            {"music", "music_note"},
            {"music2", "queue_music"},
            {"hash", "tag_rounded"},
            {"download", "download_rounded"},
            {"fileText", "description_outlined"},
            {"listChecks", "checklist"},
            {"mail", "mail_outline"},
            {"brightnessDown", "brightness_5_rounded"},
            {"brightnessUp", "brightness_7_rounded"},
            {"keyboardDim", "keyboard_alt_outlined"},
            {"keyboardBright", "keyboard_alt_rounded"},
            {"skipPrevious", "skip_previous_rounded"},
            {"skipNext", "skip_next_rounded"},
            {"volumeDown", "volume_down_rounded"},
            {"volumeUp", "volume_up_rounded"},
            {"screenshot", "screenshot_monitor_rounded"},
            {"stop", "stop_rounded"},
            {"moon", "nightlight_round"},
            {"image", "image_outlined"},
            {"folder", "folder_open"},
            {"command", "keyboard_command_key"},
            {"shield", "shield_outlined"},
            {"shieldCheck", "verified_user_outlined"},
            {"bolt", "bolt"},
            {"refresh", "refresh"},
            {"rocket", "rocket_launch_outlined"},
            {"star", "star_border"},
            {"bell", "notifications_none"},
            {"lock", "lock_outline"},
            {"settings", "settings"},
            {"cpu", "memory"},
            {"wifi", "wifi"},
            {"battery", "battery_full_rounded"},
            {"keyboard", "keyboard"},
            {"messageSquare", "chat_bubble_outline"},
            {"home", "home"},
            {"record", "fiber_manual_record"},
            {"pauseCircle", "pause_circle_outline"},
            {"broadcast", "wifi_tethering"},
            {"virtualCam", "video_camera_front"},
            {"switchScene", "switch_video"},
            {"replay", "replay"},
            {"save", "save"},
            // Outside the table.
            {"", "bolt"},
            {"Mic", "bolt"},
            {"play_arrow", "bolt"},
            {"apps", "bolt"},
        };
        for (const auto& row : table)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void iconFor() {
        QFETCH(QString, name);
        QFETCH(QString, glyph);
        QCOMPARE(corvanta::iconFor(name), glyph);
    }

    // The font has one style per glyph; every glyph iconFor can give must reach a real ligature.
    void ligaturesDropTheStyleSuffix_data() {
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("ligature");
        QTest::newRow("rounded") << u"play_arrow_rounded"_s << u"play_arrow"_s;
        QTest::newRow("outlined") << u"shield_outlined"_s << u"shield"_s;
        QTest::newRow("outline is part of the name") << u"lock_outline"_s << u"lock_outline"_s;
        QTest::newRow("round is part of the name") << u"nightlight_round"_s << u"nightlight_round"_s;
        QTest::newRow("plain") << u"bolt"_s << u"bolt"_s;
    }
    void ligaturesDropTheStyleSuffix() {
        QFETCH(QString, glyph);
        QFETCH(QString, ligature);
        QCOMPARE(glyphLigature(glyph), ligature);
    }

    void connVisual_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<uint>("color");
        QTest::addColumn<QString>("label");
        QTest::newRow("connected") << u"connected"_s << 0xFF22C55Eu << u"Connected"_s;
        QTest::newRow("pairing") << u"pairing"_s << 0xFFFF9E0Bu << u"Pairing\u2026"_s;
        QTest::newRow("reconnecting") << u"reconnecting"_s << 0xFFFF9E0Bu << u"Reconnecting\u2026"_s;
        QTest::newRow("offline") << u"offline"_s << 0xFFEF4444u << u"Offline"_s;
        QTest::newRow("failed") << u"failed"_s << 0xFFEF4444u << u"Pairing failed"_s;
        QTest::newRow("notPaired") << u"notPaired"_s << 0xFF8A93A6u << u"Not paired"_s;
        QTest::newRow("anything else") << u"Connected"_s << 0xFF8A93A6u << u"Not paired"_s;
    }
    void connVisual() {
        QFETCH(QString, state);
        QFETCH(uint, color);
        QFETCH(QString, label);
        const ConnVisual visual = corvanta::connVisual(state);
        QCOMPARE(argb(visual.color), color);
        QCOMPARE(visual.label, label);
        QVERIFY(!visual.label.contains(u"..."_s));
    }

    // The theme's texts read on every surface they are drawn on.
    void themeTextsReadOnItsSurfaces_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<double>("needed");
        const Theme theme = corvanta::theme();
        const QList<std::pair<const char*, QColor>> surfaces{
            {"background", theme.background}, {"surface", theme.surface}, {"raised", theme.raised}};
        for (const auto& [name, surface] : surfaces) {
            QTest::addRow("text on %s", name) << theme.text << surface << kTextContrast;
            QTest::addRow("secondary text on %s", name) << theme.secondaryText << surface << kTextContrast;
            QTest::addRow("accent on %s", name) << theme.accent << surface << kGlyphContrast;
            QTest::addRow("danger on %s", name) << theme.danger << surface << kTextContrast;
            QTest::addRow("caution on %s", name) << theme.caution << surface << kTextContrast;
        }
        QTest::newRow("text on accent") << theme.onAccent << theme.accent << kTextContrast;
        QTest::newRow("danger on a light card") << theme.dangerOnLight << QColor(Qt::white) << kTextContrast;
    }
    void themeTextsReadOnItsSurfaces() {
        QFETCH(QColor, text);
        QFETCH(QColor, surface);
        QFETCH(double, needed);
        QVERIFY2(contrastRatio(text, surface) >= needed, qPrintable(QString::number(contrastRatio(text, surface))));
    }

    // A glyph keeps its colour where that stands out from the tile, else takes light or dark ink.
    void readableColor_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("expected");
        const QColor ink = QColor::fromRgba(0xFF2A3450);
        const QColor grey = QColor::fromRgba(0xFF35363A);
        QTest::newRow("ink on a grey tile: light") << grey << ink << corvanta::theme().text;
        QTest::newRow("white on teal: dark") << corvanta::theme().accent << QColor(Qt::white) << corvanta::theme().onAccent;
        QTest::newRow("teal on a grey tile: kept") << grey << corvanta::theme().accent << corvanta::theme().accent;
        QTest::newRow("ink on white: kept") << QColor(Qt::white) << ink << ink;
    }
    void readableColor() {
        QFETCH(QColor, background);
        QFETCH(QColor, preferred);
        QFETCH(QColor, expected);
        QCOMPARE(corvanta::readableColor(background, preferred, kGlyphContrast), expected);
    }

    void emojiForIcon_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("emoji");
        QTest::newRow("apps") << u"apps"_s << u"\U0001F4F1"_s;
        QTest::newRow("public") << u"public"_s << u"\U0001F30D"_s;
        QTest::newRow("terminal") << u"terminal"_s << u"\U0001F4BB"_s;
        QTest::newRow("play_arrow_rounded") << u"play_arrow_rounded"_s << u"\u25B6\uFE0F"_s;
        QTest::newRow("volume_up") << u"volume_up"_s << u"\U0001F50A"_s;
        QTest::newRow("volume_down") << u"volume_down"_s << u"\U0001F509"_s;
        QTest::newRow("volume_off") << u"volume_off"_s << u"\U0001F507"_s;
        QTest::newRow("mic") << u"mic"_s << u"\U0001F3A4"_s;
        QTest::newRow("videocam") << u"videocam"_s << u"\U0001F4F7"_s;
        QTest::newRow("keyboard_command_key") << u"keyboard_command_key"_s << u"\u2328\uFE0F"_s;
        QTest::newRow("bolt") << u"bolt"_s << u"\u26A1"_s;
        QTest::newRow("lightbulb") << u"lightbulb"_s << u"\U0001F4A1"_s;
        QTest::newRow("home") << u"home"_s << u"\U0001F3E0"_s;
        QTest::newRow("star") << u"star"_s << u"\u2B50"_s;
        QTest::newRow("favorite") << u"favorite"_s << u"\u2764\uFE0F"_s;
        QTest::newRow("rocket_launch") << u"rocket_launch"_s << u"\U0001F680"_s;
        // Program glyph names are compared as they are, not through iconFor.
        QTest::newRow("zap") << u"zap"_s << u"\u2728"_s;
        QTest::newRow("globe") << u"globe"_s << u"\u2728"_s;
        QTest::newRow("micOff") << u"micOff"_s << u"\u2728"_s;
        QTest::newRow("empty") << QString() << u"\u2728"_s;
    }
    void emojiForIcon() {
        QFETCH(QString, name);
        QFETCH(QString, emoji);
        QCOMPARE(corvanta::emojiForIcon(name), emoji);
    }

    void toggleFaces_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("liveData");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<uint>("color");  // 0: the tile keeps its colour
        QTest::newRow("mic muted") << u"muteMic"_s << QVariantMap{{u"muteMic"_s, u"true"_s}}
                                   << u"Unmute Mic"_s << u"micOff"_s << 0u;
        QTest::newRow("mic live") << u"muteMic"_s << QVariantMap{{u"muteMic"_s, u"false"_s}} << u"Mute Mic"_s
                                  << u"mic"_s << 0u;
        QTest::newRow("mic unknown") << u"muteMic"_s << QVariantMap{} << u"Mute Mic"_s << u"mic"_s << 0u;
        QTest::newRow("mic flag must be exact")
            << u"muteMic"_s << QVariantMap{{u"muteMic"_s, u"TRUE"_s}} << u"Mute Mic"_s << u"mic"_s << 0u;
        QTest::newRow("camera unknown counts as on")
            << u"toggleCamera"_s << QVariantMap{} << u"Camera Off"_s << u"video"_s << 0u;
        QTest::newRow("camera on") << u"toggleCamera"_s << QVariantMap{{u"toggleCamera"_s, u"true"_s}}
                                   << u"Camera Off"_s << u"video"_s << 0u;
        QTest::newRow("camera off") << u"toggleCamera"_s << QVariantMap{{u"toggleCamera"_s, u"false"_s}}
                                    << u"Camera On"_s << u"videoOff"_s << 0u;
        QTest::newRow("recording") << u"toggleRecording"_s << QVariantMap{{u"toggleRecording"_s, u"true"_s}}
                                   << u"Stop Recording"_s << u"stop"_s << 0xFFFF6B5Au;
        QTest::newRow("not recording")
            << u"toggleRecording"_s << QVariantMap{{u"toggleRecording"_s, u"false"_s}} << u"Start Recording"_s
            << u"video"_s << 0u;
        QTest::newRow("another tile's flag") << u"toggleRecording"_s << QVariantMap{{u"muteMic"_s, u"true"_s}}
                                             << u"Start Recording"_s << u"video"_s << 0u;
    }
    void toggleFaces() {
        QFETCH(QString, type);
        QFETCH(QVariantMap, liveData);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(uint, color);
        const ToggleFace face = toggleFace(type, liveData);
        QVERIFY(face.isToggle);
        QCOMPARE(face.label, label);
        QCOMPARE(face.icon, icon);
        QCOMPARE(face.hasColor, color != 0);
        if (color) QCOMPARE(argb(face.color), color);
    }

    void liveValues() {
        const QVariantMap live{{u"statCpu"_s, u"12%"_s}, {u"muteMic"_s, u"true"_s}, {u"openUrl"_s, u""_s}};
        QCOMPARE(liveValueFor(u"statCpu"_s, live), u"12%"_s);
        QCOMPARE(liveValueFor(u"openUrl"_s, live), QString());  // present though empty
        QCOMPARE(liveValueFor(u"statBattery"_s, live), std::nullopt);
        QCOMPARE(liveValueFor(u"muteMic"_s, live), std::nullopt);  // a flag, not a value
        QVERIFY(!toggleFace(u"statCpu"_s, live).isToggle);
    }

    void neoBrutalistPaletteWraps() {
        QCOMPARE(argb(neoBrutalistColor(0)), 0xFFFF90E8u);
        QCOMPARE(argb(neoBrutalistColor(7)), 0xFF0052FFu);
        QCOMPARE(neoBrutalistColor(8), neoBrutalistColor(0));
        QCOMPARE(neoBrutalistColor(7 + 1), neoBrutalistColor(0));  // position 7's shadow
        QCOMPARE(argb(neoBrutalistColor(-1)), 0xFF0052FFu);
        QCOMPARE(patternIndexFor(6), 0);
        QCOMPARE(patternIndexFor(-1), 5);
        QCOMPARE(patternIndexFor(11), 5);
    }

    void patternGeometry_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::addColumn<QList<QPointF>>("dots");
        QTest::newRow("one dot") << 0 << QSizeF(10, 10) << QList<QLineF>{} << QList<QPointF>{{4, 4}};
        QTest::newRow("dots on a 12 grid, up to the edge")
            << 0 << QSizeF(17, 17) << QList<QLineF>{} << QList<QPointF>{{4, 4}, {16, 4}, {4, 16}, {16, 16}};
        QTest::newRow("diagonals start left of the area")
            << 1 << QSizeF(10, 10) << QList<QLineF>{{-10, 0, 0, 10}, {2, 0, 12, 10}} << QList<QPointF>{};
        QTest::newRow("grid") << 2 << QSizeF(20, 10)
                              << QList<QLineF>{{0, 0, 0, 10}, {16, 0, 16, 10}, {0, 0, 20, 0}}
                              << QList<QPointF>{};
        QTest::newRow("one cross reaching past the edge")
            << 3 << QSizeF(10, 10) << QList<QLineF>{{5, 5, 11, 11}, {11, 5, 5, 11}} << QList<QPointF>{};
        QTest::newRow("horizontal lines")
            << 4 << QSizeF(30, 25) << QList<QLineF>{{0, 0, 30, 0}, {0, 12, 30, 12}, {0, 24, 30, 24}}
            << QList<QPointF>{};
        QTest::newRow("vertical lines")
            << 5 << QSizeF(13, 7) << QList<QLineF>{{0, 0, 0, 7}, {12, 0, 12, 7}} << QList<QPointF>{};
        QTest::newRow("index wraps") << 9 << QSizeF(10, 10) << QList<QLineF>{{5, 5, 11, 11}, {11, 5, 5, 11}}
                                     << QList<QPointF>{};
        QTest::newRow("empty area") << 0 << QSizeF(0, 0) << QList<QLineF>{} << QList<QPointF>{};
    }
    void patternGeometry() {
        QFETCH(int, index);
        QFETCH(QSizeF, size);
        QFETCH(QList<QLineF>, lines);
        QFETCH(QList<QPointF>, dots);
        const PatternGeometry g = PatternPainter::geometry(index, size);
        QCOMPARE(g.lines, lines);
        QCOMPARE(g.dots, dots);
    }

    void patternRepaintsOnlyWhenItsLookChanges() {
        QQuickWindow window;
        window.resize(64, 64);
        CountingPattern pattern;
        pattern.setParentItem(window.contentItem());
        pattern.setSize(QSizeF(40, 40));
        pattern.setColor(QColor(0, 0, 0, 38));
        window.show();
        QVERIFY(!window.grabWindow().isNull());
        const int first = pattern.paints;
        QVERIFY(first >= 1);

        // The same values, and frames drawn for other reasons, paint nothing new.
        pattern.setPatternIndex(0);
        pattern.setColor(QColor(0, 0, 0, 38));
        window.contentItem()->setOpacity(0.9);
        window.grabWindow();
        QCOMPARE(pattern.paints, first);

        pattern.setPatternIndex(3);
        window.grabWindow();
        QCOMPARE(pattern.paints, first + 1);
        pattern.setColor(Qt::white);
        window.grabWindow();
        QCOMPARE(pattern.paints, first + 2);
        pattern.setSize(QSizeF(50, 50));
        window.grabWindow();
        QCOMPARE(pattern.paints, first + 3);
    }

    void scannerBracketsHugTheWindowCorners() {
        const QRectF window(100, 200, 300, 300);
        const QList<QPainterPath> brackets = ScannerOverlayPainter::brackets(window);
        QCOMPARE(brackets.size(), 4);
        const QPainterPath& topLeft = brackets.at(0);
        QCOMPARE(topLeft.pointAtPercent(0), QPointF(100, 232));
        QCOMPARE(topLeft.pointAtPercent(1), QPointF(132, 200));
        QCOMPARE(brackets.at(2).pointAtPercent(0), QPointF(400, 468));
        QCOMPARE(brackets.at(2).pointAtPercent(1), QPointF(368, 500));
        // The curve bends about the corner without reaching it.
        QVERIFY(!topLeft.contains(QPointF(101, 201)));

        const QPainterPath scrim = ScannerOverlayPainter::scrim(QRectF(0, 0, 500, 700), window);
        QVERIFY(scrim.contains(QPointF(50, 50)));
        QVERIFY(!scrim.contains(window.center()));
        QVERIFY(scrim.contains(QPointF(101, 201)));  // the rounded corner stays dimmed
    }

    // The glow profile behind the phone's background: a disc blurred by a Gaussian.
    void blurredDiscCoverage() {
        // At the centre the integral has a closed form: 1 − exp(−R²/2σ²).
        QVERIFY(qAbs(SoftCircle::blurredDiscCoverage(0, 150, 80) -
                     (1 - std::exp(-150.0 * 150 / (2 * 80 * 80)))) < 1e-4);
        // A wide disc with a small blur is half covered at its edge, full inside, empty outside.
        QVERIFY(qAbs(SoftCircle::blurredDiscCoverage(1000, 1000, 5) - 0.5) < 0.01);
        QVERIFY(SoftCircle::blurredDiscCoverage(900, 1000, 5) > 0.999);
        QVERIFY(SoftCircle::blurredDiscCoverage(1100, 1000, 5) < 0.001);
        // Falls off monotonically.
        qreal previous = 1;
        for (qreal r = 0; r <= 400; r += 20) {
            const qreal c = SoftCircle::blurredDiscCoverage(r, 150, 80);
            QVERIFY(c <= previous + 1e-9);
            previous = c;
        }
        QCOMPARE(SoftCircle::blurredDiscCoverage(10, 150, 0), 1.0);
    }
};

CORVANTA_TEST_MAIN(TestLook)
#include "tst_look.moc"
