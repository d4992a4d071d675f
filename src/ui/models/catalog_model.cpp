#include "catalog_model.h"

#include <algorithm>

#include "core/installed_apps.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

qint64 modifiedOf(const ActionDef& entry) {
    return entry.config.value("modified"_L1).toInteger(0);
}

bool isSystemApp(const ActionDef& entry) {
    return entry.config.value("isSystem"_L1).toBool(false);
}

std::function<QList<ActionDef>()>& systemApps() {
    static std::function<QList<ActionDef>()> source = getInstalledAppsSync;
    return source;
}

}  // namespace

CatalogModel::CatalogModel(QObject* parent) : KeyedListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &CatalogModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CatalogModel::countChanged);
    reload();
}

void CatalogModel::setTab(int tab) {
    if (m_tab == tab) return;
    m_tab = tab;
    emit tabChanged();
    refresh();
}

void CatalogModel::setQuery(const QString& query) {
    if (m_query == query) return;
    m_query = query;
    emit queryChanged();
    refresh();
}

void CatalogModel::setFilter(const QString& filter) {
    if (m_filter == filter) return;
    m_filter = filter;
    emit filterChanged();
    refresh();
}

void CatalogModel::setSort(const QString& sort) {
    if (m_sort == sort) return;
    m_sort = sort;
    emit sortChanged();
    refresh();
}

void CatalogModel::setSystemApps(std::function<QList<ActionDef>()> source) {
    systemApps() = std::move(source);
}

void CatalogModel::setStartMenuFolders(const QStringList& folders) {
    if (m_foldersGiven && m_folders == folders) return;
    m_folders = folders;
    m_foldersGiven = true;
    emit startMenuFoldersChanged();
    reload();
}

void CatalogModel::reload() {
    m_installed = m_foldersGiven ? scanStartMenuFolders(m_folders) : systemApps()();
    refresh();
}

void CatalogModel::refresh() {
    syncTo(entriesFor(m_installed, m_tab, m_query, m_filter, m_sort));
}

QList<ActionDef> CatalogModel::entriesFor(const QList<ActionDef>& installed, int tab, const QString& query,
                                          const QString& filter, const QString& sort) {
    QList<ActionDef> entries;
    if (tab == 0) {
        entries = installed;
    } else {
        for (const ActionDef& entry : catalogActions()) {
            if (entry.type == ActionType::openApp) continue;
            if ((entry.type == ActionType::obs) == (tab == 2)) entries.append(entry);
        }
    }
    if (tab == 0 && filter != u"all"_s) {
        const bool system = filter == u"system"_s;
        entries.removeIf([&](const ActionDef& entry) { return isSystemApp(entry) != system; });
    }
    const QString needle = query.trimmed().toLower();
    if (!needle.isEmpty())
        entries.removeIf([&](const ActionDef& entry) { return !entry.label.toLower().contains(needle); });
    if (tab == 0) {
        if (sort == u"newest"_s) {
            std::stable_sort(entries.begin(), entries.end(), [](const ActionDef& a, const ActionDef& b) {
                return modifiedOf(a) > modifiedOf(b);
            });
        } else if (sort == u"oldest"_s) {
            std::stable_sort(entries.begin(), entries.end(), [](const ActionDef& a, const ActionDef& b) {
                return modifiedOf(a) < modifiedOf(b);
            });
        } else {
            std::stable_sort(entries.begin(), entries.end(), [](const ActionDef& a, const ActionDef& b) {
                return a.label.toLower() < b.label.toLower();
            });
        }
    }
    return entries;
}

QHash<int, QByteArray> CatalogModel::roleNames() const {
    return {{LabelRole, "label"},       {DescriptionRole, "description"}, {IconRole, "icon"},
            {ColorRole, "color"},       {ActionTypeRole, "actionType"},   {AppPathRole, "appPath"},
            {IsSystemRole, "isSystem"}, {ModifiedRole, "modified"},       {EntryRole, "entry"}};
}

QVariant CatalogModel::value(const ActionDef& entry, int role) const {
    switch (role) {
        case LabelRole:
            return entry.label;
        case DescriptionRole:
            return entry.description;
        case IconRole:
            return entry.icon;
        case ColorRole:
            return entry.color;
        case ActionTypeRole:
            return actionTypeName(entry.type);
        case AppPathRole:
            return entry.type == ActionType::openApp ? entry.config.value("appPath"_L1).toString()
                                                     : QString();
        case IsSystemRole:
            return isSystemApp(entry);
        case ModifiedRole:
            return modifiedOf(entry);
        case EntryRole:
            return QVariantMap{{u"type"_s, actionTypeName(entry.type)},
                               {u"label"_s, entry.label},
                               {u"icon"_s, entry.icon},
                               {u"color"_s, entry.color},
                               {u"config"_s, entry.config.toVariantMap()}};
        default:
            return {};
    }
}

}  // namespace corvanta
