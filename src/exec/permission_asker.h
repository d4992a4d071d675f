#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace corvanta::exec {

// What the user is asked the first time the phone runs an action of a category still in "ask".
struct PermissionRequest {
    QString tileLabel;    // the tile that wants to run
    QString category;     // the permission category, such as "shell"
    QString actionLabel;  // the catalog's name of the tile's action, such as "Shell command"
};

// Puts the first-use question to the user on the computer and reports the answer.
class PermissionAsker {
public:
    enum class Answer { allow, refuse, dismissed };

    virtual ~PermissionAsker() = default;
    // Completes when the user has answered or closed the question. Several questions (of different
    // categories) may be open at once.
    virtual QCoro::Task<Answer> ask(PermissionRequest request) = 0;
};

}  // namespace corvanta::exec
