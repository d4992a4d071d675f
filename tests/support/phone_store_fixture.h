#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

#include "core/app_store.h"
#include "core/stored_document.h"
#include "net/phone_link.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"

// A phone-role store with its PhoneLink on fakes: discovery on a loopback port of the system's
// choice, wake-on-LAN aimed at loopback, short run and icon limits. It records the link state and
// the run state of tile "t1" after every notification, repeats folded.
struct PhoneStoreFixture {
    corvanta::platform::FakePrefsStore prefs;
    corvanta::platform::FakeSecretProtector secrets;
    corvanta::net::PhoneLink* link = nullptr;
    std::unique_ptr<corvanta::AppStore> store;
    QStringList states;
    QStringList tileStates;
    int notifications = 0;

    static corvanta::net::PhoneLink::Options quickOptions() {
        using namespace std::chrono_literals;
        corvanta::net::PhoneLink::Options options;
        options.limits.run = 400ms;
        options.limits.icon = 400ms;
        options.reconnect.queuedRunWait = 400ms;
        options.discovery = {QHostAddress(QHostAddress::LocalHost), 0};
        options.wakeTarget = {QHostAddress(QHostAddress::LocalHost), 9};
        options.osVersion = QStringLiteral("TestOS 1");
        return options;
    }

    // Creates the store and waits until it is ready.
    corvanta::AppStore& start(const corvanta::net::PhoneLink::Options& options = quickOptions()) {
        using namespace corvanta;
        store = std::make_unique<AppStore>(false, AppStore::Platform{prefs, secrets},
                                           [this, options](AppStore& s) {
                                               auto made = std::make_unique<net::PhoneLink>(s, options);
                                               link = made.get();
                                               return made;
                                           });
        QObject::connect(store.get(), &AppStore::stateChanged, store.get(), [this] {
            ++notifications;
            const QString state = store->connectionState();
            if (states.isEmpty() || states.last() != state) states << state;
            const QString tileState =
                store->session().tileStates.value(QStringLiteral("t1"), QStringLiteral("default"));
            if (tileStates.isEmpty() || tileStates.last() != tileState) tileStates << tileState;
        });
        if (!QTest::qWaitFor([&] { return store->ready(); })) qFatal("phone store did not become ready");
        return *store;
    }

    QJsonObject storedDocument() {
        store->flushPendingSave();
        const QString key = QString::fromLatin1(corvanta::kStateKey);
        return QJsonDocument::fromJson(prefs.readString(key).value_or(QString()).toUtf8()).object();
    }
};
