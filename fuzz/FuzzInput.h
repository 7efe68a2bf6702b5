#pragma once
// What every fuzz target shares: its entry (libFuzzer's, or the replay program's
// when built without libFuzzer) and a loud stop for a broken expectation, which
// the fuzzer records as a crash with its input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken expectation: %s\n", what);
    std::abort();
}

inline void expect(bool holds, const char* what) {
    if (!holds) broken(what);
}

// The screens the inputs of this process have reached (the game targets note them).
inline std::set<std::string>& reached() {
    static auto* names = new std::set<std::string>;
    return *names;
}

// What a target leaves for the end of the run (a game kept from input to input):
// the replay program runs it before it returns.
inline std::vector<std::function<void()>>& finishers() {
    static auto* list = new std::vector<std::function<void()>>;
    return *list;
}
inline void finish() {
    auto list = std::move(finishers());
    finishers().clear();
    for (auto& f : list)
        f();
}

} // namespace fuzz
