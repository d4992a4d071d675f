// Stands in for the input process in tests and benchmarks: reads commands one per line from its
// standard input, as the input script does, and appends each line to a file, flushed at once so a
// reader sees every line that arrived.
//
//   input_stand_in LINES_FILE [--starts FILE] [--exit-after N] [--close-input]
//
// --starts appends one line "started" to FILE on every start. --exit-after ends after N lines.
// --close-input closes the standard input at once, appends "input closed" to LINES_FILE and waits
// until it is killed (at most a minute), to show what writing to a closed input does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

void append(const char* path, const std::string& line) {
    std::ofstream file(path, std::ios::app | std::ios::binary);
    file << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LINES_FILE [--starts FILE] [--exit-after N] [--close-input]\n",
                     argv[0]);
        return 2;
    }
    const char* linesPath = argv[1];
    long exitAfter = 0;
    bool closeInput = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--starts") == 0 && i + 1 < argc) {
            append(argv[++i], "started");
        } else if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) {
            exitAfter = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--close-input") == 0) {
            closeInput = true;
        }
    }

    if (closeInput) {
        std::fclose(stdin);
        append(linesPath, "input closed");
        std::this_thread::sleep_for(std::chrono::minutes(1));
        return 0;
    }

    std::ofstream out(linesPath, std::ios::app | std::ios::binary);
    std::string line;
    long count = 0;
    // Like the script's loop: the end of the input or an empty line ends it.
    while (std::getline(std::cin, line) && !line.empty()) {
        out << line << '\n';
        out.flush();
        if (exitAfter > 0 && ++count >= exitAfter) break;
    }
    return 0;
}
