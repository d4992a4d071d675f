#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include "remote/input_process.h"

// Lines written to an input process reach the stand-in through the real QProcess path; it records
// them (and each of its starts) in files of a temporary folder.
struct InputFixture {
    QTemporaryDir dir;
    QString linesPath = dir.filePath(QStringLiteral("lines.txt"));
    QString startsPath = dir.filePath(QStringLiteral("starts.txt"));

    corvanta::remote::ProcessCommand command(const QStringList& options = {}) const {
        return {QStringLiteral(INPUT_STAND_IN),
                QStringList{linesPath, QStringLiteral("--starts"), startsPath} + options};
    }

    static QStringList readLines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast();  // after the last line feed
        return lines;
    }
    QStringList lines() const { return readLines(linesPath); }
    qsizetype starts() const { return readLines(startsPath).size(); }
};

// Keeps the warnings logged while it lives, and passes them on to the test framework.
class WarningLog {
public:
    WarningLog() {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    qsizetype count(const QString& message) const { return s_messages.count(message); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg) s_messages.append(message);
        if (s_previous) s_previous(type, context, message);
    }

    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};
