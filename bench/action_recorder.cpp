// Stands in for PipeWire's wpctl while the web page benchmark runs: the companion's volume tile runs
// "wpctl set-volume …" and then "wpctl get-volume …". The moment the set-volume process starts is the
// moment the tile's action runs; it is appended to the file named by CORVANTA_BENCH_ACTIONS as
// CLOCK_MONOTONIC nanoseconds, read before anything else so that the figure is the start itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    timespec started{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    if (argc > 1 && std::strcmp(argv[1], "set-volume") == 0) {
        if (const char* path = std::getenv("CORVANTA_BENCH_ACTIONS")) {
            if (FILE* file = std::fopen(path, "a")) {
                std::fprintf(file, "%lld\n",
                             static_cast<long long>(started.tv_sec) * 1000000000LL + started.tv_nsec);
                std::fclose(file);
            }
        }
    } else if (argc > 1 && std::strcmp(argv[1], "get-volume") == 0) {
        std::puts("Volume: 0.50");
    }
    return 0;
}
