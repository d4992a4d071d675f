// Writes the tile theme table that the web page is bundled with, from the app's own definitions.
//
//   corvanta-tile-table <output.json>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <cstdio>

#include "ui/paint/tile_theme_table.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvanta-tile-table <output.json>\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray json = QJsonDocument(corvanta::tileThemeTable()).toJson(QJsonDocument::Compact);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(json) != json.size()) {
        std::fprintf(stderr, "could not write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
