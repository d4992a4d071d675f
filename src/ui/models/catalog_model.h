#pragma once

#include <functional>

#include <QtQml/qqmlregistration.h>
#include <QStringList>

#include "core/action_catalog.h"
#include "keyed_list_model.h"

namespace corvanta {

// What the designer's action catalog lists: the installed applications ("Apps", tab 0), the built-in
// controls ("Controls", tab 1) or the OBS actions ("OBS", tab 2), narrowed by a search text and, on
// the Apps tab, filtered and sorted. Rows are keyed by label, so a cell keeps its delegate while the
// search narrows or widens around it.
class CatalogModel : public KeyedListModel<ActionDef> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    // What the user typed; the model matches its trimmed, lower-cased form.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "all", "installed" or "system"; applies to the Apps tab.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // "alpha", "newest" or "oldest"; applies to the Apps tab.
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY sortChanged)
    // Start-menu folders to scan for applications instead of the system's own list (set by tests and
    // the screen fixtures); empty until set.
    Q_PROPERTY(QStringList startMenuFolders READ startMenuFolders WRITE setStartMenuFolders NOTIFY
                   startMenuFoldersChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        DescriptionRole,
        IconRole,
        ColorRole,
        ActionTypeRole,
        AppPathRole,  // an application's shortcut, else ""
        IsSystemRole,
        ModifiedRole,
        // The whole entry as a drag payload: type, label, icon, color, config.
        EntryRole,
    };
    Q_ENUM(Role)

    explicit CatalogModel(QObject* parent = nullptr);

    int tab() const { return m_tab; }
    void setTab(int tab);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    QString sort() const { return m_sort; }
    void setSort(const QString& sort);
    QStringList startMenuFolders() const { return m_folders; }
    void setStartMenuFolders(const QStringList& folders);
    int count() const { return rowCount(); }

    // Reads the installed applications again (installed or removed since).
    Q_INVOKABLE void reload();

    // Where the system's own list of applications comes from (the program sets its platform's);
    // scanning the Start menu until then.
    static void setSystemApps(std::function<QList<ActionDef>()> source);

    QHash<int, QByteArray> roleNames() const override;

    // The entries a tab lists for the given narrowing, in the order shown.
    static QList<ActionDef> entriesFor(const QList<ActionDef>& installed, int tab, const QString& query,
                                       const QString& filter, const QString& sort);

signals:
    void tabChanged();
    void queryChanged();
    void filterChanged();
    void sortChanged();
    void startMenuFoldersChanged();
    void countChanged();

protected:
    QString keyOf(const ActionDef& entry) const override { return entry.label; }
    QVariant value(const ActionDef& entry, int role) const override;

private:
    void refresh();

    int m_tab = 0;
    QString m_query;
    QString m_filter = QStringLiteral("all");
    QString m_sort = QStringLiteral("alpha");
    QStringList m_folders;
    bool m_foldersGiven = false;
    QList<ActionDef> m_installed;
};

}  // namespace corvanta
