#pragma once

#include <optional>

#include <QString>

using Display = struct _XDisplay;

namespace corvanta::platform {

// A connection to the X server of the session with the XTest extension, opened at first use. On a
// Wayland session or without a display it stays closed and says why (once in the log).
class X11Connection {
public:
    X11Connection() = default;
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // The open display, or null when there is none to use.
    Display* display();
    // Why display() is null; empty while it is not.
    const QString& problem() const { return m_problem; }

    // The reason this session cannot be driven through X11, judged from the environment.
    static std::optional<QString> sessionProblem();
    static const QString kNeedsX11;

private:
    Display* m_display = nullptr;
    bool m_tried = false;
    QString m_problem;
};

}  // namespace corvanta::platform
