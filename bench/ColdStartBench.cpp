// Cold start of the launcher: process start until the game's first screen is
// built, against a process that only loads the same libraries. The "ratio"
// counter of the first is its time over the second's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace {

double runProbe(const char* mode) {
    const char* argv[] = {ZANTOR_COLD_START_PROBE, mode, nullptr};
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double librariesOnly = 0;

void BM_ColdStartLibrariesOnly(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const double t = runProbe("--libraries");
        if (t < 0) {
            state.SkipWithError("the probe failed");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    librariesOnly = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ColdStartLibrariesOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColdStartToFirstScreen(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const double t = runProbe("--full");
        if (t < 0) {
            state.SkipWithError("the launcher did not reach the game's first screen");
            return;
        }
        state.SetIterationTime(t);
        total += t;
    }
    if (librariesOnly > 0)
        state.counters["ratio"] = total / static_cast<double>(state.iterations()) / librariesOnly;
}
BENCHMARK(BM_ColdStartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
