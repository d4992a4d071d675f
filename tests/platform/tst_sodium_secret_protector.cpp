#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "platform/linux/sodium_secret_protector.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::SodiumSecretProtector;

namespace {

const QByteArray kToken = "Bearer eyJhbGciOiJIUzI1NiJ9.smart-home-token";

unsigned modeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestSodiumSecretProtector : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void protectionsDiffer();
    void damagedData_data();
    void damagedData();
    void otherKeyFileCannotOpen();
    void keyFileIsPrivate();
    void unsafeKeyFileIsRefused_data();
    void unsafeKeyFileIsRefused();
    void defaultKeyFileInConfigFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_keyPath;
};

void TestSodiumSecretProtector::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_keyPath = m_dir->filePath(u"config/Corvanta/secret.key"_s);
}

void TestSodiumSecretProtector::roundTrip_data() {
    QTest::addColumn<QByteArray>("clear");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("token") << kToken;
    QTest::newRow("binary") << QByteArray("\0\xff\x01 headers \0\0", 15);
    QTest::newRow("1 MB") << QByteArray(1 << 20, 'h');
}

void TestSodiumSecretProtector::roundTrip() {
    QFETCH(QByteArray, clear);
    SodiumSecretProtector protector(m_keyPath);
    const auto sealed = protector.protect(clear);
    QVERIFY2(sealed, qPrintable(protector.errorText()));
    QCOMPARE(protector.unprotect(*sealed), clear);
    // The key lives on in its file: a later run opens what this one sealed.
    SodiumSecretProtector nextRun(m_keyPath);
    QCOMPARE(nextRun.unprotect(*sealed), clear);
}

void TestSodiumSecretProtector::protectionsDiffer() {
    SodiumSecretProtector protector(m_keyPath);
    const auto first = protector.protect(kToken);
    const auto second = protector.protect(kToken);
    QVERIFY(first && second);
    QVERIFY(*first != *second);
    for (const QByteArray& sealed : {*first, *second}) {
        QVERIFY(!sealed.contains(kToken));
        QVERIFY(!sealed.contains("smart-home"));
        QCOMPARE(protector.unprotect(sealed), kToken);
    }
}

void TestSodiumSecretProtector::damagedData_data() {
    // The token seals to 24 nonce bytes, 16 tag bytes and the 44 text bytes: 84 bytes.
    QTest::addColumn<int>("keep");  // bytes kept from the front; -1 keeps all
    QTest::addColumn<int>("flip");  // index of a byte to change; -1 changes none
    QTest::addColumn<QByteArray>("appended");
    QTest::newRow("nonce changed") << -1 << 0 << QByteArray();
    QTest::newRow("tag changed") << -1 << 30 << QByteArray();
    QTest::newRow("text changed") << -1 << 83 << QByteArray();
    QTest::newRow("last byte cut") << 83 << -1 << QByteArray();
    QTest::newRow("text cut off") << 40 << -1 << QByteArray();
    QTest::newRow("only the nonce") << 24 << -1 << QByteArray();
    QTest::newRow("nothing") << 0 << -1 << QByteArray();
    QTest::newRow("byte appended") << -1 << -1 << QByteArray("x");
}

void TestSodiumSecretProtector::damagedData() {
    QFETCH(int, keep);
    QFETCH(int, flip);
    QFETCH(QByteArray, appended);
    SodiumSecretProtector protector(m_keyPath);
    QByteArray sealed = protector.protect(kToken).value_or(QByteArray());
    QCOMPARE(sealed.size(), 84);
    if (keep >= 0) sealed.truncate(keep);
    if (flip >= 0) sealed[flip] = static_cast<char>(sealed[flip] ^ 0x01);
    sealed += appended;

    QCOMPARE(protector.unprotect(sealed), std::nullopt);
    QVERIFY(!protector.errorText().isEmpty());
    QVERIFY(!protector.errorText().contains(QString::fromLatin1(kToken)));
}

void TestSodiumSecretProtector::otherKeyFileCannotOpen() {
    SodiumSecretProtector mine(m_keyPath);
    SodiumSecretProtector other(m_dir->filePath(u"other/secret.key"_s));
    const auto sealed = mine.protect(kToken);
    QVERIFY(sealed);
    QVERIFY(other.protect("creates the other key"));
    QCOMPARE(other.unprotect(*sealed), std::nullopt);
    QVERIFY(!other.errorText().isEmpty());
}

void TestSodiumSecretProtector::keyFileIsPrivate() {
    SodiumSecretProtector protector(m_keyPath);
    // Opening needs a key; it never makes one.
    QCOMPARE(protector.unprotect(QByteArray(60, 'x')), std::nullopt);
    QVERIFY(!QFileInfo::exists(m_keyPath));

    QVERIFY(protector.protect(kToken));
    QCOMPARE(QFileInfo(m_keyPath).size(), 32);
    QCOMPARE(modeOf(m_keyPath), 0600u);
    QCOMPARE(modeOf(m_dir->filePath(u"config/Corvanta"_s)), 0700u);
    QCOMPARE(modeOf(m_dir->filePath(u"config"_s)), 0700u);
    QCOMPARE(QDir(QFileInfo(m_keyPath).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"secret.key"_s});
}

void TestSodiumSecretProtector::unsafeKeyFileIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");  // a part of the error text
    const QByteArray key = "KEYBYTES-do-not-log-KEYBYTES-32b";
    QCOMPARE(key.size(), 32);
    QTest::newRow("31 bytes") << key.left(31) << 0600 << u"31 bytes"_s;
    QTest::newRow("33 bytes") << key + 'x' << 0600 << u"33 bytes"_s;
    QTest::newRow("empty") << QByteArray() << 0600 << u"0 bytes"_s;
    QTest::newRow("group can read") << key << 0640 << u"0640"_s;
    QTest::newRow("anyone can read") << key << 0644 << u"0644"_s;
    QTest::newRow("group can write") << key << 0620 << u"0620"_s;
}

void TestSodiumSecretProtector::unsafeKeyFileIsRefused() {
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(QFileInfo(m_keyPath).path()));
    QFile file(m_keyPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(m_keyPath).constData(), static_cast<mode_t>(mode)), 0);

    SodiumSecretProtector protector(m_keyPath);
    QCOMPARE(protector.protect(kToken), std::nullopt);
    const QString error = protector.errorText();
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(protector.unprotect(QByteArray(60, 'x')), std::nullopt);
    for (const QByteArray& leak : {content.left(8), content.left(8).toHex(), content.left(8).toBase64()}) {
        if (!leak.isEmpty()) QVERIFY2(!error.contains(QString::fromLatin1(leak)), qPrintable(error));
    }
    // Refused, never replaced: a new key would lose everything sealed with the old one.
    QCOMPARE(fileBytes(m_keyPath), content);
    QCOMPARE(modeOf(m_keyPath), static_cast<unsigned>(mode));
}

void TestSodiumSecretProtector::defaultKeyFileInConfigFolder() {
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(
        SodiumSecretProtector().keyPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Corvanta/secret.key"_s);
}

CORVANTA_TEST_GUILESS_MAIN(TestSodiumSecretProtector)
#include "tst_sodium_secret_protector.moc"
