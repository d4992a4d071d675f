#include "screen_share_state.h"

#include <QJsonObject>
#include <QVariantMap>

#include "core/role_services.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QString displayLabel(const QJsonObject& display) {
    const auto text = [&](QLatin1StringView key) { return display.value(key).toVariant().toString(); };
    return text("name"_L1) + u" ("_s + text("width"_L1) + u"x"_s + text("height"_L1) + u")"_s;
}

}  // namespace

ScreenShareState::ScreenShareState(QObject* parent) : QObject(parent) {}

void ScreenShareState::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &ScreenShareState::refresh);
    emit storeChanged();
    refresh();
}

void ScreenShareState::refresh() {
    bool sharing = false;
    bool connected = false;
    bool watched = false;
    QVariantList displays;
    int selected = -1;
    if (m_store) {
        const SessionState& session = m_store->session();
        sharing = session.isScreenSharing;
        connected = session.connectionState == u"connected"_s;
        watched = sharing && session.screenViewers > 0;
        for (const QJsonObject& display : session.displays) {
            // The name and the size apart too, so a narrow chooser can cut the name and keep the size.
            displays.append(QVariantMap{
                {u"id"_s, display.value("id"_L1).toInt()},
                {u"label"_s, displayLabel(display)},
                {u"name"_s, display.value("name"_L1).toVariant().toString()},
                {u"size"_s, QString(u"("_s + display.value("width"_L1).toVariant().toString() + u"x"_s +
                                    display.value("height"_L1).toVariant().toString() + u")"_s)}});
        }
        selected = session.selectedDisplayId.value_or(-1);
    }
    if (sharing != m_sharing) {
        m_sharing = sharing;
        emit sharingChanged();
    }
    if (connected != m_connected) {
        m_connected = connected;
        emit connectedChanged();
    }
    if (watched != m_watched) {
        m_watched = watched;
        emit watchedChanged();
    }
    if (displays != m_displays) {
        m_displays = displays;
        emit displaysChanged();
    }
    if (selected != m_selectedDisplayId) {
        m_selectedDisplayId = selected;
        emit selectedDisplayIdChanged();
    }
}

void ScreenShareState::setPending(int pending) {
    const bool wasBusy = busy();
    m_pending = pending;
    if (busy() != wasBusy) emit busyChanged();
}

void ScreenShareState::toggle() {
    if (!m_store || !m_store->services() || busy()) return;
    finish(m_store->services()->toggleScreenShare());
}

void ScreenShareState::selectDisplay(int displayId) {
    if (!m_store || !m_store->services() || displayId == m_selectedDisplayId) return;
    finish(m_store->services()->setSelectedDisplay(displayId));
}

QCoro::Task<> ScreenShareState::finish(QCoro::Task<std::optional<QString>> operation) {
    QPointer<ScreenShareState> self(this);
    setPending(m_pending + 1);
    const std::optional<QString> error = co_await operation;
    if (!self) co_return;  // the panel went away meanwhile: nobody to tell
    setPending(m_pending - 1);
    if (error) emit failed(*error);
}

}  // namespace corvanta
