// Stands in for the capture process: writes length-prefixed frames to standard output, cut into chunks
// of odd sizes so that readers see boundaries inside the length and inside the picture.
//
//   capture_stand_in [--jpeg FILE] [--switch-after N --then-jpeg FILE] [--count N] [--interval MS]
//                    [--size BYTES] [--junk TEXT] [--stderr TEXT] [--exit CODE]
//
// Frame n is the JPEG start marker FF D8 and "frame <n>", padded to --size bytes, or the bytes of FILE;
// from frame --switch-after on, the bytes of the --then-jpeg FILE (a display that changed size).
// --junk writes TEXT to standard output before the first frame, as a stray line from a script would.
// After --count frames (default: without end) it writes the --stderr TEXT as a line to standard error
// and exits with --exit CODE, or without --exit waits until it is killed. It ends when its output is
// gone.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

bool writeChunked(const std::vector<unsigned char>& bytes, std::size_t& turn) {
    static constexpr std::size_t kChunks[] = {1, 3, 7, 2, 4099, 11, 65536, 5};
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t size = std::min(kChunks[turn++ % std::size(kChunks)], bytes.size() - offset);
        if (std::fwrite(bytes.data() + offset, 1, size, stdout) != size || std::fflush(stdout) != 0)
            return false;
        offset += size;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<unsigned char> jpeg;
    std::vector<unsigned char> laterJpeg;
    long switchAfter = -1;
    long count = -1;
    long intervalMs = 20;
    std::size_t size = 0;
    std::string junk;
    std::string errorLine;
    int exitCode = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--jpeg") {
            std::ifstream file(argv[i + 1], std::ios::binary);
            jpeg.assign(std::istreambuf_iterator<char>(file), {});
        } else if (flag == "--then-jpeg") {
            std::ifstream file(argv[i + 1], std::ios::binary);
            laterJpeg.assign(std::istreambuf_iterator<char>(file), {});
        } else if (flag == "--switch-after") {
            switchAfter = std::stol(argv[i + 1]);
        } else if (flag == "--count") {
            count = std::stol(argv[i + 1]);
        } else if (flag == "--interval") {
            intervalMs = std::stol(argv[i + 1]);
        } else if (flag == "--size") {
            size = std::stoul(argv[i + 1]);
        } else if (flag == "--junk") {
            junk = argv[i + 1];
        } else if (flag == "--stderr") {
            errorLine = argv[i + 1];
        } else if (flag == "--exit") {
            exitCode = std::stoi(argv[i + 1]);
        }
    }

    std::size_t turn = 0;
    if (!junk.empty() && !writeChunked(std::vector<unsigned char>(junk.begin(), junk.end()), turn)) return 0;
    for (long n = 0; count < 0 || n < count; ++n) {
        std::vector<unsigned char> payload = switchAfter >= 0 && n >= switchAfter ? laterJpeg : jpeg;
        if (payload.empty()) {
            const std::string text =
                "\xff\xd8"
                "frame " +
                std::to_string(n);
            payload.assign(text.begin(), text.end());
            for (std::size_t i = payload.size(); i < size; ++i)
                payload.push_back(static_cast<unsigned char>(i));
        }
        const auto length = static_cast<std::uint32_t>(payload.size());
        std::vector<unsigned char> frame = {
            static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
            static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
        frame.insert(frame.end(), payload.begin(), payload.end());
        if (!writeChunked(frame, turn)) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    if (!errorLine.empty()) std::fprintf(stderr, "%s\n", errorLine.c_str());
    if (exitCode >= 0) return exitCode;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
