#include "input_process.h"

#include <QCoroSignal>
#include <QDebug>
#include <QProcess>

#include <charconv>
#include <cmath>
#include <utility>

#include "exec/powershell.h"
#include "input_script.h"
#include "platform/startable_program.h"

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {

// The shortest text that reads back as the same double, with "." as the decimal separator; a whole
// number keeps ".0" so that it still reads as a double. Very small and very large values take the
// exponent form.
QByteArray decimal(double value) {
    char buffer[64];
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    QByteArray text(buffer, result.ptr - buffer);
    if (std::isfinite(value) && !text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

// `value` truncated toward zero, as a whole decimal number. Computed and written as a double, so that
// no amount is out of range here; an amount the script cannot read fails only its own line there.
QByteArray whole(double value) {
    // Adding 0 turns a negative zero into zero: "0", never "-0".
    const double truncated = std::trunc(value) + 0.0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, truncated, std::chars_format::fixed, 0);
    return QByteArray(buffer, result.ptr - buffer);
}

}  // namespace

ProcessCommand defaultInputCommand() {
    return {exec::powershell::program(), exec::powershell::arguments(inputScript())};
}

InputProcess::InputProcess(ProcessCommand command, QObject* parent)
    : QObject(parent), m_command(std::move(command)) {}

InputProcess::~InputProcess() {
    if (!m_process) return;
    // Nothing of the script's work is left to finish; don't leave the process behind.
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(1000);
}

QCoro::Task<bool> InputProcess::ensureRunning() {
    if (m_running) co_return true;
    if (!m_process) start();
    if (!m_process) co_return false;  // the start failed at once
    const bool started = co_await qCoro(this, &InputProcess::startFinished);
    co_return started;
}

QCoro::Task<> InputProcess::injectMove(double x, double y) {
    return send("move " + decimal(x) + ' ' + decimal(y) + '\n');
}

QCoro::Task<> InputProcess::injectClick(int button, double x, double y) {
    return send("click " + decimal(x) + ' ' + decimal(y) + ' ' + QByteArray::number(button) + '\n');
}

QCoro::Task<> InputProcess::injectScroll(double dx, double dy) {
    // Three wheel notches per unit, against the direction of the phone's movement.
    return send("scroll " + whole(dx * -3) + ' ' + whole(dy * -3) + '\n');
}

QCoro::Task<> InputProcess::injectText(const QString& text) {
    // Base64 keeps the line one line and free of the script's separators whatever the text holds.
    return send("text " + text.toUtf8().toBase64() + '\n');
}

QCoro::Task<> InputProcess::send(QByteArray line) {
    if (m_running) {
        write(line);
        co_return;
    }
    // Written in arrival order by the start itself, before anything else can be written, and
    // dropped when the start fails.
    m_waiting.append(std::move(line));
    co_await ensureRunning();
}

void InputProcess::start() {
    // Every message tries again; a program known to be missing is not handed to QProcess (see
    // unstartableReason).
    if (const std::optional<QString> reason = platform::unstartableReason(m_command.program)) {
        qWarning().noquote() << u"Failed to start Windows input process: "_s + *reason;
        m_waiting.clear();
        return;
    }
    auto* process = new QProcess(this);
    m_process = process;
    m_running = false;
    m_stdinConnected = true;
    process->setProgram(m_command.program);
    process->setArguments(m_command.arguments);
    // The script prints nothing when all goes well. Its error output joins ours, where a failure
    // can be seen; its standard output is discarded so that no pipe fills up unread.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::started, this, [this, process] { onStarted(process); });
    connect(process, &QProcess::errorOccurred, this,
            [this, process](QProcess::ProcessError error) { onError(process, error); });
    connect(process, &QProcess::finished, this, [this, process] { onFinished(process); });
    process->start();
}

void InputProcess::onStarted(QProcess* process) {
    if (process != m_process) return;
    m_running = true;
    const QList<QByteArray> waiting = std::exchange(m_waiting, {});
    for (const QByteArray& line : waiting) write(line);
    emit startFinished(true);
}

void InputProcess::onError(QProcess* process, int error) {
    if (process != m_process) return;
    if (error == QProcess::FailedToStart && !m_running) {
        qWarning().noquote() << u"Failed to start Windows input process: "_s + process->errorString();
        m_waiting.clear();
        m_process = nullptr;
        process->deleteLater();
        emit startFinished(false);
    } else if (error == QProcess::WriteError) {
        // The process no longer reads its input; what follows cannot reach it either.
        m_stdinConnected = false;
        qWarning().noquote() << u"Failed to write to Windows input process: stdio is not connected"_s;
    }
}

void InputProcess::onFinished(QProcess* process) {
    process->deleteLater();
    if (process != m_process) return;
    m_process = nullptr;
    m_running = false;
    emit exited();
}

void InputProcess::write(const QByteArray& line) {
    if (!m_process || !m_running || !m_stdinConnected || m_process->write(line) != line.size())
        qWarning().noquote() << u"Failed to write to Windows input process: stdio is not connected"_s;
}

}  // namespace corvanta::remote
