#include <QTcpServer>
#include <QTest>

#include "exec/execution_error.h"
#include "exec/http_exchange.h"
#include "executor_fixture.h"
#include "support/local_http_server.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;
using testing::LocalHttpServer;

namespace {

const QString kToken = u"tok-3f9a7c1e5b"_s;

// An address on which nothing listens any more.
QString deadUrl() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return u"http://127.0.0.1:"_s + QString::number(port) + u"/x"_s;
}

// Why a request with a short time-out failed, or nothing when it got an answer.
QCoro::Task<QString> failureOf(QUrl url) {
    try {
        co_await exec::http::send("POST", url, {}, std::nullopt, std::chrono::milliseconds(300));
    } catch (const exec::ExecutionError& error) {
        co_return error.text();
    }
    co_return QString();
}

void answerWith(LocalHttpServer& server, int status, const QByteArray& body = {}) {
    server.respond = [status, body](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{status, body};
    };
}

QJsonObject haConfig(const QString& url, const QString& entity, const QString& command = {}) {
    QJsonObject config{{u"smartHomeProvider"_s, u"homeAssistant"_s},
                       {u"smartHomeUrl"_s, url},
                       {u"smartHomeToken"_s, kToken},
                       {u"smartHomeEntity"_s, entity}};
    if (!command.isEmpty()) config.insert(u"smartHomeCommand"_s, command);
    return config;
}

}  // namespace

class TestHttpActions : public QObject {
    Q_OBJECT

private slots:
    void webhookSendsMethodHeadersAndBody() {
        LocalHttpServer server;
        ExecutorFixture fixture;
        const QJsonObject config{
            {u"method"_s, u"post"_s},
            {u"url"_s, server.url(u"/hook?x=1"_s)},
            {u"headers"_s, u"{\"X-Count\": 5, \"X-Name\": \"caf\u00E9\", \"User-Agent\": \"deck\"}"_s},
            {u"body"_s, u"{\"drink\":\"caf\u00E9\"}"_s}};
        QCOMPARE(fixture.run(ActionType::webhook, config), ActionReply::success(u"Webhook success: 200"_s));
        QCOMPARE(server.requests.size(), 1);
        const LocalHttpServer::Request& request = server.requests[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/hook?x=1"));
        QCOMPARE(request.header("X-Count"), QByteArray("5"));
        QCOMPARE(request.header("X-Name"), QByteArray("caf\xE9"));
        QCOMPARE(request.header("User-Agent"), QByteArray("deck"));
        // ISO-8859-1, and no content type beyond what the tile says.
        QCOMPARE(request.body, QByteArray("{\"drink\":\"caf\xE9\"}"));
        QVERIFY(!request.hasHeader("Content-Type"));
    }

    void webhookBodyOnlyForMethodsThatCarryOne_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("wireMethod");
        QTest::addColumn<bool>("sendsBody");

        QTest::newRow("default is POST") << QString() << QByteArray("POST") << true;
        QTest::newRow("put") << u"put"_s << QByteArray("PUT") << true;
        QTest::newRow("patch") << u"PATCH"_s << QByteArray("PATCH") << true;
        QTest::newRow("get") << u"Get"_s << QByteArray("GET") << false;
        QTest::newRow("delete") << u"delete"_s << QByteArray("DELETE") << false;
    }

    void webhookBodyOnlyForMethodsThatCarryOne() {
        QFETCH(QString, method);
        QFETCH(QByteArray, wireMethod);
        QFETCH(bool, sendsBody);

        LocalHttpServer server;
        answerWith(server, 204);
        ExecutorFixture fixture;
        QJsonObject config{{u"url"_s, server.url(u"/r"_s)}, {u"body"_s, u"payload"_s}};
        if (!method.isEmpty()) config.insert(u"method"_s, method);
        QCOMPARE(fixture.run(ActionType::webhook, config), ActionReply::success(u"Webhook success: 204"_s));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].method, wireMethod);
        QCOMPARE(server.requests[0].body, sendsBody ? QByteArray("payload") : QByteArray());
    }

    // A POST without a body still says how long it is: some servers refuse it otherwise (411).
    void bodilessPostSaysItsLength_data() {
        QTest::addColumn<QString>("method");
        QTest::newRow("post") << u"POST"_s;
        QTest::newRow("put") << u"PUT"_s;
        QTest::newRow("patch") << u"PATCH"_s;
    }
    void bodilessPostSaysItsLength() {
        QFETCH(QString, method);
        LocalHttpServer server;
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::webhook, {{u"url"_s, server.url()}, {u"method"_s, method}}),
                 ActionReply::success(u"Webhook success: 200"_s));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].header("Content-Length"), QByteArray("0"));
    }

    // A server that never answers ends the request before the phone stops waiting.
    void requestsTimeOut() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const QUrl url(u"http://127.0.0.1:%1/"_s.arg(silent.serverPort()));
        QVERIFY(exec::http::kRequestTimeout < std::chrono::seconds(12));
        QCOMPARE(QCoro::waitFor(failureOf(url)), u"No answer within 0.3 seconds"_s);
    }

    void webhookHeadersThatAreNotAnObject_data() {
        QTest::addColumn<QString>("headers");
        QTest::newRow("not json") << u"Authorization: Bearer x"_s;
        QTest::newRow("a list") << u"[\"X-A\", \"1\"]"_s;
    }

    void webhookHeadersThatAreNotAnObject() {
        QFETCH(QString, headers);
        LocalHttpServer server;
        ExecutorFixture fixture;
        const QJsonObject config{{u"url"_s, server.url()}, {u"headers"_s, headers}};
        QCOMPARE(fixture.run(ActionType::webhook, config), ActionReply::success(u"Webhook success: 200"_s));
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(!server.requests[0].hasHeader("Authorization"));
        QVERIFY(!server.requests[0].hasHeader("X-A"));
    }

    void webhookFailureShowsStatusAndBody() {
        LocalHttpServer server;
        answerWith(server, 404, "no such hook\n\xFF!");
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::webhook, {{u"url"_s, server.url(u"/missing"_s)}}),
                 ActionReply::failed(u"Webhook failed: HTTP 404\nno such hook\n\uFFFD!"_s));
    }

    // A server that echoes the request back must not put the credential into the result.
    void webhookNeverRepeatsCredentials() {
        LocalHttpServer server;
        server.respond = [](const LocalHttpServer::Request& request) {
            return LocalHttpServer::Response{
                401, "got " + request.header("Authorization") + " and " + request.header("X-Api-Key")};
        };
        ExecutorFixture fixture;
        const QString headers =
            u"{\"Authorization\": \"Bearer "_s + kToken + u"\", \"X-Api-Key\": \"k-99887766\"}"_s;
        const QJsonObject config{{u"url"_s, server.url()}, {u"headers"_s, headers}};
        const ActionReply reply = fixture.run(ActionType::webhook, config);
        QCOMPARE(server.requests[0].header("Authorization"), (u"Bearer "_s + kToken).toLatin1());
        QCOMPARE(reply.status, u"failed"_s);
        QVERIFY2(reply.message.startsWith(u"Webhook failed: HTTP 401\ngot "_s), qPrintable(reply.message));
        QVERIFY2(!reply.message.contains(kToken), qPrintable(reply.message));
        QVERIFY2(!reply.message.contains(u"k-99887766"_s), qPrintable(reply.message));
    }

    void webhookBodyEncoding_data() {
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("wire");  // empty: refused before sending

        QTest::newRow("latin-1 by default") << u"{}"_s << u"\u00FC\u00DF"_s << QByteArray("\xFC\xDF");
        QTest::newRow("outside latin-1") << u"{}"_s << u"snow \u2603"_s << QByteArray();
        QTest::newRow("charset named") << u"{\"content-type\": \"application/json; charset=UTF-8\"}"_s
                                       << u"\u2603"_s << QByteArray("\xE2\x98\x83");
        QTest::newRow("latin-1 named") << u"{\"Content-Type\": \"text/plain; charset=\\\"ISO-8859-1\\\"\"}"_s
                                       << u"\u20AC"_s << QByteArray();
        QTest::newRow("unknown charset")
            << u"{\"Content-Type\": \"text/plain; charset=klingon\"}"_s << u"a"_s << QByteArray();
        // JSON is UTF-8 whatever else the header says.
        QTest::newRow("json") << u"{\"Content-Type\": \"application/json\"}"_s
                              << u"{\"t\":\"\u2603\u00FC\"}"_s
                              << QByteArray("{\"t\":\"\xE2\x98\x83\xC3\xBC\"}");
        QTest::newRow("json with a latin-1 charset")
            << u"{\"content-type\": \"application/json; charset=ISO-8859-1\"}"_s << u"\u00FC"_s
            << QByteArray("\xC3\xBC");
        QTest::newRow("json suffix") << u"{\"Content-Type\": \"application/vnd.api+json\"}"_s << u"\u2603"_s
                                     << QByteArray("\xE2\x98\x83");
    }

    void webhookBodyEncoding() {
        QFETCH(QString, headers);
        QFETCH(QString, body);
        QFETCH(QByteArray, wire);

        LocalHttpServer server;
        ExecutorFixture fixture;
        const QJsonObject config{{u"url"_s, server.url()}, {u"headers"_s, headers}, {u"body"_s, body}};
        const ActionReply reply = fixture.run(ActionType::webhook, config);
        if (wire.isEmpty()) {
            QCOMPARE(reply.status, u"failed"_s);
            QVERIFY2(reply.message.startsWith(u"Execution error: "_s), qPrintable(reply.message));
            QVERIFY(server.requests.isEmpty());
        } else {
            QCOMPARE(reply, ActionReply::success(u"Webhook success: 200"_s));
            QCOMPARE(server.requests[0].body, wire);
        }
    }

    void webhookRefusals_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");

        QTest::newRow("no url") << QJsonObject{{u"method"_s, u"GET"_s}} << u"No URL specified"_s;
        QTest::newRow("no scheme") << QJsonObject{{u"url"_s, u"example.com/hook"_s}} << u"Invalid URL"_s;
        QTest::newRow("does not parse") << QJsonObject{{u"url"_s, u"http://[::1/x"_s}} << u"Invalid URL"_s;
    }

    void webhookRefusals() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::webhook, config), ActionReply::failed(message));
    }

    void webhookErrorsOnTheWire_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");

        QTest::newRow("nothing listening")
            << QJsonObject{{u"url"_s, deadUrl()}} << u"Execution error: Connection refused"_s;
        QTest::newRow("local files are not endpoints")
            << QJsonObject{{u"url"_s, u"file:///etc/passwd"_s}, {u"method"_s, u"GET"_s}}
            << u"Execution error: Unsupported URL scheme \u201Cfile\u201D"_s;
        QTest::newRow("method that is not a token")
            << QJsonObject{{u"url"_s, u"http://127.0.0.1:9/"_s}, {u"method"_s, u"GET / HTTP/1.1\r\nX: y"_s}}
            << u"Execution error: Invalid HTTP method"_s;
        QTest::newRow("header with a line break")
            << QJsonObject{{u"url"_s, u"http://127.0.0.1:9/"_s},
                           {u"headers"_s, u"{\"X-A\": \"1\\r\\nX-B: 2\"}"_s}}
            << u"Execution error: A header holds a line break"_s;
    }

    void webhookErrorsOnTheWire() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::webhook, config), ActionReply::failed(message));
    }

    void homeAssistant_data() {
        QTest::addColumn<QString>("path");  // appended to the server's address as the base URL
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("target");

        QTest::newRow("turn on") << u""_s << u"light.living_room"_s << u"turn_on"_s
                                 << QByteArray("/api/services/light/turn_on");
        QTest::newRow("trailing slash is not doubled")
            << u"/"_s << u"switch.fan"_s << u"turn_off"_s << QByteArray("/api/services/switch/turn_off");
        QTest::newRow("default toggle, entity without a dot")
            << u"/ha"_s << u"scene"_s << QString() << QByteArray("/ha/api/services/scene/toggle");
        QTest::newRow("reserved characters stay in their segment")
            << u""_s << u"a?b#c.d"_s << u"toggle"_s << QByteArray("/api/services/a%3Fb%23c/toggle");
    }

    void homeAssistant() {
        QFETCH(QString, path);
        QFETCH(QString, entity);
        QFETCH(QString, command);
        QFETCH(QByteArray, target);

        LocalHttpServer server;
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::smartHome, haConfig(server.url(path), entity, command)),
                 ActionReply::success(u"Smart Home: HA command succeeded"_s));
        QCOMPARE(server.requests.size(), 1);
        const LocalHttpServer::Request& request = server.requests[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, target);
        QCOMPARE(request.header("Authorization"), "Bearer " + kToken.toLatin1());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, "{\"entity_id\":\"" + entity.toLatin1() + "\"}");
    }

    void smartHomeStatus_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("outcome");

        QTest::newRow("ha ok") << u"homeAssistant"_s << 201 << u"Smart Home: HA command succeeded"_s
                               << u"success"_s;
        QTest::newRow("ha refused") << u"homeAssistant"_s << 401 << u"Smart Home failed: HTTP 401"_s
                                    << u"failed"_s;
        QTest::newRow("ifttt ok") << u"ifttt"_s << 200 << u"Smart Home: IFTTT triggered"_s << u"success"_s;
        QTest::newRow("ifttt failed")
            << u"ifttt"_s << 500 << u"Smart Home: IFTTT failed (HTTP 500)"_s << u"failed"_s;
        QTest::newRow("webhook ok") << u"webhook"_s << 299 << u"Smart Home: Request sent"_s << u"success"_s;
        QTest::newRow("webhook failed")
            << u"webhook"_s << 404 << u"Smart Home: Webhook failed (HTTP 404)"_s << u"failed"_s;
        QTest::newRow("any other provider is generic")
            << u"hue"_s << 302 << u"Smart Home: Webhook failed (HTTP 302)"_s << u"failed"_s;
    }

    void smartHomeStatus() {
        QFETCH(QString, provider);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, outcome);

        LocalHttpServer server;
        answerWith(server, status, "body " + kToken.toLatin1());
        ExecutorFixture fixture;
        QJsonObject config = haConfig(server.url(), u"light.x"_s);
        config.insert(u"smartHomeProvider"_s, provider);
        QCOMPARE(fixture.run(ActionType::smartHome, config), (ActionReply{message, outcome}));
    }

    void iftttSendsNothingOfItsOwn() {
        LocalHttpServer server;
        ExecutorFixture fixture;
        const QJsonObject config{{u"smartHomeProvider"_s, u"ifttt"_s},
                                 {u"smartHomeUrl"_s, server.url(u"/trigger/door/with/key/abc"_s)},
                                 {u"smartHomeToken"_s, u"{\"value1\":1}"_s}};
        QCOMPARE(fixture.run(ActionType::smartHome, config),
                 ActionReply::success(u"Smart Home: IFTTT triggered"_s));
        const LocalHttpServer::Request& request = server.requests[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/trigger/door/with/key/abc"));
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(request.body.isEmpty());
    }

    void genericEndpointSendsTheBodyField_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("with body") << u"{\"on\":true}"_s;
        QTest::newRow("without body") << QString();
    }

    void genericEndpointSendsTheBodyField() {
        QFETCH(QString, body);
        LocalHttpServer server;
        ExecutorFixture fixture;
        const QJsonObject config{{u"smartHomeProvider"_s, u"webhook"_s},
                                 {u"smartHomeUrl"_s, server.url()},
                                 {u"smartHomeToken"_s, body}};
        QCOMPARE(fixture.run(ActionType::smartHome, config),
                 ActionReply::success(u"Smart Home: Request sent"_s));
        QCOMPARE(server.requests[0].header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(server.requests[0].body, body.toLatin1());
    }

    void smartHomeErrors_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");  // empty: a "Smart Home error: " reply

        QTest::newRow("no url") << QJsonObject{{u"smartHomeProvider"_s, u"ifttt"_s}} << u"URL is empty"_s;
        QTest::newRow("invalid url") << haConfig(u"192.168.1.5:8123"_s, u"light.x"_s) << u"Invalid URL"_s;
        QTest::newRow("nothing listening")
            << haConfig(deadUrl(), u"light.x"_s) << u"Smart Home error: Connection refused"_s;
        QTest::newRow("entity outside latin-1")
            << haConfig(u"http://127.0.0.1:9"_s, u"light.k\u00FCche\u2603"_s) << QString();
        QJsonObject token = haConfig(u"http://127.0.0.1:9"_s, u"light.x"_s);
        token.insert(u"smartHomeToken"_s, QString(kToken + u"\u2603"_s));
        QTest::newRow("token outside latin-1") << token << QString();
        QJsonObject body{{u"smartHomeProvider"_s, u"webhook"_s},
                         {u"smartHomeUrl"_s, u"http://127.0.0.1:9"_s},
                         {u"smartHomeToken"_s, u"{\"t\":\"\u2603\"}"_s}};
        QTest::newRow("generic body outside latin-1") << body << QString();
    }

    void smartHomeErrors() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);

        ExecutorFixture fixture;
        const ActionReply reply = fixture.run(ActionType::smartHome, config);
        QCOMPARE(reply.status, u"failed"_s);
        if (message.isEmpty()) {
            QVERIFY2(reply.message.startsWith(u"Smart Home error: "_s), qPrintable(reply.message));
        } else {
            QCOMPARE(reply.message, message);
        }
        QVERIFY2(!reply.message.contains(kToken), qPrintable(reply.message));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestHttpActions)
#include "tst_http_actions.moc"
