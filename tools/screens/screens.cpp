// Renders every face of both programs from fixture states into PNG files, one picture per scene of
// scene_table.cpp: for developers and reviewers to look at, not a screen of the program. Each face
// is shown in the program's own window (the same root, theme and fonts) and reached through its
// shell, so the pictures show what users see.
//
//   corvanta-screens --output-dir screens/ [name ...]     (no names: every scene; --list names them)
//
// Effects (glows, shadows) need a GL backend; run it under a virtual display (see the README).
//
// To add a picture: add a row to allScenes() with a fixture from screen_fixtures.h (or one of your
// own) and a state that scenes/ComputerScenes.qml or scenes/PhoneScenes.qml knows how to reach.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>

#include "scene_table.h"
#include "scene_window.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta::screens;
using namespace Qt::StringLiterals;

namespace {

bool render(const Scene& scene, const QString& output) {
    SceneWindow shown(scene);
    if (!shown.show()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(scene.name), qPrintable(shown.error()));
        return false;
    }
    const QImage shot = shown.grab();
    if (shot.isNull() || !shot.save(output)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return false;
    }
    const auto api = shown.window()->rendererInterface()->graphicsApi();
    std::printf("%s: %dx%d%s\n", qPrintable(output), shot.width(), shot.height(),
                api == QSGRendererInterface::Software ? " (software: effects missing)" : "");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The options are read before the application exists, so --help and --list work without a
    // display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Renders the faces of both programs to PNG files."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addOption({u"output-dir"_s, u"Where to write the PNG files."_s, u"dir"_s, u"screens"_s});
    parser.addOption({u"list"_s, u"Lists the scenes and exits."_s});
    parser.addPositionalArgument(u"names"_s, u"The scenes to render (default: all)."_s);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        const QString program = QFileInfo(arguments.value(0, u"corvanta-screens"_s)).fileName();
        std::printf("%s", qPrintable(parser.helpText().replace(u"<executable_name>"_s, program)));
        return 0;
    }
    if (parser.isSet(u"list"_s)) {
        for (const Scene& scene : allScenes()) std::printf("%s\n", qPrintable(scene.name));
        return 0;
    }

    QApplication app(argc, argv);  // as the programs run, so controls get the same defaults
    const QStringList wanted = parser.positionalArguments();
    const QDir outputDir(parser.value(u"output-dir"_s));
    QDir().mkpath(outputDir.path());
    int failures = 0;
    int rendered = 0;
    for (const Scene& scene : allScenes()) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name)) continue;
        ++rendered;
        if (!render(scene, outputDir.filePath(scene.name + u".png"_s))) ++failures;
    }
    if (rendered == 0) std::fprintf(stderr, "no scene matches; --list names them\n");
    return failures == 0 && rendered > 0 ? 0 : 1;
}
