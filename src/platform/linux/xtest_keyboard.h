#pragma once

#include <QHash>
#include <QList>

#include "platform/desktop_keys.h"
#include "x11_connection.h"

namespace corvanta::platform {

// Key presses through XTest. Keys the keyboard map lacks (most of Unicode) are typed through spare
// key codes that get that key mapped onto them; each character keeps its spare code while spares
// last, so a program reading the key later still finds the same character there.
class XTestKeyboard : public DesktopKeys {
public:
    std::optional<QString> pressKey(const QString& key, const QList<Modifier>& modifiers) override;
    std::optional<QString> typeText(const QString& text) override;
    std::optional<QString> activateWindow(const QString& title) override;
    std::optional<QString> toggleShowDesktop() override;

    // The X key symbol of one Unicode character, of a key name, or 0 when there is none.
    static unsigned long keysymForCharacter(char32_t character);
    static unsigned long keysymForName(const QString& name);

private:
    struct Stroke {
        unsigned char keycode = 0;
        bool shift = false;
    };
    std::optional<Stroke> strokeFor(unsigned long keysym);
    std::optional<Stroke> spareStrokeFor(unsigned long keysym);
    void press(const Stroke& stroke, const QList<unsigned long>& heldKeysyms);

    X11Connection m_x11;
    QList<unsigned char> m_spares;  // unused key codes, least recently mapped first
    bool m_sparesRead = false;
    QHash<unsigned long, unsigned char> m_spareOf;  // keysym → spare code it is mapped on
};

}  // namespace corvanta::platform
