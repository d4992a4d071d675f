// The entry point of a folder's test program: runs the registered test class its first argument
// names, with the remaining arguments going to QtTest.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "test_registry.h"

namespace {

std::map<std::string, corvanta::test::RunFunction>& registry() {
    static std::map<std::string, corvanta::test::RunFunction> tests;
    return tests;
}

std::string baseName(const char* path) {
    std::string name(path);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

int usage(const char* program) {
    std::fprintf(stderr, "Usage: %s <test> [QtTest options]\nTests:\n", program);
    for (const auto& [name, run] : registry()) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

}  // namespace

corvanta::test::Registration::Registration(const char* sourceFile, RunFunction run) {
    const auto [where, added] = registry().emplace(baseName(sourceFile), run);
    if (!added) {
        std::fprintf(stderr, "Two test classes register as %s\n", where->first.c_str());
        std::abort();
    }
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, run] : registry()) std::printf("%s\n", name.c_str());
        return 0;
    }
    const auto test = argc < 2 ? registry().end() : registry().find(argv[1]);
    if (test == registry().end()) return usage(argv[0]);
    // The test's name stands as the program's name, so the application name, and with it every
    // per-application path, stays what it was when each test was a program of its own.
    return test->second(argc - 1, argv + 1);
}
