// Cold start of the launcher to its first painted frame against its floor, each
// a process of its own (see coldstart/ColdStartProbe.cpp), started in turn from a
// warm file cache; the medians are compared in one line:
//   ratio cold-start: <figure> ms, floor <floor> ms, ratio <r>
// The figure: the launcher running headless, with a fresh storage directory under
// the environment's temp directory, until the game's first screen is painted and
// written as a PNG. The floor: the same program, linked as the launcher is, that
// only loads the launcher's libraries (the runtime and what it links, its window
// and HTTP plug-ins with SDL2 and libcurl, and the game module), then ends. It sets
// up no fonts, builds no screen, paints and encodes nothing. A headless first frame
// loads neither plug-in, which is what brings it near this floor.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawning the probe until it has ended; negative on a failure.
double runProbe(const char* mode, const std::string& dir = {}) {
    const char* argv[] = {ZANTOR_COLD_START_PROBE, mode, dir.empty() ? nullptr : dir.c_str(), nullptr};
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A fresh directory under the environment's temp directory (TMPDIR), removed with it.
class TempDir {
  public:
    TempDir() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "zantor-cold-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void BM_ColdStart(benchmark::State& state) {
    constexpr int kWarmUps = 2, kRuns = 21;
    const TempDir temp;
    if (temp.path().empty()) {
        state.SkipWithError("no temp directory");
        return;
    }
    std::vector<double> starts, floors;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUps + kRuns; ++i) {
            const auto storage = temp.path() / ("run-" + std::to_string(i));
            std::error_code ec;
            std::filesystem::create_directory(storage, ec);
            const double start = ec ? -1 : runProbe("--first-frame", storage.string());
            const double floor = runProbe("--libraries");
            if (start < 0 || floor < 0) {
                state.SkipWithError(start < 0 ? "the launcher did not paint the game's first screen"
                                              : "the libraries did not load");
                return;
            }
            if (i < kWarmUps) continue;
            starts.push_back(start);
            floors.push_back(floor);
        }
        state.SetIterationTime(median(starts) / 1000);
    }
    const double s = median(starts), f = median(floors);
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = s / f;
    std::printf("ratio cold-start: %.2f ms, floor %.2f ms, ratio %.2f\n", s, f, s / f);
    std::fflush(stdout);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
