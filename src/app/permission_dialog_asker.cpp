#include "permission_dialog_asker.h"

#include <QCoroSignal>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvanta {

void PendingAnswer::take(const QString& value) {
    if (!answer.isEmpty()) return;
    answer = value;
    emit done();
}

PermissionDialogAsker::PermissionDialogAsker(std::function<QQuickWindow*()> window,
                                             std::chrono::milliseconds life, QObject* parent)
    : QObject(parent), m_window(std::move(window)), m_life(life) {}

QList<QObject*> PermissionDialogAsker::openDialogs() const {
    QList<QObject*> open;
    for (const QPointer<QObject>& dialog : m_dialogs) {
        if (dialog) open << dialog.data();
    }
    return open;
}

QCoro::Task<exec::PermissionAsker::Answer> PermissionDialogAsker::ask(exec::PermissionRequest request) {
    QQuickWindow* window = m_window ? m_window() : nullptr;
    QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
    if (!engine) {
        // Without a window nobody can answer; the run is refused like a closed question.
        qWarning().noquote() << u"Permission question without a window: "_s + request.category;
        co_return Answer::dismissed;
    }
    if (window->windowStates() & Qt::WindowMinimized) window->setWindowStates(Qt::WindowNoState);
    window->show();
    window->raise();
    window->requestActivate();

    QQmlComponent component(engine, QUrl(u"qrc:/Corvanta/PermissionQuestion.qml"_s));
    const QPointer<QObject> dialog =
        component.createWithInitialProperties({{u"tileLabel"_s, request.tileLabel},
                                               {u"actionLabel"_s, request.actionLabel},
                                               {u"category"_s, request.category},
                                               {u"detail"_s, request.detail},
                                               {u"parent"_s, QVariant::fromValue(window->contentItem())}});
    if (!dialog) {
        qWarning().noquote() << u"Permission question failed: "_s + component.errorString();
        co_return Answer::dismissed;
    }
    dialog->setParent(this);
    m_dialogs << dialog.data();

    auto* pending = new PendingAnswer(this);
    connect(dialog.data(), SIGNAL(answered(QString)), pending, SLOT(take(QString)));
    // A window that goes away takes its dialogs along: that counts as closing the question.
    connect(dialog.data(), &QObject::destroyed, pending, [pending] { pending->take(u"dismissed"_s); });
    QMetaObject::invokeMethod(dialog.data(), "open");
    // The phone that asked waits this long at most; past it the question would only answer nobody.
    QTimer::singleShot(m_life, pending, [pending] { pending->take(u"unanswered"_s); });

    if (pending->answer.isEmpty()) co_await qCoro(pending, &PendingAnswer::done);
    const QString answer = pending->answer;
    pending->deleteLater();
    if (dialog) {
        disconnect(dialog.data(), nullptr, pending, nullptr);
        dialog->deleteLater();
    }
    if (answer == u"allow"_s) co_return Answer::allow;
    if (answer == u"refuse"_s) co_return Answer::refuse;
    if (answer == u"unanswered"_s) co_return Answer::unanswered;
    co_return Answer::dismissed;
}

}  // namespace corvanta
