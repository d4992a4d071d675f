// The phone's web page served by the host server over real sockets on 127.0.0.1, and which Host and
// Origin headers reach it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "net/mac_server.h"
#include "net/request_host_check.h"
#include "net/secure/identity_key.h"
#include "net/web_app_files.h"
#include "support/test_registry.h"
#include "support/ws_peer.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

// A page folder with a secret file beside it, which no request may read.
struct PageFolder {
    QTemporaryDir dir;
    QString page;

    PageFolder() {
        page = dir.filePath(u"web"_s);
        QDir().mkpath(page + u"/assets"_s);
        write(page + u"/index.html"_s, "<!doctype html><title>page</title>");
        write(page + u"/app.js"_s, "console.log(1)");
        write(page + u"/assets/theme.json"_s, "{}");
        write(page + u"/.hidden.js"_s, "hidden");
        write(page + u"/notes.unknown"_s, "what type?");
        write(dir.filePath(u"secret.txt"_s), "secret");
        QFile::link(dir.filePath(u"secret.txt"_s), page + u"/link.txt"_s);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

struct Fixture {
    PageFolder folder;
    std::unique_ptr<MacServer> server;
    quint16 port = 0;

    Fixture() {
        server = std::make_unique<MacServer>(std::nullopt, u"Desk PC"_s, MacServer::Callbacks{});
        server->setIdentity(corvanta::net::secure::IdentityKey::generate());
        server->setWebApp(std::make_shared<const WebAppFiles>(folder.page));
        port = server->start({0}, QHostAddress::LocalHost).value_or(0);
    }
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(port); }
    QByteArray get(const QByteArray& target, const QByteArray& extra = {}) const {
        return rawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: " + host() + "\r\n" + extra + "\r\n");
    }
};

QByteArray statusOf(const QByteArray& response) {
    return response.left(response.indexOf("\r\n"));
}

QByteArray headerOf(const QByteArray& response, const QByteArray& name) {
    for (const QByteArray& line : response.left(response.indexOf("\r\n\r\n")).split('\n')) {
        if (line.toLower().startsWith(QByteArray(name.toLower() + ':'))) return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

QByteArray bodyOf(const QByteArray& response) {
    return response.mid(response.indexOf("\r\n\r\n") + 4);
}

QByteArray upgrade(const QByteArray& target, const QByteArray& host, const QByteArray& origin) {
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    if (!origin.isNull()) request += "Origin: " + origin + "\r\n";
    return request + "\r\n";
}

}  // namespace

class TestWebAppFiles : public QObject {
    Q_OBJECT

private slots:
    void servesThePageWithItsTypeAndPolicy_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("the page") << QByteArray("/app/") << QByteArray("text/html; charset=utf-8")
                                  << QByteArray("<!doctype html><title>page</title>");
        QTest::newRow("with a query") << QByteArray("/app/?v=2") << QByteArray("text/html; charset=utf-8")
                                      << QByteArray("<!doctype html><title>page</title>");
        QTest::newRow("a script") << QByteArray("/app/app.js") << QByteArray("text/javascript; charset=utf-8")
                                  << QByteArray("console.log(1)");
        QTest::newRow("in a folder") << QByteArray("/app/assets/theme.json") << QByteArray("application/json")
                                     << QByteArray("{}");
    }
    void servesThePageWithItsTypeAndPolicy() {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        Fixture f;
        QVERIFY(f.port);
        const QByteArray response = f.get(target);
        QCOMPARE(statusOf(response), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(headerOf(response, "Content-Type"), type);
        QCOMPARE(bodyOf(response), body);
        const QByteArray policy = headerOf(response, "Content-Security-Policy");
        QVERIFY2(policy.contains("default-src 'none'"), policy.constData());
        QVERIFY2(policy.contains("script-src 'self' 'wasm-unsafe-eval';"), policy.constData());
        QVERIFY2(policy.contains(QByteArray("connect-src 'self' ws://" + f.host() + ";")), policy.constData());
        QVERIFY(!policy.contains("unsafe-inline"));
        QCOMPARE(headerOf(response, "X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(headerOf(response, "Cache-Control"), QByteArray("no-cache"));

        // A copy the browser holds is revalidated, not sent again.
        const QByteArray tag = headerOf(response, "ETag");
        QVERIFY(!tag.isEmpty());
        const QByteArray again = f.get(target, "If-None-Match: " + tag + "\r\n");
        QCOMPARE(statusOf(again), QByteArray("HTTP/1.1 304 Not Modified"));
        QVERIFY(bodyOf(again).isEmpty());
    }

    void theRootKeepsItsPlainAnswerAndAppRedirects() {
        Fixture f;
        QVERIFY(f.port);
        QCOMPARE(bodyOf(f.get("/")), QByteArray("Corvanta companion is running."));
        const QByteArray moved = f.get("/app");
        QCOMPARE(statusOf(moved), QByteArray("HTTP/1.1 308 Permanent Redirect"));
        QCOMPARE(headerOf(moved, "Location"), QByteArray("/app/"));
        const QByteArray head = rawExchange(f.port, "HEAD /app/app.js HTTP/1.1\r\nHost: " + f.host() + "\r\n\r\n");
        QCOMPARE(statusOf(head), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(headerOf(head, "Content-Length"), QByteArray("14"));
        QVERIFY(bodyOf(head).isEmpty());
        QCOMPARE(statusOf(rawExchange(f.port, "POST /app/ HTTP/1.1\r\nHost: " + f.host() + "\r\n\r\n")),
                 QByteArray("HTTP/1.1 405 Method Not Allowed"));
    }

    void nothingOutsideThePageIsServed_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("dot dot") << QByteArray("/app/../secret.txt");
        QTest::newRow("dot dot in a folder") << QByteArray("/app/assets/../../secret.txt");
        QTest::newRow("escaped dots") << QByteArray("/app/%2e%2e/secret.txt");
        QTest::newRow("escaped slash") << QByteArray("/app/..%2fsecret.txt");
        QTest::newRow("backslash") << QByteArray("/app/..\\secret.txt");
        QTest::newRow("double slash") << QByteArray("/app//etc/passwd");
        QTest::newRow("absolute after prefix") << QByteArray("/app//tmp");
        QTest::newRow("hidden file") << QByteArray("/app/.hidden.js");
        QTest::newRow("a link out of the folder") << QByteArray("/app/link.txt");
        QTest::newRow("an unknown type") << QByteArray("/app/notes.unknown");
        QTest::newRow("missing") << QByteArray("/app/nothing.js");
        QTest::newRow("a folder") << QByteArray("/app/assets");
    }
    void nothingOutsideThePageIsServed() {
        QFETCH(QByteArray, target);
        Fixture f;
        QVERIFY(f.port);
        const QByteArray response = f.get(target);
        QVERIFY2(statusOf(response).startsWith("HTTP/1.1 4"), response.constData());
        QVERIFY(!response.contains("secret"));
        QVERIFY(!response.contains("hidden"));
    }

    void foreignHostsAreRefused_data() {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("loopback with the port") << QByteArray("127.0.0.1:PORT") << true;
        QTest::newRow("loopback without a port") << QByteArray("127.0.0.1") << true;
        QTest::newRow("localhost") << QByteArray("localhost:PORT") << true;
        QTest::newRow("IPv6 loopback") << QByteArray("[::1]:PORT") << true;
        QTest::newRow("a rebound name") << QByteArray("attacker.example:PORT") << false;
        QTest::newRow("another port, as through a relay") << QByteArray("127.0.0.1:1") << true;
        QTest::newRow("an address not ours") << QByteArray("203.0.113.9:PORT") << false;
        QTest::newRow("a name with a loopback suffix") << QByteArray("127.0.0.1.attacker.example:PORT")
                                                       << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("user info") << QByteArray("a@127.0.0.1:PORT") << false;
    }
    void foreignHostsAreRefused() {
        QFETCH(QByteArray, host);
        QFETCH(bool, allowed);
        Fixture f;
        QVERIFY(f.port);
        host.replace("PORT", QByteArray::number(f.port));
        for (const QByteArray& target : {QByteArray("/"), QByteArray("/app/")}) {
            const QByteArray response =
                rawExchange(f.port, "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
            QCOMPARE(statusOf(response) == "HTTP/1.1 200 OK", allowed);
            if (!allowed) QCOMPARE(statusOf(response), QByteArray("HTTP/1.1 403 Forbidden"));
        }
        // A phone's own upgrade is held to the same rule.
        const QByteArray answer = rawExchange(f.port, upgrade("/", host, QByteArray()), 1500);
        QCOMPARE(statusOf(answer).startsWith("HTTP/1.1 101"), allowed);
    }

    void onlyTheOwnPageMayUpgrade_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<bool>("accepted");
        const QByteArray host = "127.0.0.1:PORT";
        QTest::newRow("own page, secure link") << QByteArray("/secure") << host << "http://" + host << true;
        QTest::newRow("own page named by localhost")
            << QByteArray("/secure") << QByteArray("localhost:PORT") << QByteArray("http://localhost:PORT") << true;
        QTest::newRow("own page, plain protocol") << QByteArray("/") << host << "http://" + host << false;
        QTest::newRow("another site") << QByteArray("/secure") << host << QByteArray("http://example.org") << false;
        QTest::newRow("a rebound name")
            << QByteArray("/secure") << QByteArray("attacker.example:PORT")
            << QByteArray("http://attacker.example:PORT") << false;
        QTest::newRow("same host, https") << QByteArray("/secure") << host << "https://" + host << false;
        QTest::newRow("same host, other port")
            << QByteArray("/secure") << host << QByteArray("http://127.0.0.1:1") << false;
        QTest::newRow("another loopback name") << QByteArray("/secure") << host
                                               << QByteArray("http://localhost:PORT") << false;
        QTest::newRow("opaque origin") << QByteArray("/secure") << host << QByteArray("null") << false;
        QTest::newRow("empty origin") << QByteArray("/secure") << host << QByteArray("") << false;
        QTest::newRow("a phone, no origin") << QByteArray("/secure") << host << QByteArray() << true;
    }
    void onlyTheOwnPageMayUpgrade() {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, origin);
        QFETCH(bool, accepted);
        Fixture f;
        QVERIFY(f.port);
        const QByteArray port = QByteArray::number(f.port);
        host.replace("PORT", port);
        if (!origin.isNull()) origin.replace("PORT", port);
        const QByteArray answer = rawExchange(f.port, upgrade(target, host, origin), 1500);
        if (accepted)
            QVERIFY2(answer.startsWith("HTTP/1.1 101"), answer.constData());
        else
            QVERIFY2(answer.startsWith("HTTP/1.1 403"), answer.constData());
    }

    void noPageNoApp() {
        MacServer server(std::nullopt, u"Desk PC"_s, MacServer::Callbacks{});
        const quint16 port = server.start({0}, QHostAddress::LocalHost).value_or(0);
        QVERIFY(port);
        const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
        QCOMPARE(statusOf(rawExchange(port, "GET /app/ HTTP/1.1\r\nHost: " + host + "\r\n\r\n")),
                 QByteArray("HTTP/1.1 404 Not Found"));
        // Without its page the computer takes no upgrade from any web page.
        QVERIFY(rawExchange(port, upgrade("/secure", host, "http://" + host)).startsWith("HTTP/1.1 403"));
    }

    void theComputersOwnNamesAndAddresses_data() {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("LAN address") << QByteArray("192.168.1.20:53117") << true;
        QTest::newRow("IPv6 address") << QByteArray("[fd00::20]:53117") << true;
        QTest::newRow("host name") << QByteArray("desk-pc:53117") << true;
        QTest::newRow("host name, any case, mDNS") << QByteArray("Desk-PC.local:53117") << true;
        QTest::newRow("trailing dot") << QByteArray("desk-pc.local.:53117") << true;
        QTest::newRow("another LAN address") << QByteArray("192.168.1.21:53117") << false;
        QTest::newRow("decimal spelling") << QByteArray("3232235796:53117") << false;
        QTest::newRow("IPv6 without brackets") << QByteArray("fd00::20") << false;
        QTest::newRow("another name") << QByteArray("desk-pc.attacker.example:53117") << false;
        QTest::newRow("port too long") << QByteArray("desk-pc:0053117") << false;
        QTest::newRow("port out of range") << QByteArray("desk-pc:65536") << false;
        QTest::newRow("empty port") << QByteArray("desk-pc:") << false;
    }
    void theComputersOwnNamesAndAddresses() {
        QFETCH(QByteArray, host);
        QFETCH(bool, allowed);
        const RequestHostCheck check({u"Desk-PC"_s, u"desk-pc.local"_s}, [] {
            return QList<QHostAddress>{QHostAddress(u"192.168.1.20"_s), QHostAddress(u"fd00::20"_s)};
        });
        QCOMPARE(check.allowsHost(host), allowed);
        QCOMPARE(check.allowsOrigin("http://" + host, host), allowed);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestWebAppFiles)
#include "tst_web_app_files.moc"
