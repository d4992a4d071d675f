#include "terminal_emulator.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

struct Terminal {
    QString program;
    QStringList runOption;  // what goes before the program it runs
};

// Each one's documented way of running a program with separate arguments.
const QList<Terminal>& knownTerminals() {
    static const QList<Terminal> all = {
        {u"x-terminal-emulator"_s, {u"-e"_s}},
        {u"gnome-terminal"_s, {u"--"_s}},
        {u"kgx"_s, {u"--"_s}},
        {u"konsole"_s, {u"-e"_s}},
        {u"xfce4-terminal"_s, {u"-x"_s}},
        {u"mate-terminal"_s, {u"-x"_s}},
        {u"tilix"_s, {u"-e"_s}},
        {u"alacritty"_s, {u"-e"_s}},
        {u"kitty"_s, {}},
        {u"foot"_s, {}},
        {u"wezterm"_s, {u"start"_s, u"--"_s}},
        {u"xterm"_s, {u"-e"_s}},
        {u"uxterm"_s, {u"-e"_s}},
        {u"urxvt"_s, {u"-e"_s}},
    };
    return all;
}

}  // namespace

std::optional<QStringList> terminalCommand(const QStringList& argv, const FindProgram& findProgram,
                                           const QString& preferred) {
    QList<Terminal> candidates;
    if (!preferred.trimmed().isEmpty()) {
        const QString name = QFileInfo(preferred.trimmed()).fileName();
        Terminal chosen{preferred.trimmed(), {u"-e"_s}};  // the common convention for one we do not know
        for (const Terminal& known : knownTerminals()) {
            if (known.program == name) chosen.runOption = known.runOption;
        }
        candidates.append(chosen);
    }
    candidates.append(knownTerminals());
    for (const Terminal& terminal : std::as_const(candidates)) {
        if (findProgram(terminal.program).isEmpty()) continue;
        QStringList command{terminal.program};
        if (!argv.isEmpty()) command << terminal.runOption << argv;
        return command;
    }
    return std::nullopt;
}

}  // namespace corvanta::exec
