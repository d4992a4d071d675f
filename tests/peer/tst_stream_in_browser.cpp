// Headless Chromium, an independent HTTP client, shows the companion's screen stream in an <img>
// from the address of a paired phone. The page's image is read through the browser's debugging
// protocol, so the test sees what the browser decoded, not what we think we sent.
#include <unistd.h>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QWebSocket>

#include "support/companion_fixture.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A headless browser in a process group of its own, so that its helper processes end with it.
class Browser {
public:
    explicit Browser(const QString& profile) : m_profile(profile) {
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    ~Browser() {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

    bool open(const QUrl& page) {
        m_process.start(
            QStringLiteral(CHROMIUM_EXECUTABLE),
            {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--disable-background-networking"_s,
             u"--disable-component-update"_s, u"--disable-sync"_s, u"--no-first-run"_s,
             u"--user-data-dir="_s + m_profile, u"--remote-debugging-port=0"_s, page.toString()});
        return m_process.waitForStarted(10000);
    }

    // The debugging port the browser chose, once it has written it down.
    quint16 debuggingPort() const {
        QFile file(QDir(m_profile).filePath(u"DevToolsActivePort"_s));
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return quint16(file.readLine().trimmed().toUInt());
    }

private:
    QString m_profile;
    QProcess m_process;
};

QByteArray get(QNetworkAccessManager& network, const QUrl& url) {
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) return {};
    reply->deleteLater();
    return reply->readAll();
}

}  // namespace

class TstStreamInBrowser : public QObject {
    Q_OBJECT

private slots:
    void browserShowsTheStreamOfAPairedAddress() {
        QTemporaryDir dir;
        const QString jpegPath = dir.filePath(u"screen.jpg"_s);
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        picture.fill(QColor(24, 210, 194));
        QVERIFY(picture.save(jpegPath, "JPEG"));

        CompanionFixture f({u"--jpeg"_s, jpegPath, u"--interval"_s, u"50"_s});
        QVERIFY(f.startAndPair());
        const auto plainPhone = f.pairPlainPhone();  // the stream is served to plain phones' addresses
        QVERIFY(plainPhone);
        f.phone.link->requestScreenShare();
        QTRY_VERIFY(f.phone.store->session().remoteScreenShareActive);
        const int port = f.phone.store->session().screenSharePort;

        const QString pagePath = dir.filePath(u"viewer.html"_s);
        QFile page(pagePath);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(
            u"<html><body><img id=\"screen\" src=\"http://127.0.0.1:%1/stream\"></body></html>"_s.arg(port)
                .toUtf8());
        page.close();

        Browser browser(dir.filePath(u"profile"_s));
        QVERIFY(browser.open(QUrl::fromLocalFile(pagePath)));
        QTRY_VERIFY_WITH_TIMEOUT(browser.debuggingPort() != 0, 60000);

        // The page's own debugging connection.
        QNetworkAccessManager network;
        QString pageSocket;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QJsonArray targets =
                    QJsonDocument::fromJson(
                        get(network, QUrl(u"http://127.0.0.1:%1/json/list"_s.arg(browser.debuggingPort()))))
                        .array();
                for (const QJsonValue& target : targets) {
                    if (target[u"type"_s] == u"page"_s &&
                        target[u"url"_s].toString().endsWith(u"viewer.html"_s))
                        pageSocket = target[u"webSocketDebuggerUrl"_s].toString();
                }
                return !pageSocket.isEmpty();
            }(),
            30000);

        QWebSocket debugger;
        QJsonObject lastAnswer;
        connect(&debugger, &QWebSocket::textMessageReceived,
                [&](const QString& text) { lastAnswer = QJsonDocument::fromJson(text.toUtf8()).object(); });
        debugger.open(QUrl(pageSocket));
        QTRY_COMPARE_WITH_TIMEOUT(debugger.state(), QAbstractSocket::ConnectedState, 10000);

        // The image has decoded a frame once it knows its natural size.
        int request = 0;
        const auto imageSize = [&] {
            const QJsonObject call{
                {u"id"_s, ++request},
                {u"method"_s, u"Runtime.evaluate"_s},
                {u"params"_s, QJsonObject{{u"expression"_s,
                                           u"(() => { const i = document.getElementById('screen');"
                                           " return i.naturalWidth + 'x' + i.naturalHeight; })()"_s}}}};
            debugger.sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
            QTest::qWait(100);
            return lastAnswer[u"result"_s][u"result"_s][u"value"_s].toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(imageSize(), u"%1x%2"_s.arg(kWidth).arg(kHeight), 30000);
        QVERIFY(f.services->capture().streamServer()->viewerCount() >= 1);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstStreamInBrowser)
#include "tst_stream_in_browser.moc"
