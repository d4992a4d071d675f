#pragma once

#include <memory>

#include <QImage>
#include <QString>

class QQuickWindow;

namespace corvanta::screens {

struct Scene;

// One scene in the program's own window: the fixture's store (and, on the phone, a device of
// recording fakes), the root window built as the programs build it, and the scene driver that
// brings it into the scene's state. Used by the screens tool and by the tests that check what
// users see.
class SceneWindow {
public:
    explicit SceneWindow(const Scene& scene);
    ~SceneWindow();
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;

    // Shows the window, drives it into the scene's state and waits until that state is drawn;
    // false, with the reason in error(), when something could not be built.
    bool show();
    QQuickWindow* window() const;
    QString error() const;
    // What the window shows now, freshly drawn.
    QImage grab();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Lets the event loop run for `ms` milliseconds.
void waitFor(int ms);

}  // namespace corvanta::screens
