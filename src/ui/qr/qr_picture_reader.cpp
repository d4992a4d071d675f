#include "qr_picture_reader.h"

#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include "qr_decoder.h"

namespace corvanta {

QrPictureReader::QrPictureReader(QObject* parent) : QObject(parent) {
    connect(&m_reading, &QFutureWatcher<Outcome>::finished, this, [this] {
        const Outcome outcome = m_reading.result();
        emit busyChanged();
        emit finished(outcome.text, outcome.opened);
    });
}

QrPictureReader::~QrPictureReader() {
    m_reading.waitForFinished();
}

void QrPictureReader::read(const QUrl& file) {
    if (m_reading.isRunning()) return;
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    m_reading.setFuture(QtConcurrent::run([path] {
        QImageReader reader(path);
        reader.setAutoTransform(true);  // photos taken sideways
        const QImage picture = reader.read();
        return Outcome{decodeQrText(picture), !picture.isNull()};
    }));
    emit busyChanged();
}

}  // namespace corvanta
