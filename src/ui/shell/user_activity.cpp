#include "user_activity.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>

namespace corvanta {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return true;
    default:
        return false;
    }
}

}  // namespace

UserActivity::UserActivity(QObject* parent) : QObject(parent) {
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kDefaultRestAfterMs);
    connect(&m_restTimer, &QTimer::timeout, this, [this] { setLively(false); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            m_active = state == Qt::ApplicationActive;
            if (m_active) {
                wake();  // coming back to the window is a sign of use in itself
            } else {
                m_restTimer.stop();
                setLively(false);
            }
        });
    }
    // A program that just opened shows its animations for one rest period, as if touched.
    if (m_active) wake();
}

UserActivity::~UserActivity() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

UserActivity* UserActivity::create(QQmlEngine*, QJSEngine*) {
    // One per program: every engine (there is one per role) shares the application's input.
    static UserActivity* instance = new UserActivity(QCoreApplication::instance());
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

void UserActivity::setRestAfterMs(int ms) {
    if (ms == m_restTimer.interval()) return;
    m_restTimer.setInterval(ms);
    emit restAfterMsChanged();
    if (m_lively) m_restTimer.start();
}

bool UserActivity::eventFilter(QObject* watched, QEvent* event) {
    // Every event passes here once per receiver; only the window's own copy is counted, and only
    // while the program is in front.
    if (m_active && isInput(event->type()) && watched->isWindowType()) wake();
    return QObject::eventFilter(watched, event);
}

void UserActivity::wake() {
    m_restTimer.start();
    setLively(true);
}

void UserActivity::setLively(bool lively) {
    if (m_lively == lively) return;
    m_lively = lively;
    emit livelyChanged();
}

}  // namespace corvanta
