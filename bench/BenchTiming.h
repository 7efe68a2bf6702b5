#pragma once
// Timing shared by the benchmarks that measure against a floor in the same run:
// one run's milliseconds, the median of many, and the one line each prints.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double millisecondsOf(const std::function<void()>& run) {
    const auto begin = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ratio <name>: <figure> ms, floor <floor> ms, ratio <r>
inline void printRatio(const char* name, double figure, double floor) {
    std::printf("ratio %s: %.2f ms, floor %.2f ms, ratio %.2f\n", name, figure, floor, figure / floor);
    std::fflush(stdout);
}

} // namespace bench
