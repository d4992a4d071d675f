#include "script_rules.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace script_rules {

namespace {

QStringList rundll32Problems(const QStringList& arguments) {
    // LockWorkStation takes no arguments and ignores the ones it is handed.
    static const QSet<QString> copes = {u"user32.dll,LockWorkStation"_s};
    if (copes.contains(arguments.value(0))) return {};
    return {u"rundll32 cannot pass arguments to "_s + arguments.value(0)};
}

QStringList cimMethodProblems(const QString& script) {
    QStringList problems;
    static const QRegularExpression onResult(uR"(\(\s*Get-CimInstance\b[^()]*\)\s*\.\s*(\w+)\s*\()"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto match = onResult.globalMatch(script); match.hasNext();)
        problems << u"method "_s + match.next().captured(1) + u" called on a CIM instance"_s;
    static const QRegularExpression assigned(uR"(\$(\w+)\s*=\s*Get-CimInstance\b)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto match = assigned.globalMatch(script); match.hasNext();) {
        const QString variable = match.next().captured(1);
        const QRegularExpression call(u"\\$"_s + variable + uR"(\s*\.\s*(\w+)\s*\()"_s,
                                      QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch method = call.match(script); method.hasMatch())
            problems << u"method "_s + method.captured(1) + u" called on a CIM instance in $"_s + variable;
    }
    return problems;
}

QStringList pasteProblems(const QString& script) {
    const qsizetype setText = script.indexOf(u"Clipboard]::SetText"_s, 0, Qt::CaseInsensitive);
    if (setText < 0 || !script.contains(u"SendWait"_s, Qt::CaseInsensitive)) return {};
    static const QRegularExpression stop(uR"(\$ErrorActionPreference\s*=\s*'Stop')"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = stop.match(script);
    if (match.hasMatch() && match.capturedStart() < setText) return {};
    return {u"pastes even when the clipboard refused the text"_s};
}

QStringList charSetProblems(const QString& script) {
    QStringList problems;
    static const QRegularExpression import(
        uR"(\[DllImport\(([^\]]*)\)\]\s*(?:(?:public|private|internal|static|extern)\s+)*[\w.]+\s+(\w+)\s*\(([^)]*)\))"_s);
    static const QRegularExpression text(uR"(\b(char|string|StringBuilder)\b)"_s);
    for (auto it = import.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString function = match.captured(2);
        const bool passesText = text.match(match.captured(3)).hasMatch() || function.endsWith(u'W');
        if (passesText && !match.captured(1).contains(u"CharSet.Unicode"_s))
            problems << function + u" is marshalled in the ANSI code page"_s;
    }
    return problems;
}

}  // namespace

QStringList problems(const QString& program, const QStringList& arguments) {
    if (program.compare(u"rundll32.exe"_s, Qt::CaseInsensitive) == 0) return rundll32Problems(arguments);
    if (program != u"powershell"_s) return {};
    const QString script = arguments.value(arguments.size() - 1);
    return cimMethodProblems(script) + pasteProblems(script) + charSetProblems(script);
}

}  // namespace script_rules
