#include "xtest_keyboard.h"

#include <QThread>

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

std::optional<XTestKeyboard::Stroke> XTestKeyboard::strokeFor(unsigned long keysym) {
    Display* d = m_x11.display();
    const KeyCode code = XKeysymToKeycode(d, keysym);
    if (code != 0) {
        if (XkbKeycodeToKeysym(d, code, 0, 0) == keysym) return Stroke{code, false};
        if (XkbKeycodeToKeysym(d, code, 0, 1) == keysym) return Stroke{code, true};
    }
    return spareStrokeFor(keysym);
}

std::optional<XTestKeyboard::Stroke> XTestKeyboard::spareStrokeFor(unsigned long keysym) {
    Display* d = m_x11.display();
    if (const auto it = m_spareOf.constFind(keysym); it != m_spareOf.constEnd()) return Stroke{*it, false};
    if (!m_sparesRead) {
        m_sparesRead = true;
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(d, &low, &high);
        KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &perCode);
        if (!map) return std::nullopt;
        for (int code = low; code <= high; ++code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            if (empty) m_spares.append(static_cast<unsigned char>(code));
        }
        XFree(map);
    }
    if (m_spares.isEmpty()) return std::nullopt;

    const unsigned char code = m_spares.takeFirst();
    const bool reused = m_spareOf.key(code, NoSymbol) != NoSymbol;
    if (reused) {
        m_spareOf.remove(m_spareOf.key(code));
        // A program may still be reading the character this code had; give it a moment.
        XSync(d, False);
        QThread::msleep(20);
    }
    KeySym syms[2] = {keysym, keysym};
    XChangeKeyboardMapping(d, code, 2, syms, 1);
    XSync(d, False);
    m_spares.append(code);
    m_spareOf.insert(keysym, code);
    return Stroke{code, false};
}

void XTestKeyboard::press(const Stroke& stroke, const QList<unsigned long>& heldKeysyms) {
    Display* d = m_x11.display();
    QList<KeyCode> held;
    for (const unsigned long sym : heldKeysyms) {
        if (const KeyCode code = XKeysymToKeycode(d, sym)) held.append(code);
    }
    if (stroke.shift) {
        if (const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L); shift && !held.contains(shift))
            held.append(shift);
    }
    for (const KeyCode code : held) XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, stroke.keycode, True, CurrentTime);
    XTestFakeKeyEvent(d, stroke.keycode, False, CurrentTime);
    for (auto it = held.crbegin(); it != held.crend(); ++it) XTestFakeKeyEvent(d, *it, False, CurrentTime);
    XFlush(d);
}

std::optional<QString> XTestKeyboard::pressKey(const QString& key, const QList<Modifier>& modifiers) {
    if (!m_x11.display()) return m_x11.problem();
    const unsigned long keysym = keysymForName(key);
    if (keysym == NoSymbol) return u"Unsupported key: "_s + key;
    const std::optional<Stroke> stroke = strokeFor(keysym);
    if (!stroke) return u"Unsupported key: "_s + key;
    QList<unsigned long> held;
    for (const Modifier modifier : modifiers) held.append(modifierKeysym(modifier));
    press(*stroke, held);
    return std::nullopt;
}

std::optional<QString> XTestKeyboard::typeText(const QString& text) {
    if (!m_x11.display()) return m_x11.problem();
    for (const char32_t c : text.toUcs4()) {
        const unsigned long keysym = keysymForCharacter(c);
        if (keysym == NoSymbol) continue;  // control characters other than line breaks and tabs
        if (const std::optional<Stroke> stroke = strokeFor(keysym)) press(*stroke, {});
    }
    XSync(m_x11.display(), False);
    return std::nullopt;
}

std::optional<QString> XTestKeyboard::activateWindow(const QString& title) {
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
