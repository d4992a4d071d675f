#include <array>
#include <limits>
#include <memory>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "platform/common/ini_prefs_store.h"
#include "write_faults.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::IniPrefsStore;

namespace {

const QString kDocKey = u"corvanta.v1"_s;

// A state document of about `size` characters with everything an INI writer can trip over.
QString bigDocument(qsizetype size) {
    QString text = u"{\"decks\":["_s;
    for (int i = 0; text.size() < size; ++i)
        text +=
            u"{\"id\":\"tile_%1\",\"label\":\"Caf\u00e9 \u4e2d\u6587 \U0001F600 \\\"q\\\" a=b; c,d\","
            u"\"script\":\"C:\\\\Tools\\\\run.ps1\\n\\t$x = 'y'\"},\n"_s.arg(i);
    return text + u"{}]}"_s;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

unsigned modeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// Empty when equal; else where the texts part, without dumping megabytes into the log.
QByteArray difference(const QString& actual, const QString& expected) {
    if (actual == expected) return {};
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return u"texts differ at %1 (sizes %2 and %3): got \"%4\", expected \"%5\""_s.arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(actual.mid(at, 40), expected.mid(at, 40))
        .toUtf8();
}

}  // namespace

class TestIniPrefsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void textRoundTrip_data();
    void textRoundTrip();
    void typedValues_data();
    void typedValues();
    void damagedLinesAreSkipped();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void writesLeaveOnlyThePrivateFile();
    void defaultFileInConfigFolder();

private:
    // A copy of the file under a name QSettings has not seen, so reading it parses the bytes on disk
    // instead of the copy QSettings keeps per process.
    QString freshCopy(const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_bigDocument;
    int m_copies = 0;
};

void TestIniPrefsStore::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    m_bigDocument = bigDocument(3'000'000);
}

void TestIniPrefsStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"prefs/corvanta.ini"_s);
}

QString TestIniPrefsStore::freshCopy(const QString& path) {
    const QString copy = m_dir->filePath(u"copy-%1.ini"_s.arg(++m_copies));
    if (!QFile::copy(path, copy)) qFatal("cannot copy %s", qPrintable(path));
    return copy;
}

void TestIniPrefsStore::textRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("lines") << u"first\nsecond\r\nthird\rfourth\n"_s;
    QTest::newRow("quotes") << u"He said \"hi\", then 'bye' \"\""_s;
    QTest::newRow("backslashes") << u"C:\\Users\\x41\\n \\\\ \\\" ends with \\"_s;
    QTest::newRow("ini syntax") << u"a=b; c, d [General] #hash ;semi %20 %U0041"_s;
    QTest::newRow("blanks") << u"  padded\t "_s;
    QTest::newRow("controls") << u"nul\0after \x01"
                                 u"f \x1b[0m \x7f"
                                 u"e"_s;
    QTest::newRow("non-Latin") << u"Zo\u00eb \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u4e2d\u6587 "
                                  u"\u0627\u0644\u0639\u0631\u0628\u064a\u0629 \U0001F600"_s;
    QTest::newRow("type markers") << u"@Variant(\0\0\0\x7f)"_s;
    QTest::newRow("doubled at") << u"@@ByteArray(x)"_s;
    QTest::newRow("looks like a boolean") << u"true"_s;
    QTest::newRow("looks like a number") << u"-42"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("3 MB document") << m_bigDocument;
}

void TestIniPrefsStore::textRoundTrip() {
    QFETCH(QString, value);
    IniPrefsStore store(m_path);
    QVERIFY(store.writeString(kDocKey, value));
    QVERIFY(store.writeString(u"other"_s, u"neighbour"_s));

    QVERIFY2(difference(store.readString(kDocKey).value_or(u"<none>"_s), value).isEmpty(),
             difference(store.readString(kDocKey).value_or(u"<none>"_s), value));
    const IniPrefsStore sameFile(m_path);
    QVERIFY2(difference(sameFile.readString(kDocKey).value_or(u"<none>"_s), value).isEmpty(), "new instance");
    const IniPrefsStore fromDisk(freshCopy(m_path));
    const QString parsed = fromDisk.readString(kDocKey).value_or(u"<none>"_s);
    QVERIFY2(difference(parsed, value).isEmpty(), difference(parsed, value));
    QCOMPARE(fromDisk.readString(u"other"_s), u"neighbour"_s);

    // The file stays in the dialect of Qt's own INI reader.
    const QSettings qtReader(freshCopy(m_path), QSettings::IniFormat);
    const QString qtParsed = qtReader.value(kDocKey).toString();
    QVERIFY2(difference(qtParsed, value).isEmpty(), difference(qtParsed, value));
}

void TestIniPrefsStore::typedValues_data() {
    QTest::addColumn<QVariant>("written");  // invalid: nothing is written
    QTest::addColumn<QVariant>("asString");
    QTest::addColumn<QVariant>("asBool");
    QTest::addColumn<QVariant>("asInt");
    const QVariant none;
    const auto number = [](qint64 n) { return QVariant::fromValue(n); };
    QTest::newRow("true") << QVariant(true) << none << QVariant(true) << none;
    QTest::newRow("false") << QVariant(false) << none << QVariant(false) << none;
    QTest::newRow("zero") << number(0) << none << none << number(0);
    QTest::newRow("one is not true") << number(1) << none << none << number(1);
    QTest::newRow("largest") << number(std::numeric_limits<qint64>::max()) << none << none
                             << number(std::numeric_limits<qint64>::max());
    QTest::newRow("smallest") << number(std::numeric_limits<qint64>::min()) << none << none
                              << number(std::numeric_limits<qint64>::min());
    QTest::newRow("text 42") << QVariant(u"42"_s) << QVariant(u"42"_s) << none << none;
    QTest::newRow("text true") << QVariant(u"true"_s) << QVariant(u"true"_s) << none << none;
    QTest::newRow("missing") << none << none << none << none;
}

void TestIniPrefsStore::typedValues() {
    QFETCH(QVariant, written);
    QFETCH(QVariant, asString);
    QFETCH(QVariant, asBool);
    QFETCH(QVariant, asInt);
    const QString key = u"tile_run_count"_s;

    IniPrefsStore store(m_path);
    QVERIFY(store.writeString(u"unrelated"_s, u"x"_s));
    switch (written.typeId()) {
        case QMetaType::Bool:
            QVERIFY(store.writeBool(key, written.toBool()));
            break;
        case QMetaType::LongLong:
            QVERIFY(store.writeInt(key, written.toLongLong()));
            break;
        case QMetaType::QString:
            QVERIFY(store.writeString(key, written.toString()));
            break;
        default:
            break;
    }

    const auto toVariant = [](const auto& optional) {
        return optional ? QVariant::fromValue(*optional) : QVariant();
    };
    const IniPrefsStore fromDisk(freshCopy(m_path));
    for (const IniPrefsStore* reader : std::array<const IniPrefsStore*, 2>{&store, &fromDisk}) {
        const char* which = reader == &store ? "same instance" : "parsed from disk";
        QVERIFY2(toVariant(reader->readString(key)) == asString, which);
        QVERIFY2(toVariant(reader->readBool(key)) == asBool, which);
        QVERIFY2(toVariant(reader->readInt(key)) == asInt, which);
    }
}

void TestIniPrefsStore::damagedLinesAreSkipped() {
    // A hand-edited file: one line makes no sense, the rest must still be read and survive the next write.
    QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "; edited by hand\r\n[General]\r\nthis line has no value\r\ncorvanta.v1=\"{\\\"decks\\\":[]}\"\r\n"
        "name=plain text, unquoted\r\nhas%20space=true\r\ntile_run_count=12\r\n");
    file.close();

    IniPrefsStore store(m_path);
    QVERIFY(store.writeBool(u"has_seen_showcase"_s, true));
    const IniPrefsStore fromDisk(freshCopy(m_path));
    QCOMPARE(fromDisk.readString(kDocKey), u"{\"decks\":[]}"_s);
    QCOMPARE(fromDisk.readString(u"name"_s), u"plain text, unquoted"_s);
    QCOMPARE(fromDisk.readBool(u"has space"_s), true);
    QCOMPARE(fromDisk.readInt(u"tile_run_count"_s), 12);
    QCOMPARE(fromDisk.readBool(u"has_seen_showcase"_s), true);
}

void TestIniPrefsStore::failedWriteKeepsOldFile_data() {
    QTest::addColumn<bool>("readOnlyFolder");  // else: the disk fills up in the middle of the write
    QTest::newRow("read-only folder") << true;
    QTest::newRow("short write") << false;
}

void TestIniPrefsStore::failedWriteKeepsOldFile() {
    QFETCH(bool, readOnlyFolder);
    const QString oldDocument = u"{\"decks\":[\"old\"]}"_s;
    IniPrefsStore store(m_path);
    QVERIFY(store.writeString(kDocKey, oldDocument));
    QVERIFY(store.writeBool(u"has_seen_showcase"_s, true));
    const QByteArray before = fileBytes(m_path);
    const QString folder = QFileInfo(m_path).path();
    {
        std::unique_ptr<corvanta::testing::ReadOnlyFolder> readOnly;
        std::unique_ptr<corvanta::testing::FileSizeLimit> sizeLimit;
        if (readOnlyFolder) {
            readOnly = std::make_unique<corvanta::testing::ReadOnlyFolder>(folder);
            if (!readOnly->holds()) QSKIP("this process can write into read-only folders");
        } else {
            sizeLimit = std::make_unique<corvanta::testing::FileSizeLimit>(256 * 1024);
        }
        QVERIFY(!store.writeString(kDocKey, bigDocument(1'000'000)));
        QCOMPARE(store.readString(kDocKey), oldDocument);
        QCOMPARE(IniPrefsStore(m_path).readString(kDocKey), oldDocument);
    }
    QCOMPARE(fileBytes(m_path), before);
    QCOMPARE(entriesOf(folder), QStringList{u"corvanta.ini"_s});

    // The refused value must not reach the disk with the next write either.
    QVERIFY(store.writeInt(u"tile_run_count"_s, 3));
    const IniPrefsStore fromDisk(freshCopy(m_path));
    QCOMPARE(fromDisk.readString(kDocKey), oldDocument);
    QCOMPARE(fromDisk.readBool(u"has_seen_showcase"_s), true);
    QCOMPARE(fromDisk.readInt(u"tile_run_count"_s), 3);
}

void TestIniPrefsStore::writesLeaveOnlyThePrivateFile() {
    const QString path = m_dir->filePath(u"new/Corvanta/corvanta.ini"_s);
    IniPrefsStore store(path);
    QVERIFY(store.writeString(kDocKey, u"{}"_s));
    QVERIFY(store.writeBool(u"has_seen_mac_showcase"_s, false));
    QVERIFY(store.writeInt(u"tile_run_count"_s, 7));
    QVERIFY(store.writeString(kDocKey, m_bigDocument));

    QCOMPARE(entriesOf(QFileInfo(path).path()), QStringList{u"corvanta.ini"_s});
    QCOMPARE(modeOf(path), 0600u);
    QCOMPARE(modeOf(QFileInfo(path).path()), 0700u);
    QCOMPARE(modeOf(m_dir->filePath(u"new"_s)), 0700u);
}

void TestIniPrefsStore::defaultFileInConfigFolder() {
    QCOMPARE(IniPrefsStore().filePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 u"/Corvanta/corvanta.ini"_s);
}

CORVANTA_TEST_GUILESS_MAIN(TestIniPrefsStore)
#include "tst_ini_prefs_store.moc"
