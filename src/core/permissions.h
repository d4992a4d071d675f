#pragma once

#include <QCborMap>
#include <QList>
#include <QString>

#include <utility>

#include "action_type.h"

namespace corvanta {

// The permission state of each action category, in a stable order: the default categories first,
// then any others a stored document brought along.
class Permissions {
public:
    // Every category with its state on a fresh install.
    static Permissions defaults();

    // The state of a category; a category that has no entry counts as allowed.
    PermStatus status(const QString& category) const;
    void set(const QString& category, PermStatus status);

    const QList<std::pair<QString, PermStatus>>& entries() const { return m_entries; }
    QCborMap toJson() const;

    bool operator==(const Permissions&) const = default;

private:
    QList<std::pair<QString, PermStatus>> m_entries;
};

}  // namespace corvanta
