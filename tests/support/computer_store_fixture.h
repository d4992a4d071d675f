#pragma once

#include <QTest>

#include "core/app_store.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"

namespace corvanta::test {

// A computer-role store on fake preferences and secrets, without services, ready to use.
struct ComputerStoreFixture {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    AppStore store{true, AppStore::Platform{prefs, secrets}};

    ComputerStoreFixture() {
        if (!QTest::qWaitFor([&] { return store.ready(); })) qFatal("store did not become ready");
    }
};

}  // namespace corvanta::test
