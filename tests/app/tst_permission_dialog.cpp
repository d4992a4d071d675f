#include <QtQml/qqmlextensionplugin.h>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "permission_dialog_asker.h"
#include "support/test_registry.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

using Answer = PermissionAsker::Answer;

PermissionRequest shellRequest() {
    return {u"Volume up"_s, u"shell"_s, u"Shell command"_s, u"id; rm -rf <b>~</b>"_s};
}

}  // namespace

// The first-use question as the companion shows it: a modal dialog in the root window.
class TestPermissionDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    QQuickItem* button(QObject* dialog, const char* name) {
        auto* footer = dialog->property("footer").value<QQuickItem*>();
        return footer ? footer->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(QTest::qWaitFor([item] { return item->isVisible() && item->width() > 0; }));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase() {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(u"qrc:/"_s);
        m_engine->loadData("import QtQuick\nWindow { width: 640; height: 480; visible: true }");
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() { m_engine.reset(); }

    void answers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<Answer>("answer");

        QTest::newRow("allow button") << u"allow"_s << Answer::allow;
        QTest::newRow("refuse button") << u"refuse"_s << Answer::refuse;
        QTest::newRow("escape") << u"escape"_s << Answer::dismissed;
        QTest::newRow("closed") << u"close"_s << Answer::dismissed;
    }

    void answers() {
        QFETCH(QString, how);
        QFETCH(Answer, answer);

        PermissionDialogAsker asker([this] { return m_window; });
        QCoro::Task<Answer> question = asker.ask(shellRequest());
        QVERIFY(QTest::qWaitFor([&] { return asker.openDialogs().size() == 1; }));
        QObject* dialog = asker.openDialogs().first();
        QVERIFY(QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }));
        QCOMPARE(dialog->property("modal").toBool(), true);
        QCOMPARE(dialog->property("tileLabel").toString(), u"Volume up"_s);
        QCOMPARE(dialog->property("actionLabel").toString(), u"Shell command"_s);
        QCOMPARE(dialog->property("category").toString(), u"shell"_s);
        // What will run is shown beside the phone's label, as plain text.
        auto* detail = qobject_cast<QQuickItem*>(dialog->property("contentItem").value<QObject*>())
                           ->findChild<QQuickItem*>(u"detailText"_s);
        QVERIFY(detail);
        QVERIFY(detail->isVisible());
        QCOMPARE(detail->property("text").toString(), u"It will run: id; rm -rf <b>~</b>"_s);
        QCOMPARE(detail->property("textFormat").toInt(), int(Qt::PlainText));

        if (how == u"allow"_s) {
            click(button(dialog, "allowButton"));
        } else if (how == u"refuse"_s) {
            click(button(dialog, "refuseButton"));
        } else if (how == u"escape"_s) {
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            QMetaObject::invokeMethod(dialog, "close");
        }
        QCOMPARE(QCoro::waitFor(question), answer);
        QTRY_VERIFY(asker.openDialogs().isEmpty());
    }

    void questionsOfTwoCategoriesAtOnce() {
        PermissionDialogAsker asker([this] { return m_window; });
        QCoro::Task<Answer> shell = asker.ask(shellRequest());
        QCoro::Task<Answer> camera = asker.ask({u"Camera"_s, u"camera"_s, u"Camera"_s});
        QVERIFY(QTest::qWaitFor([&] { return asker.openDialogs().size() == 2; }));
        QMetaObject::invokeMethod(asker.openDialogs()[1], "accept");
        QCOMPARE(QCoro::waitFor(camera), Answer::allow);
        QTRY_COMPARE(asker.openDialogs().size(), 1);
        QObject* remaining = asker.openDialogs()[0];
        QCOMPARE(remaining->property("category").toString(), u"shell"_s);
        click(button(remaining, "refuseButton"));
        QCOMPARE(QCoro::waitFor(shell), Answer::refuse);
    }

    // A question nobody answers closes when its life ends; that decides nothing.
    void aQuestionEndsWithItsLife() {
        PermissionDialogAsker asker([this] { return m_window; }, std::chrono::milliseconds(200));
        QCoro::Task<Answer> question = asker.ask(shellRequest());
        QCOMPARE(QCoro::waitFor(question), Answer::unanswered);
        QTRY_VERIFY(asker.openDialogs().isEmpty());
    }

    void noWindowMeansNoAnswer() {
        PermissionDialogAsker asker([] { return nullptr; });
        QTest::ignoreMessage(QtWarningMsg, "Permission question without a window: shell");
        QCOMPARE(QCoro::waitFor(asker.ask(shellRequest())), Answer::dismissed);
    }
};

CORVANTA_TEST_MAIN(TestPermissionDialog)
#include "tst_permission_dialog.moc"
