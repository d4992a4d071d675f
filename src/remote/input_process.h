#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "process_command.h"

class QProcess;

namespace corvanta::remote {

// PowerShell running the input script.
ProcessCommand defaultInputCommand();

// The long-lived input process for absolute pointer positions, clicks, wheel turns and text: one
// line per message on its standard input, so none of them costs a PowerShell start of its own. At
// most one runs. It starts with the first message, and again with the next message after it has
// exited. Lines reach it in the order the messages arrived, also those that arrive during a start.
class InputProcess : public QObject {
    Q_OBJECT

public:
    explicit InputProcess(ProcessCommand command = defaultInputCommand(), QObject* parent = nullptr);
    ~InputProcess() override;

    // Starts the process when none runs; a caller arriving while a start is under way waits for
    // that same start. True when the process runs afterwards. A failed start is logged.
    QCoro::Task<bool> ensureRunning();

    // Each makes sure the process runs and writes its one line; when the start fails the line is
    // dropped. `x` and `y` are fractions of the virtual desktop, the box around every display.
    QCoro::Task<> injectMove(double x, double y);
    QCoro::Task<> injectClick(int button, double x, double y);
    QCoro::Task<> injectScroll(double dx, double dy);
    QCoro::Task<> injectText(const QString& text);

    // Started and not exited.
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The outcome of each start.
    void startFinished(bool started);
    // The running process ended; the next message starts a new one.
    void exited();

private:
    QCoro::Task<> send(QByteArray line);
    void start();
    void onStarted(QProcess* process);
    void onError(QProcess* process, int error);
    void onFinished(QProcess* process);
    void write(const QByteArray& line);

    ProcessCommand m_command;
    QProcess* m_process = nullptr;  // the one being started or running
    bool m_running = false;
    bool m_stdinConnected = false;
    QList<QByteArray> m_waiting;  // lines of the messages that arrived during the start, in order
};

}  // namespace corvanta::remote
