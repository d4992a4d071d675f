#include <QSignalSpy>
#include <QTest>

#include "ui/paint/app_icon_loader.h"
#include "ui/paint/image_cache.h"
#include "store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::test;
using namespace Qt::StringLiterals;

namespace {

// A loader as QML would make it: properties first, then completion, which schedules the lookup.
std::unique_ptr<AppIconLoader> makeLoader(AppStore* store, const QString& path) {
    auto loader = std::make_unique<AppIconLoader>();
    loader->classBegin();
    loader->setStore(store);
    loader->setAppPath(path);
    loader->componentComplete();
    return loader;
}

}  // namespace

// The cache is process-wide and never emptied, so every case uses paths of its own.
class TestAppIconLoader : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<StoreFixture>();
        QTRY_VERIFY(m_fixture->ready());
    }
    void cleanup() { m_fixture.reset(); }

    void answersAreCachedUnderTheNormalisedPath_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("icon") << u"bytes"_s << true;
        QTest::newRow("no icon") << u"none"_s << false;
        QTest::newRow("lookup failed") << u"fail"_s << false;
    }
    void answersAreCachedUnderTheNormalisedPath() {
        QFETCH(QString, mode);
        QFETCH(bool, hasIcon);
        const QString key = u"C:/Apps/"_s + mode + u".exe"_s;
        m_fixture->scriptIcon(key, mode);

        auto first = makeLoader(m_fixture->store(), key + u'/');
        QVERIFY(first->loading());
        QTRY_VERIFY(!first->loading());
        QCOMPARE(first->hasIcon(), hasIcon);
        QCOMPARE(m_fixture->services()->requests, QStringList{key});  // one trailing "/" dropped
        QVERIFY(AppIconCache::shared().lookup(key).has_value());
        QCOMPARE(first->source().isEmpty(), !hasIcon);

        // Another view of the same application takes the remembered answer without asking again.
        auto second = makeLoader(m_fixture->store(), key);
        QTRY_VERIFY(!second->loading());
        QCOMPARE(second->hasIcon(), hasIcon);
        QCOMPARE(m_fixture->services()->requests.size(), 1);
    }

    void viewsWaitingTogetherEachAskAndTheLastAnswerStays() {
        const QString key = u"C:/Apps/together.exe"_s;
        m_fixture->scriptIcon(key, u"none"_s);
        m_fixture->holdIcons(true);
        auto first = makeLoader(m_fixture->store(), key);
        auto second = makeLoader(m_fixture->store(), key);
        QTRY_COMPARE(m_fixture->services()->requests.size(), 2);
        QVERIFY(first->loading() && second->loading());
        m_fixture->releaseIcons();
        QTRY_VERIFY(!first->loading() && !second->loading());
        const auto cached = AppIconCache::shared().lookup(key);
        QVERIFY(cached.has_value() && !cached->has_value());
    }

    void aViewGoneBeforeTheAnswerStillFillsTheCache() {
        const QString key = u"C:/Apps/gone.exe"_s;
        m_fixture->scriptIcon(key, u"bytes"_s);
        m_fixture->holdIcons(true);
        auto loader = makeLoader(m_fixture->store(), key);
        QTRY_COMPARE(m_fixture->services()->requests.size(), 1);
        loader.reset();
        m_fixture->releaseIcons();
        QTRY_VERIFY(AppIconCache::shared().lookup(key).has_value());
        QVERIFY(AppIconCache::shared().lookup(key)->has_value());
    }

    void aViewRemovedBeforeItsFirstFrameAsksNothing() {
        auto loader = makeLoader(m_fixture->store(), u"C:/Apps/never.exe"_s);
        loader.reset();
        QTest::qWait(20);
        QVERIFY(m_fixture->services()->requests.isEmpty());
    }

    void anotherApplicationIsLookedUpAfresh() {
        m_fixture->scriptIcon(u"C:/Apps/first.exe"_s, u"none"_s);
        m_fixture->scriptIcon(u"C:/Apps/second.exe"_s, u"bytes"_s);
        auto loader = makeLoader(m_fixture->store(), u"C:/Apps/first.exe"_s);
        QTRY_VERIFY(!loader->loading());
        QVERIFY(!loader->hasIcon());
        loader->setAppPath(u"C:/Apps/second.exe"_s);
        QVERIFY(loader->loading());
        QTRY_VERIFY(!loader->loading());
        QVERIFY(loader->hasIcon());
    }

    void withoutAStoreTheFallbackShowsAndNothingIsRemembered() {
        auto loader = makeLoader(nullptr, u"C:/Apps/preview.exe"_s);
        QTRY_VERIFY(!loader->loading());
        QVERIFY(!loader->hasIcon());
        QVERIFY(!AppIconCache::shared().lookup(u"C:/Apps/preview.exe"_s).has_value());
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
};

CORVANTA_TEST_MAIN(TestAppIconLoader)
#include "tst_app_icon_loader.moc"
