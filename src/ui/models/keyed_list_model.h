#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

namespace corvanta {

// A list model whose rows follow a target list by key. Rows that left are removed, new ones
// inserted, rows that moved are moved, and a row whose content changed reports only the roles whose
// values differ. Views keep the delegates of rows that stayed, so a change to one record touches one
// row, and a notification that changed nothing emits nothing.
template <typename Row>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
        return value(m_rows.at(index.row()), role);
    }

protected:
    virtual QString keyOf(const Row& row) const = 0;
    virtual QVariant value(const Row& row, int role) const = 0;

    const QList<Row>& rows() const { return m_rows; }

    void syncTo(const QList<Row>& target) {
        removeRowsNotIn(target);
        for (int i = 0; i < target.size(); ++i) {
            const QString key = keyOf(target.at(i));
            if (i < m_rows.size() && keyOf(m_rows.at(i)) == key) {
                update(i, target.at(i));
                continue;
            }
            const int from = indexOfKey(key, i + 1);
            if (from >= 0) {
                beginMoveRows({}, from, from, {}, i);
                m_rows.move(from, i);
                endMoveRows();
                update(i, target.at(i));
            } else {
                beginInsertRows({}, i, i);
                m_rows.insert(i, target.at(i));
                endInsertRows();
            }
        }
        if (m_rows.size() > target.size()) {
            beginRemoveRows({}, static_cast<int>(target.size()), static_cast<int>(m_rows.size()) - 1);
            m_rows.resize(target.size());
            endRemoveRows();
        }
    }

private:
    // Keeps, per key, as many rows as the target holds (the first ones); removes the rest.
    void removeRowsNotIn(const QList<Row>& target) {
        QHash<QString, int> wanted;
        for (const Row& row : target) ++wanted[keyOf(row)];
        QList<int> doomed;
        for (int i = 0; i < m_rows.size(); ++i) {
            int& left = wanted[keyOf(m_rows.at(i))];
            if (left > 0)
                --left;
            else
                doomed.append(i);
        }
        for (auto it = doomed.crbegin(); it != doomed.crend(); ++it) {
            beginRemoveRows({}, *it, *it);
            m_rows.removeAt(*it);
            endRemoveRows();
        }
    }

    int indexOfKey(const QString& key, int from) const {
        for (int i = from; i < m_rows.size(); ++i) {
            if (keyOf(m_rows.at(i)) == key) return i;
        }
        return -1;
    }

    void update(int i, const Row& next) {
        if (m_rows.at(i) == next) return;
        QList<int> roles;
        const auto names = roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (value(m_rows.at(i), it.key()) != value(next, it.key())) roles.append(it.key());
        }
        m_rows[i] = next;
        if (!roles.isEmpty()) emit dataChanged(index(i), index(i), roles);
    }

    QList<Row> m_rows;
};

}  // namespace corvanta
