#include "linux_input_injector.h"

namespace corvanta::platform {

void LinuxInputInjector::mouseEvent(quint32, quint32, quint32, quint32, quintptr) {}

void LinuxInputInjector::keybdEvent(quint8, quint8, quint32, quintptr) {}

}  // namespace corvanta::platform
