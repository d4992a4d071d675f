#pragma once

#include <optional>

#include <QHash>
#include <QList>

using Display = struct _XDisplay;
struct _XkbDesc;

namespace corvanta::platform {

// The X server's keyboard mapping as XKB has it, with the group and locks in force, and the spare
// key codes (those the layout leaves empty) lent to characters the layout lacks. The mapping is read
// again after every change notice, whoever made the change (another layout, setxkbmap, our own
// lending), so a lent code another program took over is dropped rather than pressed. Not thread-safe:
// one thread at a time, with the display it was made for.
class X11Keymap {
public:
    struct Stroke {
        unsigned char keycode = 0;
        bool shift = false;
        bool operator==(const Stroke&) const = default;
    };

    explicit X11Keymap(Display* display);
    ~X11Keymap();
    X11Keymap(const X11Keymap&) = delete;
    X11Keymap& operator=(const X11Keymap&) = delete;

    // Reads the notices that arrived; true when the mapping changed since the last call.
    bool readNotices();
    // The key (and Shift) that types `keysym` with the group and locks now in force; none when the
    // layout has no key for it.
    std::optional<Stroke> strokeFor(unsigned long keysym);
    // What pressing the key types now, to check a stroke before it is pressed.
    unsigned long keysymOf(const Stroke& stroke);

    // A spare key code mapped to `keysym`, lent until giveBack(). A character keeps its code while
    // spares last; then the code used longest ago is taken over, after `beforeReuse` has run (it waits
    // until the keys pressed so far have been read). None when the layout leaves no code spare.
    template <typename BeforeReuse>
    std::optional<Stroke> lend(unsigned long keysym, BeforeReuse&& beforeReuse) {
        std::optional<unsigned char> code = lentCodeOf(keysym);
        if (code) {
            m_lentOrder.removeAll(*code);
            m_lentOrder.append(*code);
            return Stroke{*code, false};
        }
        code = freeCode();
        if (!code) {
            if (m_lentOrder.isEmpty()) return std::nullopt;
            beforeReuse();
            readNotices();
            code = freeCode();
            if (!code && !m_lentOrder.isEmpty()) code = m_lentOrder.first();
            if (!code) return std::nullopt;
        }
        return mapOnto(*code, keysym);
    }
    // Whether any code is lent now.
    bool lending() const { return !m_lentOrder.isEmpty(); }
    // Every lent code gets its empty mapping back.
    void giveBack();
    // The codes the layout leaves empty, lent or not.
    int spareCount() const { return int(m_spares.size()); }

private:
    void read();
    std::optional<unsigned char> lentCodeOf(unsigned long keysym) const;
    std::optional<unsigned char> freeCode() const;
    std::optional<Stroke> mapOnto(unsigned char code, unsigned long keysym);
    unsigned int stateFor(bool shift);

    Display* m_display;
    _XkbDesc* m_xkb = nullptr;
    int m_xkbEventBase = -1;
    QList<unsigned char> m_spares;               // empty in the layout, or lent by us
    QHash<unsigned char, unsigned long> m_lent;  // code → the key symbol lent to it
    QList<unsigned char> m_lentOrder;            // lent codes, the one used longest ago first
};

}  // namespace corvanta::platform
