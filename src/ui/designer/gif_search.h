#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include "core/app_store.h"

class QNetworkAccessManager;

namespace corvanta {

// The GIF picker's side of the GIF service: trending and search through its public API, with the
// API key and the base address of the settings (content rating "g", language "en").
class GifSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY keyChanged)
    Q_PROPERTY(Status status READ status NOTIFY resultsChanged)
    // {id, title, previewUrl, previewWidth, previewHeight, originalUrl}, in the service's order.
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY resultsChanged)

public:
    enum class Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    static constexpr int kPageSize = 24;

    explicit GifSearch(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool hasKey() const;
    Status status() const { return m_status; }
    QVariantList results() const { return m_results; }
    QString errorText() const { return m_errorText; }

    // Trending GIFs for an empty query, else the search results. A newer request wins.
    Q_INVOKABLE void search(const QString& query);
    // Stores the key in the settings; the empty text when it was taken, else why not.
    Q_INVOKABLE QString saveApiKey(const QString& key);
    // Forgets the stored key: GIF search then asks for one again.
    Q_INVOKABLE void removeApiKey();

    // A key the service issues: 32 letters and digits.
    static bool isWellFormedKey(const QString& key);

signals:
    void storeChanged();
    void keyChanged();
    void resultsChanged();

private:
    QCoro::Task<> fetch(QString query, quint64 generation);
    void refreshKey();
    void finish(Status status, QVariantList results, QString errorText);

    QPointer<AppStore> m_store;
    QNetworkAccessManager* m_network = nullptr;
    Status m_status = Status::Idle;
    QVariantList m_results;
    QString m_errorText;
    quint64 m_generation = 0;
    bool m_hadKey = false;
};

// The entries of a search or trending answer: those with a full-size address, preview falling back
// to the full size.
QVariantList gifResults(const QJsonObject& answer);

}  // namespace corvanta
