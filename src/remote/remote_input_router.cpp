#include "remote_input_router.h"

#include "input_process.h"
#include "platform/desktop_input.h"
#include "trackpad_handler.h"

namespace corvanta::remote {

RemoteInputRouter::RemoteInputRouter(TrackpadHandler& trackpad, InputProcess& inputProcess,
                                     ToDesktop toDesktop)
    : m_trackpad(trackpad), m_inputProcess(inputProcess), m_toDesktop(std::move(toDesktop)) {}

void RemoteInputRouter::handleRemoteInput(const net::RemoteInput& input) {
    const QString& type = input.type;
    // A prefix test, so "remoteClickExt" never reaches the input process as a "remoteClick".
    if (type.startsWith(u"remoteMoveRelative") || type.startsWith(u"remoteClickExt") ||
        type.startsWith(u"remoteScrollExt") || type.startsWith(u"remoteShortcut")) {
        m_trackpad.handle(input);
        return;
    }
    if (m_desktopInput) {
        if (type == u"remoteClick") {
            m_desktopInput->click(input.button, input.x, input.y);
        } else if (type == u"remoteScroll") {
            m_desktopInput->scroll(input.dx, input.dy);
        } else if (type == u"remoteMove") {
            m_desktopInput->moveTo(input.x, input.y);
        } else if (type == u"remoteText" && !input.text.isEmpty()) {
            m_desktopInput->typeText(input.text);
        }
        return;
    }
    // The viewer's points are fractions of the display it shows.
    const QPointF at = m_toDesktop ? m_toDesktop({input.x, input.y}) : QPointF(input.x, input.y);
    // The input process's operations finish on their own; nobody waits for them here.
    if (type == u"remoteClick") {
        m_inputProcess.injectClick(input.button, at.x(), at.y());
    } else if (type == u"remoteScroll") {
        m_inputProcess.injectScroll(input.dx, input.dy);
    } else if (type == u"remoteMove") {
        m_inputProcess.injectMove(at.x(), at.y());
    } else if (type == u"remoteText" && !input.text.isEmpty()) {
        m_inputProcess.injectText(input.text);
    }
}

}  // namespace corvanta::remote
