#pragma once

#include <atomic>
#include <memory>

#include <QList>
#include <QMutex>
#include <QThreadPool>

#include "platform/desktop_keys.h"
#include "x11_connection.h"
#include "x11_keymap.h"

namespace corvanta::platform {

// Key presses through XTest. Characters the layout lacks (most of Unicode) are typed on spare key
// codes lent to them; a character keeps its code while spares last, and the codes get their empty
// mapping back once the focused window has read the keys (it answers a _NET_WM_PING after reading
// them; a window that cannot answer gets a moment), so a later session finds them free. The mapping
// is read again whenever it changes (another layout, setxkbmap), and each key is checked to type
// its character under the group and locks in force before it is pressed; what cannot be typed is
// reported, never passed over.
//
// Text is typed on a thread of the keyboard's own: lending codes waits for other programs to catch
// up, which would hold up the companion's event loop for seconds on a long text. Single keys are
// pressed at once on the caller's thread; a lock keeps them and the typing thread from using the
// X connection together, and it is held for one character at a time.
class XTestKeyboard : public DesktopKeys {
public:
    XTestKeyboard();
    ~XTestKeyboard() override;

    std::optional<QString> pressKey(const QString& key, const QList<Modifier>& modifiers) override;
    QCoro::Task<std::optional<QString>> typeText(QString text) override;
    std::optional<QString> activateWindow(const QString& title) override;
    std::optional<QString> toggleShowDesktop() override;

    // Types on the calling thread, waiting until done; what typeText() runs on the typing thread.
    std::optional<QString> typeTextNow(const QString& text);

    // The X key symbol of one Unicode character, of a key name, or 0 when there is none.
    static unsigned long keysymForCharacter(char32_t character);
    static unsigned long keysymForName(const QString& name);

private:
    using Stroke = X11Keymap::Stroke;

    // With m_lock held: the display and its mapping, opened at first use; null without an X session.
    X11Keymap* keymap();
    std::optional<Stroke> strokeFor(unsigned long keysym);
    void press(const Stroke& stroke, const QList<Stroke>& held);
    // Waits until the focused window has read the keys pressed so far.
    void waitForReader();
    void giveBackSoon();

    QMutex m_lock;
    X11Connection m_x11;
    X11Connection m_pings;  // a connection of its own that hears the windows' answers on the root
    bool m_pingsReady = false;
    long m_pingToken = 0;
    std::unique_ptr<X11Keymap> m_keymap;
    QThreadPool m_typing;
    std::atomic_bool m_closing = false;
};

}  // namespace corvanta::platform
