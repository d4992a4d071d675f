#include "command_line.h"

#include <cstdio>
#include <cstring>

#include "core/version.h"

namespace corvanta {

namespace {

void printHelp(bool isMac) {
    if (isMac) {
        std::printf(
            "Usage: corvanta [--help] [--version] [--pair-in-terminal]\n"
            "\n"
            "The Corvanta companion: keeps the decks, pairs phones with a six-digit code, runs the\n"
            "tiles' actions, streams the screen and sits in the tray.\n"
            "\n"
            "  --pair-in-terminal  show the pairing code and its QR code in this terminal as well, for\n"
            "                      a computer whose screen nobody sees (Enter makes a new code)\n");
    } else {
        std::printf(
            "Usage: corvanta-phone [--help] [--version] [PAIRING-LINK]\n"
            "\n"
            "The Corvanta phone controller on a desktop. Given a pairing link\n"
            "(corvanta://pair?host=...&port=...&code=...), it pairs with that computer.\n");
    }
    std::printf(
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n");
}

}  // namespace

std::optional<int> answerInformationRequest(int argc, char** argv, bool isMac) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            std::printf("%s %s\n", isMac ? "corvanta" : "corvanta-phone", kAppVersion);
            return 0;
        }
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            printHelp(isMac);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace corvanta
