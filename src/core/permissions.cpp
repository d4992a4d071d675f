#include "permissions.h"

using namespace Qt::StringLiterals;

namespace corvanta {

Permissions Permissions::defaults() {
    Permissions permissions;
    // Every category that starts a program (an application, an address's handler, a command, a
    // shutdown) or reaches a service of the computer's own asks on first use.
    permissions.m_entries = {
        {u"openApp"_s, PermStatus::ask},      {u"openUrl"_s, PermStatus::ask},
        {u"shortcut"_s, PermStatus::allowed}, {u"shell"_s, PermStatus::ask},
        {u"snippet"_s, PermStatus::allowed},  {u"media"_s, PermStatus::allowed},
        {u"microphone"_s, PermStatus::ask},   {u"camera"_s, PermStatus::ask},
        {u"meeting"_s, PermStatus::ask},      {u"system"_s, PermStatus::ask},
        {u"localService"_s, PermStatus::ask},
    };
    return permissions;
}

PermStatus Permissions::status(const QString& category) const {
    for (const auto& [name, status] : m_entries) {
        if (name == category) return status;
    }
    return PermStatus::allowed;
}

void Permissions::set(const QString& category, PermStatus status) {
    for (auto& entry : m_entries) {
        if (entry.first == category) {
            entry.second = status;
            return;
        }
    }
    m_entries.append({category, status});
}

QCborMap Permissions::toJson() const {
    QCborMap map;
    for (const auto& [name, status] : m_entries) map.insert(name, permStatusName(status));
    return map;
}

}  // namespace corvanta
