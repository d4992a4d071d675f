#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QObject>

namespace corvanta::test {

// Plays what an input method does to a text field: a composition shown but not yet committed,
// then the committed text (with, possibly, the next composition already started).
class InputMethodDriver : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE static void compose(QObject* field, const QString& preedit) {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(field, &event);
    }
    Q_INVOKABLE static void commit(QObject* field, const QString& text, const QString& nextPreedit = {}) {
        QInputMethodEvent event(nextPreedit, {});
        event.setCommitString(text);
        QCoreApplication::sendEvent(field, &event);
    }
};

}  // namespace corvanta::test
