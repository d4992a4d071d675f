#include "gif_search.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace corvanta {

GifSearch::GifSearch(QObject* parent) : QObject(parent) {}

void GifSearch::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &GifSearch::refreshKey);
    emit storeChanged();
    refreshKey();
}

void GifSearch::refreshKey() {
    const bool has = hasKey();
    if (has == m_hadKey) return;
    m_hadKey = has;
    emit keyChanged();
}

bool GifSearch::hasKey() const {
    return m_store && !m_store->settings().giphyApiKey.isEmpty();
}

bool GifSearch::isWellFormedKey(const QString& key) {
    static const QRegularExpression pattern(u"^[A-Za-z0-9]{32}$"_s);
    return pattern.match(key).hasMatch();
}

QString GifSearch::saveApiKey(const QString& key) {
    const QString trimmed = key.trimmed();
    if (!isWellFormedKey(trimmed)) return u"A GIPHY API key is 32 letters and digits."_s;
    if (!m_store) return u"Settings are not available."_s;
    Settings settings = m_store->settings();
    settings.giphyApiKey = trimmed;
    m_store->replaceSettings(settings);
    m_store->changed();
    refreshKey();
    return {};
}

void GifSearch::removeApiKey() {
    if (!m_store || m_store->settings().giphyApiKey.isEmpty()) return;
    Settings settings = m_store->settings();
    settings.giphyApiKey.clear();
    m_store->replaceSettings(settings);
    m_store->changed();
    ++m_generation;  // an answer still on its way belongs to the old key
    finish(Status::Idle, {}, {});
    refreshKey();
}

void GifSearch::search(const QString& query) {
    const quint64 generation = ++m_generation;
    if (!hasKey()) {
        finish(Status::Idle, {}, {});
        return;
    }
    m_status = Status::Loading;
    m_errorText.clear();
    emit resultsChanged();
    fetch(query.trimmed(), generation);
}

void GifSearch::finish(Status status, QVariantList results, QString errorText) {
    m_status = status;
    m_results = std::move(results);
    m_errorText = std::move(errorText);
    emit resultsChanged();
}

QCoro::Task<> GifSearch::fetch(QString query, quint64 generation) {
    const Settings& settings = m_store->settings();
    QUrl url(settings.giphyBaseUrl);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https"_s && scheme != u"http"_s)) {
        finish(Status::Failed, {}, u"The GIF service address in the settings is not a web address."_s);
        co_return;
    }
    QString path = url.path();
    if (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + (query.isEmpty() ? u"/v1/gifs/trending"_s : u"/v1/gifs/search"_s));
    QUrlQuery params;
    params.addQueryItem(u"api_key"_s, settings.giphyApiKey);
    if (!query.isEmpty()) params.addQueryItem(u"q"_s, query);
    params.addQueryItem(u"limit"_s, QString::number(kPageSize));
    params.addQueryItem(u"rating"_s, u"g"_s);
    params.addQueryItem(u"lang"_s, u"en"_s);
    url.setQuery(params);

    if (!m_network) m_network = new QNetworkAccessManager(this);
    QPointer<GifSearch> self(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_network->get(request);
    co_await reply;
    reply->deleteLater();
    if (!self || generation != m_generation) co_return;

    // The request address carries the key, so the reply's own error text (which quotes it) is not shown.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 401 || status == 403) {
        finish(Status::Failed, {},
               u"GIPHY did not accept the API key (%1). Check the key and try again."_s.arg(status));
    } else if (status >= 400) {
        finish(Status::Failed, {}, u"GIPHY answered with an error (%1). Try again later."_s.arg(status));
    } else if (reply->error() != QNetworkReply::NoError) {
        finish(Status::Failed, {}, u"GIPHY could not be reached. Check the connection and try again."_s);
    } else {
        QJsonParseError error{};
        const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll(), &error);
        if (error.error != QJsonParseError::NoError || !answer.isObject()) {
            finish(Status::Failed, {}, u"GIPHY sent an answer that could not be read."_s);
        } else {
            finish(Status::Ready, gifResults(answer.object()), {});
        }
    }
}

QVariantList gifResults(const QJsonObject& answer) {
    QVariantList results;
    const QJsonArray data = answer.value("data"_L1).toArray();
    for (const QJsonValue& value : data) {
        const QJsonObject gif = value.toObject();
        const QJsonObject images = gif.value("images"_L1).toObject();
        const QJsonObject original = images.value("original"_L1).toObject();
        const QString originalUrl = original.value("url"_L1).toString();
        if (originalUrl.isEmpty()) continue;
        QJsonObject preview = original;
        for (const auto name : {"fixed_width_small"_L1, "fixed_width"_L1}) {
            const QJsonObject candidate = images.value(name).toObject();
            if (!candidate.value("url"_L1).toString().isEmpty()) {
                preview = candidate;
                break;
            }
        }
        results.append(QVariantMap{
            {u"id"_s, gif.value("id"_L1).toString()},
            {u"title"_s, gif.value("title"_L1).toString()},
            {u"previewUrl"_s, preview.value("url"_L1).toString()},
            // The service writes sizes as texts.
            {u"previewWidth"_s, preview.value("width"_L1).toString().toInt()},
            {u"previewHeight"_s, preview.value("height"_L1).toString().toInt()},
            {u"originalUrl"_s, originalUrl},
        });
    }
    return results;
}

}  // namespace corvanta
