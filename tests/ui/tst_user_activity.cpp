#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "ui/shell/user_activity.h"
#include "support/test_registry.h"

using namespace corvanta;

// Decorations run while someone uses the window and hold still once nobody has for a while.
class TstUserActivity : public QObject {
    Q_OBJECT

private slots:
    void restsAfterSilenceAndWakesOnInput() {
        QWindow window;
        window.resize(200, 200);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        UserActivity activity;
        activity.setRestAfterMs(100);
        QVERIFY(activity.lively());  // an active window counts as just used
        QTRY_VERIFY(!activity.lively());

        QTest::mouseMove(&window, QPoint(20, 20));
        QVERIFY(activity.lively());
        QTRY_VERIFY(!activity.lively());

        QTest::keyClick(&window, Qt::Key_A);
        QVERIFY(activity.lively());
    }

    // Every kind of input a person gives counts; events that are not input keep the rest.
    void onlyInputWakes() {
        QWindow window;
        window.resize(200, 200);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        UserActivity activity;
        activity.setRestAfterMs(50);
        QTRY_VERIFY(!activity.lively());

        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&window, &update);
        QEvent expose(QEvent::Expose);
        QCoreApplication::sendEvent(&window, &expose);
        QVERIFY(!activity.lively());

        QTest::mouseClick(&window, Qt::LeftButton);
        QVERIFY(activity.lively());
        QTRY_VERIFY(!activity.lively());
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &wheel);
        QVERIFY(activity.lively());
    }
};

CORVANTA_TEST_MAIN(TstUserActivity)
#include "tst_user_activity.moc"
