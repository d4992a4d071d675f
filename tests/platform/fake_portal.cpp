#include "fake_portal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QTemporaryFile>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A stream of the Start response, (ua{sv}) on the bus, with its size as (ii).
struct WireSize {
    int width = 0;
    int height = 0;
};
struct WireStream {
    uint node = 0;
    QVariantMap properties;
};

}  // namespace

Q_DECLARE_METATYPE(WireSize)
Q_DECLARE_METATYPE(WireStream)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const WireSize& size) {
    argument.beginStructure();
    argument << size.width << size.height;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, WireSize& size) {
    argument.beginStructure();
    argument >> size.width >> size.height;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const WireStream& stream) {
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, WireStream& stream) {
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;

}  // namespace

namespace corvanta::test {

QVariantMap FakePortal::Call::options() const {
    for (const QVariant& argument : arguments) {
        if (argument.canConvert<QDBusArgument>()) {
            const QDBusArgument wire = argument.value<QDBusArgument>();
            if (wire.currentSignature() == u"a{sv}"_s) return qdbus_cast<QVariantMap>(wire);
        }
        if (argument.typeId() == QMetaType::QVariantMap) return argument.toMap();
    }
    return {};
}

FakePortal::FakePortal(QDBusConnection bus, QObject* parent)
    : QDBusVirtualObject(parent), m_bus(std::move(bus)) {
    qDBusRegisterMetaType<WireSize>();
    qDBusRegisterMetaType<WireStream>();
    qDBusRegisterMetaType<QList<WireStream>>();
}

bool FakePortal::publish() {
    if (!m_bus.registerVirtualObject(kPortalPath, this, QDBusConnection::SubPath)) {
        qWarning() << "cannot register the portal object:" << m_bus.lastError().message();
        return false;
    }
    if (!m_bus.registerService(u"org.freedesktop.portal.Desktop"_s)) {
        qWarning() << "cannot own the portal name:" << m_bus.lastError().message();
        return false;
    }
    return true;
}

QList<FakePortal::Call> FakePortal::callsTo(const QString& member) const {
    QList<Call> matching;
    for (const Call& call : calls) {
        if (call.member == member) matching.append(call);
    }
    return matching;
}

QString FakePortal::introspect(const QString&) const {
    return {};
}

QString FakePortal::requestPath(const QDBusMessage& message, const QVariantMap& options) const {
    QString sender = message.service().mid(1);
    sender.replace(u'.', u'_');
    return u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/' +
           options.value(u"handle_token"_s).toString();
}

void FakePortal::respondLater(const QString& path, uint code, const QVariantMap& results) {
    // After the method's reply, as the real portal does once its dialog is answered.
    QTimer::singleShot(0, this, [this, path, code, results] {
        QDBusMessage response =
            QDBusMessage::createSignal(path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        response << code << results;
        m_bus.send(response);
    });
}

QVariantMap FakePortal::startResults() const {
    QList<WireStream> streams;
    for (const auto& [node, size] : script.streams) {
        WireStream stream;
        stream.node = node;
        stream.properties.insert(u"size"_s, QVariant::fromValue(WireSize{size.width(), size.height()}));
        stream.properties.insert(u"position"_s, QVariant::fromValue(WireSize{0, 0}));
        streams.append(stream);
    }
    QVariantMap results{{u"streams"_s, QVariant::fromValue(streams)}};
    if (script.remoteDesktopVersion > 0) results.insert(u"devices"_s, QVariant::fromValue(script.devices));
    if (!script.restoreToken.isEmpty()) results.insert(u"restore_token"_s, script.restoreToken);
    return results;
}

void FakePortal::closeSession() {
    if (sessionPath.isEmpty()) return;
    QDBusMessage closed =
        QDBusMessage::createSignal(sessionPath, u"org.freedesktop.portal.Session"_s, u"Closed"_s);
    closed << QVariantMap();
    m_bus.send(closed);
}

bool FakePortal::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    Call call{message.interface(), message.member(), message.arguments()};
    calls.append(call);
    const QString member = message.member();
    const bool remoteDesktop = message.interface() == u"org.freedesktop.portal.RemoteDesktop"_s;
    const bool screenCast = message.interface() == u"org.freedesktop.portal.ScreenCast"_s;

    if (message.interface() == u"org.freedesktop.DBus.Properties"_s && member == u"Get"_s) {
        const QString interface = message.arguments().value(0).toString();
        const QString name = message.arguments().value(1).toString();
        std::optional<uint> value;
        if (interface == u"org.freedesktop.portal.RemoteDesktop"_s && script.remoteDesktopVersion > 0) {
            if (name == u"version"_s) value = uint(script.remoteDesktopVersion);
            if (name == u"AvailableDeviceTypes"_s) value = 7u;
        } else if (interface == u"org.freedesktop.portal.ScreenCast"_s && script.screenCastVersion > 0) {
            if (name == u"version"_s) value = uint(script.screenCastVersion);
            if (name == u"AvailableCursorModes"_s) value = script.cursorModes;
            if (name == u"AvailableSourceTypes"_s) value = 3u;
        }
        if (!value) {
            m_bus.send(message.createErrorReply(u"org.freedesktop.DBus.Error.InvalidArgs"_s,
                                                u"No such interface or property"_s));
        } else {
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(*value))));
        }
        return true;
    }
    if ((remoteDesktop && script.remoteDesktopVersion <= 0) ||
        (screenCast && script.screenCastVersion <= 0)) {
        m_bus.send(
            message.createErrorReply(u"org.freedesktop.DBus.Error.UnknownMethod"_s, u"No such interface"_s));
        return true;
    }
    if (message.interface() == u"org.freedesktop.portal.Session"_s && member == u"Close"_s) {
        m_bus.send(message.createReply());
        return true;
    }
    if (member == u"CreateSession"_s || member == u"SelectDevices"_s || member == u"SelectSources"_s ||
        member == u"Start"_s) {
        const QVariantMap options = call.options();
        const QString path = requestPath(message, options);
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        if (member == u"CreateSession"_s) {
            QString sender = message.service().mid(1);
            sender.replace(u'.', u'_');
            sessionPath = u"/org/freedesktop/portal/desktop/session/"_s + sender + u'/' +
                          options.value(u"session_handle_token"_s).toString();
            respondLater(path, 0, {{u"session_handle"_s, sessionPath}});
        } else if (member == u"Start"_s) {
            if (script.answerStart)
                respondLater(path, script.startResponse,
                             script.startResponse == 0 ? startResults() : QVariantMap());
        } else {
            respondLater(path, 0, {});
        }
        return true;
    }
    if (member == u"OpenPipeWireRemote"_s) {
        QTemporaryFile file;
        file.open();
        m_bus.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(file.handle()))));
        return true;
    }
    if (member.startsWith(u"Notify"_s)) {
        m_bus.send(message.createReply());
        return true;
    }
    m_bus.send(message.createErrorReply(u"org.freedesktop.DBus.Error.UnknownMethod"_s, member));
    return true;
}

}  // namespace corvanta::test
