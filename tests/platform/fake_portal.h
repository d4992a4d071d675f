#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QMap>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

namespace corvanta::test {

// The desktop portal's side of a remote-desktop conversation, as the real portal holds it: method
// calls answered with a request handle, then the Response signal on that request, the session's
// Closed signal, and the input notifications recorded. What it answers is set per test.
class FakePortal : public QDBusVirtualObject {
    Q_OBJECT

public:
    struct Call {
        QString interface;
        QString member;
        QVariantList arguments;
        // The a{sv} options of the call, when it has them.
        QVariantMap options() const;
    };

    struct Script {
        // Absent interfaces are not offered at all.
        int remoteDesktopVersion = 2;
        int screenCastVersion = 4;
        uint cursorModes = 1 | 2;
        uint startResponse = 0;   // 0 granted, 1 declined by the user, 2 ended otherwise
        bool answerStart = true;  // false: the dialog stays open
        QList<QPair<uint, QSize>> streams{{42, QSize(1280, 720)}};
        uint devices = 1 | 2;
        QString restoreToken = QStringLiteral("token-1");
    };

    explicit FakePortal(QDBusConnection bus, QObject* parent = nullptr);
    // Takes the portal's name and object path on the bus.
    bool publish();

    Script script;
    QList<Call> calls;
    QString sessionPath;

    // The calls made to `member`, in order.
    QList<Call> callsTo(const QString& member) const;
    // The desktop ends the running session (the user stopped it from the desktop's menu).
    void closeSession();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QString requestPath(const QDBusMessage& message, const QVariantMap& options) const;
    void respondLater(const QString& requestPath, uint code, const QVariantMap& results);
    QVariantMap startResults() const;

    QDBusConnection m_bus;
};

}  // namespace corvanta::test
