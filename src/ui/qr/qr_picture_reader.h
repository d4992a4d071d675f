#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QUrl>

namespace corvanta {

// Reads the QR code in a picture file, on a worker so a large picture does not stall the screen.
class QrPictureReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit QrPictureReader(QObject* parent = nullptr);
    ~QrPictureReader() override;

    bool busy() const { return m_reading.isRunning(); }
    // Ignored while a picture is being read.
    Q_INVOKABLE void read(const QUrl& file);

signals:
    void busyChanged();
    // opened is false when the file is no picture that can be read; text is empty without a code.
    void finished(const QString& text, bool opened);

private:
    struct Outcome {
        QString text;
        bool opened = false;
    };
    QFutureWatcher<Outcome> m_reading;
};

}  // namespace corvanta
