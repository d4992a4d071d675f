#include "gif_service_fixture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include "inspector_fixture.h"

using namespace Qt::StringLiterals;

namespace corvanta::test {

namespace {

QByteArray previewPng(const QString& id) {
    static const QStringList colors = {u"#18D2C2"_s, u"#8B5CF6"_s, u"#F97316"_s, u"#EC4899"_s, u"#22C55E"_s};
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor(colors.at(qHash(id) % colors.size())));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

GifServiceFixture::GifServiceFixture(QObject* parent) : QObject(parent) {
    m_server.respond = [this](const testing::LocalHttpServer::Request& request) { return answer(request); };
}

testing::LocalHttpServer::Response GifServiceFixture::answer(
    const testing::LocalHttpServer::Request& request) {
    const QUrl url(QString::fromLatin1(request.target));
    m_requests.append(QString::fromLatin1(request.target));
    emit requestsChanged();
    const QString path = url.path();
    if (path.startsWith(u"/media/"_s)) {
        const QString name = path.mid(7);
        if (name.endsWith(u"_s.gif"_s)) return {200, previewPng(name)};
        if (name.startsWith(u"missing"_s)) return {404, "Not Found"};
        return {200, InspectorFixture::tinyGif()};
    }
    if (m_mode == u"serverError"_s)
        return {500, R"({"data":[],"meta":{"status":500,"msg":"Internal Server Error"}})"};
    if (m_mode == u"refused"_s) return {401, R"({"message":"Unauthorized"})"};

    QStringList ids;
    if (path == u"/v1/gifs/trending"_s) {
        ids = {u"trend1"_s, u"trend2"_s, u"trend3"_s, u"trend4"_s, u"trend5"_s, u"trend6"_s};
    } else if (path == u"/v1/gifs/search"_s) {
        const QString query = QUrlQuery(url).queryItemValue(u"q"_s, QUrl::FullyDecoded);
        if (query != u"nothing"_s) ids = {query + u"1"_s, query + u"2"_s, u"missing"_s};
    } else {
        return {404, R"({"message":"Not Found"})"};
    }
    QJsonArray data;
    for (const QString& id : ids) {
        const auto image = [&](const QString& file) {
            return QJsonObject{{u"url"_s, m_server.url(u"/media/"_s + file)},
                               {u"width"_s, u"100"_s},
                               {u"height"_s, u"100"_s}};
        };
        data.append(QJsonObject{
            {u"type"_s, u"gif"_s},
            {u"id"_s, id},
            {u"title"_s, QString(id + u" GIF"_s)},
            {u"images"_s, QJsonObject{{u"original"_s, image(id + u".gif"_s)},
                                      {u"fixed_width_small"_s, image(id + u"_s.gif"_s)}}},
        });
    }
    const QJsonObject body{
        {u"data"_s, data},
        {u"pagination"_s,
         QJsonObject{{u"total_count"_s, data.size()}, {u"count"_s, data.size()}, {u"offset"_s, 0}}},
        {u"meta"_s, QJsonObject{{u"status"_s, 200}, {u"msg"_s, u"OK"_s}, {u"response_id"_s, u"recorded"_s}}},
    };
    return {200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

}  // namespace corvanta::test
