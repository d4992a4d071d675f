// Headers precompiled once and used by every library and tool (see corvanta_precompile_headers): the
// standard library and the Qt headers most of our files include. Parsing these took most of each
// file's compile time. Qt's headers do not look at which modules a target links (the QT_*_LIB
// macros), so one precompiled copy serves targets that link different modules.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#if __has_include(<QCoro/QCoroTask>)
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#endif

// Every Qt module that some library links; the header is precompiled once for all of them, in a
// target that links them all.
#if __has_include(<QtNetwork/QTcpSocket>)
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QUdpSocket>
#endif

#if __has_include(<QtWebSockets/QWebSocket>)
#include <QtWebSockets/QWebSocket>
#endif

#if __has_include(<QtGui/QImage>)
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#endif

#if __has_include(<QtQml/QQmlEngine>)
#include <QtQml/QQmlEngine>
#include <QtQml/qqmlregistration.h>
#endif

#if __has_include(<QtQuick/QQuickItem>)
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#endif
