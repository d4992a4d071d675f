#pragma once

#include <cstdio>
#include <memory>
#include <optional>

#include <QImage>
#include <QObject>
#include <QString>

#include "ui/shell/pairing_code_view.h"

class QSocketNotifier;

namespace corvanta {

class AppStore;

// Shows the pairing code, its link and the link's QR code in the terminal the companion was started
// from, for a computer whose window nobody can see (a server, a session over SSH, a virtual display).
// Only a terminal gets them: the code must never reach a log file or a pipe. Enter asks for a new code.
class TerminalPairing : public QObject {
    Q_OBJECT

public:
    // Whether standard output is a terminal the code may be shown on.
    static bool terminalAttached();

    TerminalPairing(AppStore& store, std::FILE* out, QObject* parent = nullptr);
    ~TerminalPairing() override;

    // The QR code of `modules` (one grey pixel a module, dark when < 128) as text: two module rows a
    // line in half blocks, dark on a light background whatever the terminal's colours, with a quiet
    // zone of `quietZone` modules.
    static QString qrText(const QImage& modules, int quietZone = 2);

private:
    void show();
    void readInput();

    std::FILE* m_out;
    PairingCodeView m_view;
    // What the terminal shows now; the first show() always prints.
    std::optional<QString> m_shownLink;
    bool m_shownExpired = false;
    std::unique_ptr<QSocketNotifier> m_input;
};

}  // namespace corvanta
