#include "xtest_keyboard.h"
#include "window_manager_sync.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "x11_properties.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

KeySym modifierKeysym(DesktopKeys::Modifier modifier) {
    switch (modifier) {
        case DesktopKeys::Modifier::control:
            return XK_Control_L;
        case DesktopKeys::Modifier::shift:
            return XK_Shift_L;
        case DesktopKeys::Modifier::alt:
            return XK_Alt_L;
        case DesktopKeys::Modifier::super:
            return XK_Super_L;
    }
    return NoSymbol;
}

// How long a window that cannot answer a ping gets to read the keys before their codes change.
constexpr unsigned long kSettleMs = 30;
// How long a window that can answer gets; one that takes longer is busy, and typing goes on.
constexpr qint64 kPingWaitMs = 1000;
// The characters a failure names at most.
constexpr qsizetype kMissedShown = 24;

}  // namespace

unsigned long XTestKeyboard::keysymForCharacter(char32_t c) {
    switch (c) {
        case U'\n':
        case U'\r':
            return XK_Return;
        case U'\t':
            return XK_Tab;
        case U'\b':
            return XK_BackSpace;
        default:
            break;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF) return NoSymbol;
    // Latin-1 characters are their own key symbols; the rest of Unicode sits at 0x01000000 + code.
    if (c < 0x100) return c;
    return 0x01000000UL + c;
}

unsigned long XTestKeyboard::keysymForName(const QString& name) {
    const QList<uint> characters = name.toUcs4();
    if (characters.size() == 1) return keysymForCharacter(characters.first());
    const KeySym named = XStringToKeysym(name.toLatin1().constData());
    return named == NoSymbol ? NoSymbol : named;
}

XTestKeyboard::XTestKeyboard() {
    m_typing.setMaxThreadCount(1);
    m_typing.setExpiryTimeout(-1);  // one thread for the keyboard's life: texts are typed in order
}

XTestKeyboard::~XTestKeyboard() {
    m_closing = true;
    m_typing.waitForDone();
    const QMutexLocker locker(&m_lock);
    if (m_keymap && m_keymap->lending()) {
        waitForReader();
        m_keymap->giveBack();
    }
}

X11Keymap* XTestKeyboard::keymap() {
    if (!m_keymap) {
        Display* d = m_x11.display();
        if (!d) return nullptr;
        m_keymap = std::make_unique<X11Keymap>(d);
    }
    m_keymap->readNotices();
    return m_keymap.get();
}

std::optional<XTestKeyboard::Stroke> XTestKeyboard::strokeFor(unsigned long keysym) {
    if (std::optional<Stroke> stroke = m_keymap->strokeFor(keysym)) return stroke;
    return m_keymap->lend(keysym, [this] { waitForReader(); });
}

void XTestKeyboard::press(const Stroke& stroke, const QList<Stroke>& held) {
    Display* d = m_x11.display();
    QList<unsigned char> down;
    for (const Stroke& modifier : held) {
        if (!down.contains(modifier.keycode)) down.append(modifier.keycode);
    }
    if (stroke.shift) {
        if (const std::optional<Stroke> shift = m_keymap->strokeFor(XK_Shift_L);
            shift && !down.contains(shift->keycode))
            down.append(shift->keycode);
    }
    for (const unsigned char code : down) XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, stroke.keycode, True, CurrentTime);
    XTestFakeKeyEvent(d, stroke.keycode, False, CurrentTime);
    // A switcher (Alt+Tab) takes the keyboard when the key arrives; the modifiers go up after that.
    if (!held.isEmpty()) syncWithWindowManager(d);
    for (auto it = down.crbegin(); it != down.crend(); ++it) XTestFakeKeyEvent(d, *it, False, CurrentTime);
    XSync(d, False);
}

void XTestKeyboard::waitForReader() {
    Display* d = m_x11.display();
    Display* pings = m_pings.display();
    if (!d || !pings) return;
    const Window root = DefaultRootWindow(pings);
    if (!m_pingsReady) {
        m_pingsReady = true;
        // The answers to pings go to the root window, to those who listen there.
        XSelectInput(pings, root, SubstructureNotifyMask);
    }
    XSync(d, False);  // the keys are with the server before the ping is
    Window focus = None;
    int revert = 0;
    XGetInputFocus(pings, &focus, &revert);
    const Atom protocols = XInternAtom(pings, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(pings, "_NET_WM_PING", False);
    // The focus is often on a child of the window that speaks the window manager's protocols.
    Window window = focus;
    while (window != None && window != PointerRoot && window != root) {
        Atom* names = nullptr;
        int count = 0;
        bool answers = false;
        if (XGetWMProtocols(pings, window, &names, &count)) {
            for (int i = 0; i < count; ++i) answers = answers || names[i] == ping;
            XFree(names);
        }
        if (answers) break;
        Window rootReturn = None, parent = None, *children = nullptr;
        unsigned int childCount = 0;
        if (!XQueryTree(pings, window, &rootReturn, &parent, &children, &childCount)) parent = None;
        if (children) XFree(children);
        window = parent;
    }
    if (window == None || window == PointerRoot || window == root) {
        QThread::msleep(kSettleMs);
        return;
    }
    const long token = ++m_pingToken;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = long(window);
    XSendEvent(pings, window, False, NoEventMask, &event);
    XFlush(pings);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kPingWaitMs) {
        while (XPending(pings)) {
            XEvent answer;
            XNextEvent(pings, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                Atom(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == token)
                return;
        }
        QThread::msleep(1);
    }
}

void XTestKeyboard::giveBackSoon() {
    if (m_closing) return;
    m_typing.start([this] {
        const QMutexLocker locker(&m_lock);
        if (!m_keymap || !m_keymap->lending()) return;
        waitForReader();
        m_keymap->giveBack();
    });
}

std::optional<QString> XTestKeyboard::pressKey(const QString& key, const QList<Modifier>& modifiers) {
    const unsigned long keysym = keysymForName(key);
    const QMutexLocker locker(&m_lock);
    if (!keymap()) return m_x11.problem();
    if (keysym == NoSymbol) return u"Unsupported key: "_s + key;
    const std::optional<Stroke> stroke = strokeFor(keysym);
    if (!stroke || m_keymap->keysymOf(*stroke) != keysym) return u"Unsupported key: "_s + key;
    QList<Stroke> held;
    for (const Modifier modifier : modifiers) {
        if (const std::optional<Stroke> modifierKey = m_keymap->strokeFor(modifierKeysym(modifier)))
            held.append(*modifierKey);
    }
    press(*stroke, held);
    if (m_keymap->lending()) giveBackSoon();
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> XTestKeyboard::typeText(QString text) {
    if (m_closing) co_return u"The companion is closing"_s;
    QFuture<std::optional<QString>> typing =
        QtConcurrent::run(&m_typing, [this, text] { return typeTextNow(text); });
    co_return co_await typing;
}

std::optional<QString> XTestKeyboard::typeTextNow(const QString& text) {
    QString missed;
    int total = 0;
    int typed = 0;
    bool layoutChanged = false;
    bool cutShort = false;
    for (const char32_t c : text.toUcs4()) {
        const unsigned long keysym = keysymForCharacter(c);
        if (keysym == NoSymbol) continue;  // control characters other than line breaks and tabs
        ++total;
        if (m_closing) {
            cutShort = true;
            continue;
        }
        const QMutexLocker locker(&m_lock);
        if (!keymap()) return m_x11.problem();
        const std::optional<Stroke> stroke = strokeFor(keysym);
        // Checked just before the press: a layout switched meanwhile would type something else.
        if (!stroke || m_keymap->keysymOf(*stroke) != keysym) {
            if (missed.size() < kMissedShown) missed += QString::fromUcs4(&c, 1);
            continue;
        }
        press(*stroke, {});
        ++typed;
        // A notice now may mean the mapping changed between the check and the press (the server also
        // sends one when the pressing device changes): the key must still type the character.
        if (m_keymap->readNotices() && m_keymap->keysymOf(*stroke) != keysym) layoutChanged = true;
    }
    {
        const QMutexLocker locker(&m_lock);
        if (m_keymap && m_keymap->lending()) {
            waitForReader();
            m_keymap->giveBack();
        }
    }
    if (cutShort)
        return u"Typing stopped after %1 of %2 characters: the companion is closing"_s.arg(typed).arg(total);
    if (typed < total)
        return u"Typed %1 of %2 characters; the keyboard has no key for %3"_s.arg(typed).arg(total).arg(
            missed);
    if (layoutChanged) return u"The keyboard layout changed while typing; the text may be wrong"_s;
    return std::nullopt;
}

std::optional<QString> XTestKeyboard::activateWindow(const QString& title) {
    const QMutexLocker locker(&m_lock);
    Display* d = m_x11.display();
    if (!d) return m_x11.problem();
    const Window root = DefaultRootWindow(d);
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    const Atom wmName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    for (const unsigned long window : windowListProperty(d, root, clientList)) {
        const QString name = QString::fromUtf8(textProperty(d, window, wmName).value_or(QByteArray()));
        if (!name.contains(title, Qt::CaseInsensitive)) continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // from a pager: the window manager obeys without second thoughts
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(d, False);
        return std::nullopt;
    }
    return title + u" window not found"_s;
}

std::optional<QString> XTestKeyboard::toggleShowDesktop() {
    const QMutexLocker locker(&m_lock);
    Display* d = m_x11.display();
    if (!d) return m_x11.problem();
    const Window root = DefaultRootWindow(d);
    const Atom showing = XInternAtom(d, "_NET_SHOWING_DESKTOP", False);
    if (!windowManagerSupports(d, showing))
        return u"Not available on Linux: the window manager cannot show the desktop"_s;
    const std::optional<unsigned long> current = cardinalProperty(d, root, showing);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = showing;
    event.xclient.format = 32;
    event.xclient.data.l[0] = current.value_or(0) ? 0 : 1;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);
    return std::nullopt;
}

}  // namespace corvanta::platform
