#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "core/app_store.h"

namespace corvanta {

// The store as a QML type: screens receive it as a property and read its fields and operations.
struct AppStoreForeign {
    Q_GADGET
    QML_FOREIGN(corvanta::AppStore)
    QML_NAMED_ELEMENT(AppStore)
    QML_UNCREATABLE("The application creates the one store")
};

}  // namespace corvanta
