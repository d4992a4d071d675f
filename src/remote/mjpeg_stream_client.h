#pragma once

#include <chrono>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include "mjpeg_body_reader.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace corvanta::remote {

// Reads a screen stream over HTTP and hands on its JPEG frames as they complete, undecoded. One
// request at a time; close() ends it at once and nothing is reported for it afterwards.
class MjpegStreamClient : public QObject {
    Q_OBJECT

public:
    struct Options {
        std::chrono::milliseconds connectTimeout{5000};  // until the response head has arrived
        MjpegBodyReader::Limits limits;
    };

    explicit MjpegStreamClient(QObject* parent = nullptr) : MjpegStreamClient(Options{}, parent) {}
    explicit MjpegStreamClient(Options options, QObject* parent = nullptr);
    ~MjpegStreamClient() override;

    // Sends a GET for the URL, closing any request still open.
    void open(const QUrl& url);
    void close();
    bool isOpen() const { return m_reply != nullptr; }

signals:
    // The response head arrived. Only 200 brings frames; the listener decides what else means.
    void responded(int status);
    void firstChunk(qsizetype bytes);
    void frameReceived(const QByteArray& frame);
    // No response came: refused, unreachable, timed out; the text ends with the address tried.
    void connectFailed(const QString& error);
    // The body broke off with an error after a response.
    void streamFailed(const QString& error);
    // The server closed the body.
    void ended();

private:
    void onHead();
    void onData();
    void onFinished();

    Options m_options;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_connectTimer;
    MjpegBodyReader m_reader;
    bool m_responded = false;
    bool m_timedOut = false;
    bool m_gotData = false;
};

}  // namespace corvanta::remote
