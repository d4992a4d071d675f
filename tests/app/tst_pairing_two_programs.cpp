// The two real programs pair the way a person pairs them on one machine: the companion shows its QR
// code, the code is read off the screen as a camera would read it, and the phone role is started
// with the pairing link as its argument. Both run in a network namespace the test makes for itself,
// with loopback and one private address on it, under the virtual display the test runs on.
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <optional>

#include "net/link_identity.h"
#include "net/pairing_uri.h"
#include "platform/common/ini_prefs_store.h"
#include "ui/qr/qr_decoder.h"

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kInNamespace = "CORVANTA_TWO_PROGRAMS_NAMESPACE";
// The address the companion finds for itself; it lives on loopback, so it reaches only this namespace.
constexpr auto kComputerAddress = u"10.77.0.1";

struct Program {
    QTemporaryDir home;
    QProcess process;
    QString stateFile = u"corvanta.ini"_s;  // each role keeps a file of its own

    void start(const char* binary, const QStringList& arguments, const QString& platform) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, home.path() + u"/data"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, platform);
        env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        env.insert(u"COMPUTERNAME"_s, u"PAIR-RIG"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);  // stderr kept for the log
        if (QString::fromLocal8Bit(binary).endsWith(u"corvanta-phone"_s)) stateFile = u"corvanta-phone.ini"_s;
        process.start(QString::fromLocal8Bit(binary), arguments);
    }
    QString statePath() const { return home.path() + u"/config/Corvanta/"_s + stateFile; }
    QJsonObject document() const {
        const corvanta::platform::IniPrefsStore prefs(statePath());
        const QString text = prefs.readString(u"corvanta.v1"_s).value_or(QString());
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
    void writeDocument(const QJsonObject& document) {
        corvanta::platform::IniPrefsStore prefs(statePath());
        QVERIFY(prefs.writeString(u"corvanta.v1"_s, QString::fromUtf8(QJsonDocument(document).toJson())));
    }
    QString log() { return QString::fromUtf8(process.readAllStandardError()); }
    void stop() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(10000)) process.kill();
    }
    ~Program() {
        stop();
        process.waitForFinished(5000);
    }
};

QStringList deckIds(const QJsonObject& document) {
    QStringList ids;
    for (const QJsonValue& deck : document.value("decks"_L1).toArray())
        ids << deck.toObject().value("id"_L1).toString();
    return ids;
}

QStringList devicePlatforms(const QJsonObject& document) {
    QStringList platforms;
    for (const QJsonValue& device : document.value("devices"_L1).toArray())
        platforms << device.toObject().value("platform"_L1).toString();
    return platforms;
}

// Reads the screen as a camera pointed at it would.
QString pairingLinkOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QString text = corvanta::decodeQrText(screen->grabWindow(0).toImage());
    return corvanta::net::readScannedText(text).verdict == corvanta::net::ScanVerdict::accepted ? text
                                                                                                : QString();
}

}  // namespace

class TestPairingTwoPrograms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet(kInNamespace))
            QSKIP("No private network namespace can be made here: the companion would reach the network");
        if (QGuiApplication::platformName() != u"xcb"_s) QSKIP("Needs a display (run under xvfb-run)");
        QCOMPARE(QProcess::execute(u"ip"_s, {u"link"_s, u"set"_s, u"lo"_s, u"up"_s}), 0);
        QCOMPARE(
            QProcess::execute(u"ip"_s, {u"addr"_s, u"add"_s, QString::fromUtf16(kComputerAddress) + u"/32"_s,
                                        u"dev"_s, u"lo"_s}),
            0);
    }

    // A program that has been used before: started once and past its first-run slides.
    static void startedBeforeAndOnboarded(Program& program, const char* binary) {
        program.start(binary, {}, u"offscreen"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!program.document().isEmpty(), 30000);
        program.stop();
        QJsonObject document = program.document();
        QJsonObject settings = document.value("settings"_L1).toObject();
        settings.insert("hasSeenOnboarding"_L1, true);
        document.insert("settings"_L1, settings);
        program.writeDocument(document);
        program.log();
    }

    void phonePairsFromTheCompanionsQrCodeAndReceivesTheDecks() {
        // A companion on its welcome screen, and a phone role on its own.
        Program companion;
        startedBeforeAndOnboarded(companion, CORVANTA_COMPANION_BINARY);
        Program phone;
        startedBeforeAndOnboarded(phone, CORVANTA_PHONE_BINARY);
        if (QTest::currentTestFailed()) return;

        companion.start(CORVANTA_COMPANION_BINARY, {}, u"xcb"_s);
        QVERIFY(companion.process.waitForStarted());

        QString link;
        QTRY_VERIFY2_WITH_TIMEOUT(!(link = pairingLinkOnScreen()).isEmpty(),
                                  "no pairing QR code on the companion's window", 60000);
        const auto reading = corvanta::net::readScannedText(link);
        QCOMPARE(reading.pairing.host, QString::fromUtf16(kComputerAddress));
        // The link names the companion's key, and the phone pairs over the secure link pinned to it.
        QVERIFY(reading.pairing.fingerprint);

        phone.start(CORVANTA_PHONE_BINARY, {link}, u"offscreen"_s);
        QVERIFY(phone.process.waitForStarted());

        // The companion records the phone once it is paired; the phone records the computer and
        // stores the decks the computer sent.
        QTRY_VERIFY_WITH_TIMEOUT(devicePlatforms(companion.document()).contains(u"phone"_s), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(devicePlatforms(phone.document()), QStringList{u"mac"_s}, 30000);
        const QStringList computerDecks = deckIds(companion.document());
        QVERIFY(!computerDecks.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(deckIds(phone.document()), computerDecks, 30000);
        // Each side keeps the other's public key, which proved itself in the handshake: the phone's
        // pinned key is the one whose fingerprint the QR code carried. No token is handed out.
        const QJsonObject phoneRecord = companion.document().value("devices"_L1).toArray().first().toObject();
        QVERIFY(phoneRecord.contains("publicKey"_L1));
        QVERIFY(!phoneRecord.contains("tokenHash"_L1));
        const QJsonObject computerRecord = phone.document().value("devices"_L1).toArray().first().toObject();
        const std::optional<QByteArray> pinned =
            corvanta::net::keyFromText(computerRecord.value("publicKey"_L1).toString());
        QVERIFY(pinned);
        QVERIFY(corvanta::net::secure::fingerprintMatches(*pinned, *reading.pairing.fingerprint));

        // The code was used up: the companion no longer shows that link.
        QTRY_VERIFY_WITH_TIMEOUT(pairingLinkOnScreen() != link, 20000);

        phone.stop();
        companion.stop();
        QCOMPARE(companion.process.exitCode(), 0);
        const QString code = reading.pairing.code;
        QVERIFY2(!companion.log().contains(code) && !phone.log().contains(code), "the code was logged");
    }
};

// Runs itself again inside a private network namespace when it is not in one yet.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet(kInNamespace)) {
        for (const char* flag : {"-n", "-rn"}) {
            if (QProcess::execute(u"unshare"_s, {QString::fromLatin1(flag), u"true"_s}) != 0) continue;
            qputenv(kInNamespace, "1");
            std::vector<char*> arguments{const_cast<char*>("unshare"), const_cast<char*>(flag),
                                         const_cast<char*>("--")};
            for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
            arguments.push_back(nullptr);
            execvp("unshare", arguments.data());
            qunsetenv(kInNamespace);  // exec failed: run here, and skip
        }
    }
    QGuiApplication app(argc, argv);
    TestPairingTwoPrograms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pairing_two_programs.moc"
