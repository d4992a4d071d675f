// A window on the display DISPLAY names that takes the input focus and writes the text its keys make,
// read as a program reads them, to a file as it comes: where the browser test types from the page's
// keyboard. Says "focused <window>" on standard output once the window holds the focus, and on
// standard error when another window takes it. Ends with the program that started it.
// Usage: x11_text_sink <file>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

// The session first: its Qt headers must come before the X headers' macros.
#include "support/x11_session.h"

#include "support/x11_key_recorder.h"

int main(int argc, char** argv) {
    // The test may end without stopping this program: it goes with its parent.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 1;

    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: x11_text_sink <file>\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    X11Session session{X11Session::Joined{}};
    if (!session.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", session.problem().constData());
        return 1;
    }
    X11KeyRecorder recorder(session);
    if (!recorder.display || !recorder.focused) {
        std::fprintf(stderr, "the window did not get the input focus\n");
        return 1;
    }
    std::printf("focused %lu\n", recorder.window);
    std::fflush(stdout);

    qsizetype written = 0;
    Window focus = recorder.window;
    QTimer writer;
    writer.setInterval(20);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        if (recorder.text.size() > written) {
            out.write(recorder.text.mid(written).toUtf8());
            out.flush();
            written = recorder.text.size();
        }
        // Keys typed while another window holds the focus go there: said, so a failure explains itself.
        const Window now = session.inputFocus();
        if (now != focus) {
            std::fprintf(stderr, "the input focus went from window %lu to %lu\n", focus, now);
            focus = now;
        }
    });
    writer.start();
    return app.exec();
}
