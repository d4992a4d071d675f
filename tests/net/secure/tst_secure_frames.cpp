// The reader of the secure link's binary messages: each kind at the edges of its lengths.
#include <QTest>

#include "net/secure/secure_frames.h"
#include "support/test_registry.h"

using namespace corvanta::net::secure;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(corvanta::net::secure::ReadFault)

namespace {

QByteArray message(MessageKind kind, qsizetype totalSize) {
    return QByteArray(1, char(kind)) + QByteArray(totalSize - 1, '\x2a');
}

}  // namespace

class TestSecureFrames : public QObject {
    Q_OBJECT

private slots:
    void boundsEveryKind_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ReadFault>("fault");  // none: read, and written back byte for byte
        const struct {
            const char* name;
            MessageKind kind;
            qsizetype min;
            qsizetype max;
        } kinds[] = {
            {"PairStart", MessageKind::pairStart, 81, 81},
            {"PairReply", MessageKind::pairReply, 81, 81 + 256},
            {"PairFinish", MessageKind::pairFinish, 17, 17 + 256},
            {"ResumeStart", MessageKind::resumeStart, 97, 97 + 256},
            {"ResumeReply", MessageKind::resumeReply, 49, 49 + 256},
            {"Data", MessageKind::data, 18, 18 + kMaxDataBodyBytes},
        };
        for (const auto& k : kinds) {
            QTest::addRow("%s shortest", k.name) << message(k.kind, k.min) << ReadFault::none;
            QTest::addRow("%s a byte short", k.name) << message(k.kind, k.min - 1) << ReadFault::wrongLength;
            QTest::addRow("%s longest", k.name) << message(k.kind, k.max) << ReadFault::none;
            QTest::addRow("%s a byte long", k.name) << message(k.kind, k.max + 1) << ReadFault::wrongLength;
        }
        QTest::newRow("ServerHello") << QByteArray(QByteArray::fromHex("0101") + QByteArray(16, '\x07'))
                                     << ReadFault::none;
        QTest::newRow("ServerHello short")
            << QByteArray(QByteArray::fromHex("0101") + QByteArray(15, '\x07')) << ReadFault::wrongLength;
        QTest::newRow("ServerHello long")
            << QByteArray(QByteArray::fromHex("0101") + QByteArray(17, '\x07')) << ReadFault::wrongLength;
        QTest::newRow("ServerHello without version") << QByteArray::fromHex("01") << ReadFault::wrongLength;
        QTest::newRow("HandshakeError without text") << QByteArray::fromHex("0702") << ReadFault::none;
        QTest::newRow("HandshakeError longest")
            << QByteArray(QByteArray::fromHex("0703") + QByteArray(512, 'a')) << ReadFault::none;
        QTest::newRow("HandshakeError too long")
            << QByteArray(QByteArray::fromHex("0703") + QByteArray(513, 'a')) << ReadFault::wrongLength;
        QTest::newRow("HandshakeError without code") << QByteArray::fromHex("07") << ReadFault::wrongLength;
        QTest::newRow("HandshakeError not UTF-8") << QByteArray::fromHex("070541c3") << ReadFault::badText;
        QTest::newRow("empty") << QByteArray() << ReadFault::empty;
        QTest::newRow("kind zero") << QByteArray::fromHex("00") << ReadFault::unknownKind;
        QTest::newRow("kind between") << QByteArray::fromHex("0801") << ReadFault::unknownKind;
        QTest::newRow("kind above data")
            << QByteArray(QByteArray::fromHex("11") + QByteArray(40, '\0')) << ReadFault::unknownKind;
    }
    void boundsEveryKind() {
        QFETCH(QByteArray, bytes);
        QFETCH(ReadFault, fault);
        const SecureReading reading = readSecureMessage(bytes);
        QCOMPARE(reading.fault, fault);
        QCOMPARE(reading.message.has_value(), fault == ReadFault::none);
        if (reading.message) QCOMPARE(writeSecureMessage(*reading.message), bytes);
    }

    void readsTheFieldsWhereTheyAre() {
        const QByteArray sidP(16, '\x01'), share(32, '\x02'), key(32, '\x03');
        const SecureReading start =
            readSecureMessage(QByteArray(QByteArray::fromHex("02") + sidP + share + key));
        QCOMPARE(std::get<PairStart>(start.message.value()), (PairStart{sidP, share, key}));
        const QByteArray tag(16, '\x04');
        const SecureReading reply =
            readSecureMessage(QByteArray(QByteArray::fromHex("03") + share + key + tag));
        QCOMPARE(std::get<PairReply>(reply.message.value()), (PairReply{share, key, tag}));
        const SecureReading error =
            readSecureMessage(QByteArray(QByteArray::fromHex("0704") + u"Plus de code ✓"_s.toUtf8()));
        QCOMPARE(std::get<HandshakeError>(error.message.value()),
                 (HandshakeError{HandshakeErrorCode::notPaired, u"Plus de code ✓"_s}));
    }

    // A computer of a later version still reads as one, so the phone can say what is wrong.
    void readsAnyOtherVersionOfServerHello() {
        const SecureReading reading =
            readSecureMessage(QByteArray(QByteArray::fromHex("0102") + QByteArray(40, '\x09')));
        QCOMPARE(std::get<ServerHello>(reading.message.value()), (ServerHello{2, {}}));
        QCOMPARE(readSecureMessage(QByteArray(QByteArray::fromHex("0102") + QByteArray(1023, '\x09'))).fault,
                 ReadFault::wrongLength);
    }

    // Codes this version does not know are kept for the phone to show with their text.
    void keepsUnknownErrorCodes() {
        const SecureReading reading = readSecureMessage(QByteArray(QByteArray::fromHex("07c8") + "later"));
        QCOMPARE(quint8(std::get<HandshakeError>(reading.message.value()).code), quint8(0xc8));
    }

    // A text over the limit is cut between characters, never inside one, so it still reads.
    void cutsLongTextsBetweenCharacters() {
        const QString text = QString(511, u'a') + u"é and more"_s;
        const QByteArray bytes =
            writeSecureMessage(HandshakeError{HandshakeErrorCode::tooManyAttempts, text});
        QCOMPARE(bytes.size(), 2 + 511);
        const SecureReading reading = readSecureMessage(bytes);
        QCOMPARE(std::get<HandshakeError>(reading.message.value()).text, QString(511, u'a'));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSecureFrames)
#include "tst_secure_frames.moc"
