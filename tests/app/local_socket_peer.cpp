// The other end of a local socket, as another user's program would hold it; the single-instance tests
// run it as another user.
//   local_socket_peer listen <path>       takes connections and prints "received <line>" for each line
//   local_socket_peer send <path> <line>  exits 0 once the line is written
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("listen")) {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        if (!server.listen(arguments[2])) {
            std::printf("cannot listen: %s\n", qPrintable(server.errorString()));
            return 1;
        }
        std::printf("listening\n");
        std::fflush(stdout);
        QObject::connect(&server, &QLocalServer::newConnection, [&server] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    while (socket->canReadLine()) {
                        std::printf("received %s", socket->readLine().constData());
                        std::fflush(stdout);
                    }
                });
            }
        });
        return QCoreApplication::exec();
    }
    if (arguments.size() == 4 && arguments[1] == QLatin1String("send")) {
        QLocalSocket socket;
        socket.connectToServer(arguments[2]);
        if (!socket.waitForConnected(5000)) return 1;
        socket.write(arguments[3].toUtf8() + '\n');
        return socket.waitForBytesWritten(5000) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: local_socket_peer listen <path> | send <path> <line>\n");
    return 2;
}
