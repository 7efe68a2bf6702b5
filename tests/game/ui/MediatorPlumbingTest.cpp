// scripts/check-mediators keeps the clip and listener work in the mediator bases:
// the game passes it, and each of its rules finds its case in a sample and says
// what to use instead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// status keeps -1 when the script could not be started or did not end by a normal exit, so such a
// run cannot be mistaken for 0 or 1.
struct CheckRun {
    int status = -1;
    std::string out;
};

CheckRun check(const std::string& root) {
    // ZANTOR_SOURCE_DIR has to be a string literal, as it is joined to its neighbours at compile
    // time. Findings sent to stderr are folded into the same output.
    const std::string command =
        std::string("'" ZANTOR_SOURCE_DIR "/scripts/check-mediators' '") + root + "' 2>&1";
    CheckRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    // Reads to the end before pclose(), so a long report cannot leave the script blocked on a full
    // pipe.
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // pclose() gives a wait status, not the exit code: an exit with 1 arrives as 256 on Linux
    // until it is unpacked.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(MediatorPlumbing, EveryMediatorOfTheGameLeavesItsClipAndListenersToTheBases) {
    const CheckRun run = check(ZANTOR_SOURCE_DIR);
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST(MediatorPlumbing, EachRuleFindsItsCaseAndSaysWhatToUse) {
    const CheckRun run = check(ZANTOR_SOURCE_DIR "/tests/fixtures/check-mediators");
    EXPECT_EQ(run.status, 1) << run.out;
    // The line numbers and rule tags belong to the sample, so moving a line in it means changing
    // them here.
    const struct {
        const char* finding;
        const char* use;
    } cases[] = {
        {"HandMadeMediator.cpp:2: [derive]", "derive from FullScreenMediator (a screen) or PopUpMediator"},
        {"HandMadeMediator.cpp:5: [create]", "showClip(ClipOf) / buildClip(ClipOf)"},
        {"HandMadeMediator.cpp:10: [create]", "dropClip() to drop it"},
        {"HandMadeMediator.cpp:6: [attach]", "placeClip() or placeClip(holder)"},
        {"HandMadeMediator.cpp:7: [attach]", "showClip(ClipOf, holder)"},
        {"HandMadeMediator.cpp:8: [detach]", "dropClip(), or nothing"},
        {"HandMadeMediator.cpp:11: [detach]", "the removal takes the clip off"},
        {"HandMadeMediator.cpp:9: [clear]", "the removal and dropClip() drop every listener"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(run.out, ::testing::HasSubstr(c.finding));
        EXPECT_THAT(run.out, ::testing::HasSubstr(c.use));
    }
    // The bases and the stage may do this work.
    EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("ClipMediator.cpp")));
    EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("StageMediator.h")));
}

} // namespace
