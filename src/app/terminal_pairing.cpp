#include "terminal_pairing.h"

#include <unistd.h>

#include <algorithm>

#include <QSocketNotifier>

#include "core/app_store.h"
#include "ui/qr/qr_code_item.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// Black on white, then back to the terminal's own colours.
constexpr auto kDarkOnLight = "\x1b[30;47m"_L1;
constexpr auto kReset = "\x1b[0m"_L1;

void print(std::FILE* out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fflush(out);
}

QString spacedCode(const QString& code) {
    return code.size() == 6 ? code.left(3) + u' ' + code.mid(3) : code;
}

}  // namespace

bool TerminalPairing::terminalAttached() {
    return isatty(STDOUT_FILENO) == 1;
}

TerminalPairing::TerminalPairing(AppStore& store, std::FILE* out, QObject* parent)
    : QObject(parent), m_out(out) {
    m_view.setStore(&store);
    m_view.setActive(true);
    connect(&m_view, &PairingCodeView::pairingLinkChanged, this, &TerminalPairing::show);
    connect(&m_view, &PairingCodeView::expiredChanged, this, &TerminalPairing::show);
    if (isatty(STDIN_FILENO) == 1) {
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_input.get(), &QSocketNotifier::activated, this, &TerminalPairing::readInput);
    }
    show();
}

TerminalPairing::~TerminalPairing() = default;

void TerminalPairing::readInput() {
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // The terminal went away: nobody is left to press Enter.
        m_input.reset();
        return;
    }
    if (std::find(buffer, buffer + count, '\n') != buffer + count) m_view.newCode();
}

void TerminalPairing::show() {
    const QString link = m_view.hasCode() && !m_view.expired() ? m_view.pairingLink() : QString();
    const bool expired = m_view.expired();
    if (link == m_shownLink && expired == m_shownExpired) return;
    m_shownLink = link;
    m_shownExpired = expired;

    if (link.isEmpty()) {
        print(m_out, expired ? u"\nThe pairing code expired. Press Enter for a new one.\n"_s
                             : u"\nPress Enter to show a code for pairing a phone.\n"_s);
        return;
    }
    QString text = u"\nPair a phone: scan this QR code in the phone app, or press \"Pair with PC/Mac\" "
                   u"and type the code %1. The code lasts %2 s; press Enter for a new one.\n\n"_s
                       .arg(spacedCode(m_view.code()))
                       .arg(m_view.secondsLeft());
    text += qrText(QrCode::encode(link));
    text += u'\n' + link + u'\n';
    print(m_out, text);
}

QString TerminalPairing::qrText(const QImage& modules, int quietZone) {
    if (modules.isNull()) return {};
    const int size = modules.width() + 2 * quietZone;
    const auto dark = [&](int x, int y) {
        x -= quietZone;
        y -= quietZone;
        if (x < 0 || y < 0 || x >= modules.width() || y >= modules.height()) return false;
        return qGray(modules.pixel(x, y)) < 128;
    };
    QString text;
    for (int y = 0; y < size; y += 2) {
        text += kDarkOnLight;
        for (int x = 0; x < size; ++x) {
            const bool top = dark(x, y);
            const bool bottom = y + 1 < size && dark(x, y + 1);
            text += top && bottom ? u'\u2588' : top ? u'\u2580' : bottom ? u'\u2584' : u' ';
        }
        text += kReset + u'\n';
    }
    return text;
}

}  // namespace corvanta
