#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

#include "exec/permission_asker.h"

namespace corvanta {

// Carries one dialog's answer to the question's waiting coroutine; it signals exactly once.
class PendingAnswer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString answer;

public slots:
    void take(const QString& value);

signals:
    void done();
};

// Puts the first-use question as a modal dialog in the companion's window, bringing the window
// forward first (it may sit in the tray), and reports the user's choice. Several questions can be
// open at once; each has its own dialog.
class PermissionDialogAsker : public QObject, public exec::PermissionAsker {
    Q_OBJECT

public:
    // `window` gives the root window when a question comes; the window may appear after the asker. A
    // question left open `life` closes itself, unanswered.
    explicit PermissionDialogAsker(std::function<QQuickWindow*()> window,
                                   std::chrono::milliseconds life = kQuestionLife, QObject* parent = nullptr);

    QCoro::Task<Answer> ask(exec::PermissionRequest request) override;

    // The dialogs on screen, oldest first.
    QList<QObject*> openDialogs() const;

private:
    std::function<QQuickWindow*()> m_window;
    std::chrono::milliseconds m_life;
    QList<QPointer<QObject>> m_dialogs;
};

}  // namespace corvanta
