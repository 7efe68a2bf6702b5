// Without libFuzzer, a fuzz target is a program that runs it once on every file it
// is given (a file, or every file in a directory, in name order): its seed corpus
// and its saved reproducers, as a test under the sanitizers. `--reach SCREEN` fails
// the run unless some input reached that screen (the game targets note them).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "FuzzInput.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputs(const fs::path& at) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(at, ec)) {
        for (const auto& e : fs::directory_iterator(at, ec))
            if (e.is_regular_file(ec)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(at, ec)) {
        files.push_back(at);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    size_t replayed = 0;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--reach" && i + 1 < argc) {
            wanted.emplace_back(argv[++i]);
            continue;
        }
        for (const auto& file : inputs(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            std::fprintf(stderr, "replay: %s\n", file.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    fuzz::finish();
    std::printf("replayed %zu inputs\n", replayed);
    bool reachedAll = true;
    for (const auto& screen : wanted)
        if (!fuzz::reached().count(screen)) {
            std::printf("no input reached %s\n", screen.c_str());
            reachedAll = false;
        }
    return replayed > 0 && reachedAll ? 0 : 1;
}
