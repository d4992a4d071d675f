#include "permissions.h"

using namespace Qt::StringLiterals;

namespace corvanta {

Permissions Permissions::defaults() {
    Permissions permissions;
    permissions.m_entries = {
        {u"openApp"_s, PermStatus::allowed},  {u"openUrl"_s, PermStatus::allowed},
        {u"shortcut"_s, PermStatus::allowed}, {u"shell"_s, PermStatus::ask},
        {u"snippet"_s, PermStatus::allowed},  {u"media"_s, PermStatus::allowed},
        {u"microphone"_s, PermStatus::ask},   {u"camera"_s, PermStatus::ask},
        {u"meeting"_s, PermStatus::allowed},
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
