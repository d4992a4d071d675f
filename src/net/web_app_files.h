#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "http_answer.h"

namespace corvanta::net {

class HttpHead;

// The phone's web page: the built files of one folder, served under "/app/". Only names made of
// plain characters that lie in the folder are answered; every answer forbids inline script and any
// request beyond this computer, and is revalidated before use so a newer page is never shadowed.
class WebAppFiles {
public:
    static constexpr QByteArrayView kPrefix = "/app/";

    // `folder` holds index.html and the rest; `extraFiles` names files kept elsewhere (a system font)
    // by the name they are served under, relative to "/app/".
    explicit WebAppFiles(QString folder, QHash<QString, QString> extraFiles = {});

    // Whether the request line's target belongs to the page ("/app" or below "/app/").
    static bool isAppTarget(const QByteArray& target);

    // The answer to a request for an app target; its Host header, already checked, is the one
    // address the page's connection may reach.
    HttpAnswer answer(const HttpHead& head) const;

    const QString& folder() const { return m_folder; }

private:
    // The file a path below "/app/" names, or empty for a name that is not plain or lies outside.
    QString fileFor(const QByteArray& relative) const;

    QString m_folder;
    QHash<QString, QString> m_extraFiles;
};

}  // namespace corvanta::net
