#pragma once

#include <chrono>

#include <QCoro/QCoroTask>
#include <QString>

namespace corvanta::exec {

// What the user is asked the first time the phone runs an action of a category still in "ask".
struct PermissionRequest {
    QString tileLabel;    // the tile that wants to run, named by the phone
    QString category;     // the permission category, such as "shell"
    QString actionLabel;  // the catalog's name of the tile's action, such as "Shell command"
    QString detail;       // what will run: the command line, the program path, the address
};

// Puts the first-use question to the user on the computer and reports the answer.
class PermissionAsker {
public:
    // `unanswered`: the question's life ended with nobody at the computer; nothing is remembered.
    enum class Answer { allow, refuse, dismissed, unanswered };

    // How long a question stays open at most; the phone that asked waits that long for its run.
    static constexpr std::chrono::seconds kQuestionLife{120};

    virtual ~PermissionAsker() = default;
    // Completes when the user has answered or closed the question, or its life ended. Several
    // questions (of different categories) may be open at once.
    virtual QCoro::Task<Answer> ask(PermissionRequest request) = 0;
};

}  // namespace corvanta::exec
