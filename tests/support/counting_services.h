#pragma once

#include "core/role_services.h"

// Role services that only count the store's change routine calling into them (on the computer,
// each call is a deckSync broadcast).
class CountingServices : public corvanta::RoleServices {
public:
    explicit CountingServices(int& count) : m_count(count) {}
    QCoro::Task<> start() override { co_return; }
    void stateChanged() override { ++m_count; }
    QCoro::Task<> goOffline() override { co_return; }
    void dispose() override {}
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString&) override { co_return std::nullopt; }

private:
    int& m_count;
};
