// Typing through XTest as a user meets it: a layout switched under a running companion, texts with
// more distinct characters than the layout has spare key codes, codes given back for the next
// session, a failure said as one, and an event loop that keeps serving while a long text is typed.
#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "platform/linux/xtest_keyboard.h"
#include "support/test_registry.h"
#include "support/x11_key_recorder.h"
#include "support/x11_session.h"

using namespace corvanta::platform;

namespace {

// What the tests compare a typing's outcome with when it reported no problem.
const QString kTyped = QStringLiteral("(typed)");

// `count` distinct characters from `first` on, none of them in any Latin layout.
QString distinctCharacters(char32_t first, int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        const char32_t c = first + char32_t(i);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

// Every key code's key symbols as the core protocol lists them.
QList<KeySym> keyboardMapping(Display* display) {
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
    QList<KeySym> all(map, map + (high - low + 1) * perCode);
    XFree(map);
    return all;
}

// The key codes that carry no key symbol.
QList<KeyCode> emptyCodes(Display* display) {
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
    QList<KeyCode> empty;
    for (int code = low; code <= high; ++code) {
        bool none = true;
        for (int i = 0; i < perCode; ++i) none = none && map[(code - low) * perCode + i] == NoSymbol;
        if (none) empty.append(KeyCode(code));
    }
    XFree(map);
    return empty;
}

bool setLayout(const QString& layout) {
    return QProcess::execute(QStringLiteral("setxkbmap"), {layout}) == 0;
}

}  // namespace

class TstXTestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_session = std::make_unique<X11Session>();
        if (!m_session->problem().isEmpty()) QSKIP(m_session->problem().constData());
    }
    void cleanup() { m_session.reset(); }

    // The companion keeps running while the layout changes under it; every text arrives whole.
    void textArrivesWholeAcrossLayoutSwitches() {
        if (QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
            QSKIP("setxkbmap is needed");
        X11Session& x = *m_session;
        X11KeyRecorder recorder(x);
        QVERIFY(recorder.focused);
        XTestKeyboard keys;
        // y and z trade places between the two layouts; ü and ß are keys of one and lent in the other.
        const QString text = QStringLiteral("yz Grüße ✓ 😀 Ω|");
        QString expected;
        for (const QString& layout : {QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("us")}) {
            QVERIFY(setLayout(layout));
            QCOMPARE(typeAndWait(keys, text).value_or(kTyped), kTyped);
            expected += text;
            QTRY_COMPARE(recorder.text, expected);
            QCOMPARE(keys.pressKey(QStringLiteral("z"), {}), std::nullopt);
            expected += QStringLiteral("z");
            QTRY_COMPARE(recorder.text, expected);
        }

        // Two layouts in one keymap with the second one's group locked, and Caps Lock on: no mapping
        // changes, only the state the keys are read with.
        QVERIFY(QProcess::execute(QStringLiteral("setxkbmap"),
                                  {QStringLiteral("-layout"), QStringLiteral("us,de")}) == 0);
        XkbLockGroup(x.display, XkbUseCoreKbd, 1);
        XkbLockModifiers(x.display, XkbUseCoreKbd, LockMask, LockMask);
        XSync(x.display, False);
        const QString mixed = QStringLiteral("yYzZ aB ßü");
        QCOMPARE(typeAndWait(keys, mixed).value_or(kTyped), kTyped);
        expected += mixed;
        QTRY_COMPARE(recorder.text, expected);
        XkbLockModifiers(x.display, XkbUseCoreKbd, LockMask, 0);
        XkbLockGroup(x.display, XkbUseCoreKbd, 0);
        XSync(x.display, False);
    }

    // More distinct characters than spare codes: codes are reused once the window has read them,
    // and all of them are empty again afterwards, so the next keyboard finds them.
    void spareCodesAreReusedAndGivenBack() {
        X11Session& x = *m_session;
        X11KeyRecorder recorder(x);
        QVERIFY(recorder.focused);
        const QList<KeySym> before = keyboardMapping(x.display);
        const int spares = int(emptyCodes(x.display).size());
        QVERIFY(spares > 0);

        const QString first = distinctCharacters(U'\u4E00', spares * 4 + 7);
        {
            XTestKeyboard keys;
            QCOMPARE(typeAndWait(keys, first).value_or(kTyped), kTyped);
            QTRY_COMPARE(recorder.text, first);
            QCOMPARE(keyboardMapping(x.display), before);
        }
        // A key lent for a single press is given back too.
        const QString second = distinctCharacters(U'\u5E00', spares + 3);
        XTestKeyboard keys;
        QCOMPARE(typeAndWait(keys, second).value_or(kTyped), kTyped);
        QCOMPARE(keys.pressKey(QStringLiteral("✓"), {}), std::nullopt);
        QTRY_COMPARE(recorder.text, first + second + QStringLiteral("✓"));
        QTRY_COMPARE(keyboardMapping(x.display), before);
    }

    // With no spare code left, what cannot be typed is a failure that names it.
    void whatCannotBeTypedIsAFailure() {
        X11Session& x = *m_session;
        X11KeyRecorder recorder(x);
        QVERIFY(recorder.focused);
        for (const KeyCode code : emptyCodes(x.display)) {
            KeySym taken[2] = {XK_F35, XK_F35};
            XChangeKeyboardMapping(x.display, code, 2, taken, 1);
        }
        XSync(x.display, False);
        XTestKeyboard keys;
        QCOMPARE(typeAndWait(keys, QStringLiteral("ab✓c😀")),
                 std::optional<QString>(
                     QStringLiteral("Typed 3 of 5 characters; the keyboard has no key for ✓😀")));
        QTRY_COMPARE(recorder.text, QStringLiteral("abc"));
        QCOMPARE(keys.pressKey(QStringLiteral("✓"), {}),
                 std::optional<QString>(QStringLiteral("Unsupported key: ✓")));
    }

    // A long text is typed off the event loop: timers keep firing while it goes on.
    void theEventLoopServesWhileALongTextIsTyped() {
        X11Session& x = *m_session;
        X11KeyRecorder recorder(x);
        QVERIFY(recorder.focused);
        XTestKeyboard keys;
        const QString text = distinctCharacters(U'\u6E00', 200);
        bool done = false;
        std::optional<QString> problem;
        int ticksWhileTyping = 0;
        QTimer ticker;
        ticker.setInterval(1);
        connect(&ticker, &QTimer::timeout, this, [&] { ticksWhileTyping += done ? 0 : 1; });
        ticker.start();
        QCoro::connect(keys.typeText(text), this, [&](std::optional<QString> result) {
            problem = result;
            done = true;
        });
        QVERIFY(!done);  // the call came back before the typing was over
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        QCOMPARE(problem.value_or(kTyped), kTyped);
        QCOMPARE(recorder.text, text);
        // The window answered its pings from this event loop while the text was typed, and the
        // timer kept firing.
        QVERIFY(recorder.pings > 0);
        QVERIFY2(ticksWhileTyping >= 3, qPrintable(QString::number(ticksWhileTyping)));
    }

private:
    std::optional<QString> typeAndWait(XTestKeyboard& keys, const QString& text) {
        bool done = false;
        std::optional<QString> problem;
        QCoro::connect(keys.typeText(text), this, [&](std::optional<QString> result) {
            problem = result;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 60000)) return QStringLiteral("typing did not finish");
        return problem;
    }

    std::unique_ptr<X11Session> m_session;
};

CORVANTA_TEST_GUILESS_MAIN(TstXTestKeyboard)
#include "tst_xtest_keyboard.moc"
