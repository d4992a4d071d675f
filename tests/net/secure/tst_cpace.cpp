// CPace for ristretto255 with SHA-512 against the CFRG draft's test vectors.
#include <QTest>

#include "net/secure/cpace.h"
#include "support/test_registry.h"

using namespace corvanta::net::secure;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

QByteArray byteRange(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) bytes.append(char(i));
    return bytes;
}

// The draft's inputs for the suite.
const QByteArray kPrs = QByteArrayLiteral("Password");
const QByteArray kCi = hex("0b415f696e69746961746f720b425f726573706f6e646572");
const QByteArray kSid = hex("7e4b4791d6a8ef019b936c79fb7f2c57");
const QByteArray kAdA = QByteArrayLiteral("ADa");
const QByteArray kAdB = QByteArrayLiteral("ADb");
const QByteArray kYa = hex("da3d23700a9e5699258aef94dc060dfda5ebb61f02a5ea77fad53f4ff0976d08");
const QByteArray kYb = hex("d2316b454718c35362d83d69df6320f38578ed5984651435e2949762d900b80d");
const QByteArray kShareA = hex("d6bac480f2c386c394efc7c47adb9925dcd2630b64f240c50f8d0eec482b9157");
const QByteArray kShareB = hex("3ea7e0b19560d7c0b0f5734f63b955286dfa8232b5ebe63324e2d9e7433f7258");
const QByteArray kK = hex("80b69a8a76457ab6a4d7f887a4bf6b55a2f80ac19c333f917a05fc9887c8b40f");

}  // namespace

class TestCpace : public QObject {
    Q_OBJECT

private slots:
    void encodesLengthsAndTranscripts_data() {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("prepend_len empty") << cpace::prependLen({}) << hex("00");
        QTest::newRow("prepend_len 1234") << cpace::prependLen("1234") << hex("0431323334");
        QTest::newRow("prepend_len 127 bytes")
            << cpace::prependLen(byteRange(127)) << hex("7f") + byteRange(127);
        // 128 needs a second LEB128 byte.
        QTest::newRow("prepend_len 128 bytes")
            << cpace::prependLen(byteRange(128)) << hex("8001") + byteRange(128);
        QTest::newRow("lv_cat") << cpace::lvCat({"1234", "5", "", "678"}) << hex("043132333401350003363738");
        QTest::newRow("transcript_ir 1") << cpace::transcriptIr("123", "PartyA", "234", "PartyB")
                                         << hex("03313233065061727479410332333406506172747942");
        QTest::newRow("transcript_ir 2") << cpace::transcriptIr("3456", "PartyA", "2345", "PartyB")
                                         << hex("043334353606506172747941043233343506506172747942");
    }
    void encodesLengthsAndTranscripts() {
        QFETCH(QByteArray, encoded);
        QFETCH(QByteArray, expected);
        QCOMPARE(encoded.toHex(), expected.toHex());
    }

    void derivesTheGenerator() {
        QCOMPARE(cpace::generatorString(cpace::dsi(), kPrs, kCi, kSid, cpace::kHashBlockBytes).toHex(),
                 QByteArray("11435061636552697374726574746f3235350850617373776f726464"
                            "00000000000000000000000000000000000000000000000000000000"
                            "00000000000000000000000000000000000000000000000000000000"
                            "00000000000000000000000000000000000000000000000000000000"
                            "00000000000000000000000000000000180b415f696e69746961746f"
                            "720b425f726573706f6e646572107e4b4791d6a8ef019b936c79fb7f"
                            "2c57"));
        QCOMPARE(cpace::calculateGenerator(kPrs, kCi, kSid).toHex(),
                 QByteArray("222b6b195fe84b1652badb6f6a3ae3d24341e7306967f0b8115b40d5698c7e56"));
    }

    void bothSidesReachTheDraftsIsk() {
        const QByteArray g = cpace::calculateGenerator(kPrs, kCi, kSid);
        QCOMPARE(cpace::scalarMult(kYa, g).value_or(QByteArray()).toHex(), kShareA.toHex());
        QCOMPARE(cpace::scalarMult(kYb, g).value_or(QByteArray()).toHex(), kShareB.toHex());
        QCOMPARE(cpace::scalarMultVfy(kYa, kShareB).value_or(QByteArray()).toHex(), kK.toHex());
        QCOMPARE(cpace::scalarMultVfy(kYb, kShareA).value_or(QByteArray()).toHex(), kK.toHex());
        QCOMPARE(cpace::isk(kSid, kK, kShareA, kAdA, kShareB, kAdB).toHex(),
                 QByteArray("b69effbf61b51d56401c0f65601abe428de8206feaaf0e32198896dcae7b35cd"
                            "2b38950a39dfd5d4a79164614c2984f7daa460b588c1e80c3fa2068af7900447"));
    }

    void scalarMultVfy_data() {
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<QByteArray>("expected");  // empty: the neutral element, so the protocol aborts
        QTest::newRow("valid") << hex("2c3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a51c")
                               << hex("7c13645fe790a468f62c39beb7388e541d8405d1ade69d1778c5fe3e7f6b600e");
        QTest::newRow("not an encoding")
            << hex("2b3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a51c") << QByteArray();
        QTest::newRow("neutral element") << QByteArray(32, '\0') << QByteArray();
        QTest::newRow("short") << hex("2c3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a5")
                               << QByteArray();
    }
    void scalarMultVfy() {
        QFETCH(QByteArray, point);
        QFETCH(QByteArray, expected);
        const QByteArray s = hex("7cd0e075fa7955ba52c02759a6c90dbbfc10e6d40aea8d283e407d88cf538a05");
        QCOMPARE(cpace::scalarMultVfy(s, point).value_or(QByteArray()).toHex(), expected.toHex());
    }

    // Scalars stay below 2^252, as the draft samples them; libsodium alone would only clear bit 255.
    void samplesScalarsBelowTheGroupSize() {
        const QByteArray scalar = cpace::sampleScalar(
            [](std::span<unsigned char> out) { std::fill(out.begin(), out.end(), 0xff); });
        QCOMPARE(scalar.toHex(), QByteArray(31, '\xff').toHex() + "0f");
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestCpace)
#include "tst_cpace.moc"
