#include "user_runtime_folder.h"

#include <QDebug>
#include <QStandardPaths>

#include "platform/common/private_files.h"

using namespace Qt::StringLiterals;

namespace corvanta {

QString userRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (platform::isPrivateFolderOfThisUser(runtime)) return runtime;
        qWarning().noquote() << u"Not using XDG_RUNTIME_DIR: it is not a private folder of this user"_s;
    }
    const QString own =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Corvanta/run"_s;
    if (platform::makePrivateFolder(own) && platform::isPrivateFolderOfThisUser(own)) return own;
    qWarning().noquote() << u"No private folder for the running copy's lock: "_s + own;
    return {};
}

}  // namespace corvanta
