#include "role_services.h"

#include "exec/run_handler.h"
#include "net/mac_host.h"
#include "net/msg.h"
#include "net/phone_link.h"
#include "platform_services.h"

namespace corvanta {

namespace {

// The companion's services: the host hands every run to the run handler, whose toggle changes go
// to every paired phone. The handler is declared first so it outlives the host that calls it.
class CompanionServices : public RoleServices {
public:
    CompanionServices(AppStore& store, PlatformServices& platform, exec::PermissionAsker& asker)
        : m_runs(store, *platform.processes, asker),
          m_host(store, net::MacHost::Platform{*platform.processes, *platform.network}, hooks()) {
        m_runs.setBroadcast([this](const QCborMap& message) {
            if (m_host.server()) m_host.server()->broadcast(net::Msg::encode(message));
        });
    }

    QCoro::Task<> start() override { return m_host.start(); }
    void stateChanged() override { m_host.stateChanged(); }
    QCoro::Task<> goOffline() override { return m_host.goOffline(); }
    void dispose() override { m_host.dispose(); }
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) override {
        return m_host.fetchAppIcon(appPath);
    }

private:
    static QCoro::Task<std::optional<net::MacServer::RunOutcome>> run(exec::RunHandler* runs,
                                                                      QJsonObject tile) {
        const std::optional<exec::RunOutcome> outcome = co_await runs->handleRun(tile);
        if (!outcome) co_return std::nullopt;
        co_return net::MacServer::RunOutcome{outcome->message, outcome->status, outcome->tileId};
    }

    net::MacHost::Hooks hooks() {
        net::MacHost::Hooks hooks;
        hooks.run = [this](const QJsonObject& tile) { return run(&m_runs, tile); };
        return hooks;
    }

    exec::RunHandler m_runs;
    net::MacHost m_host;
};

}  // namespace

AppStore::ServicesFactory makeRoleServices(bool isMac, PlatformServices& platform,
                                           exec::PermissionAsker& asker) {
    if (!platform.processes || !platform.network) return {};
    if (isMac) {
        return [&platform, &asker](AppStore& store) -> std::unique_ptr<RoleServices> {
            return std::make_unique<CompanionServices>(store, platform, asker);
        };
    }
    return [](AppStore& store) -> std::unique_ptr<RoleServices> {
        return std::make_unique<net::PhoneLink>(store);
    };
}

}  // namespace corvanta
