// The tour: a picture of each sight of the main road as a player meets it, driven
// through the local game server (ZANTOR_TOUR_SERVER, else the server in this
// process), written as numbered PNG files at twice the screen's size to
// ZANTOR_TOUR_DIR ("tour" by default).
// Each sight is reached from a fresh start in a process of its own (this program
// again, told which stop to picture), as the game starts fresh at every load.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "rt/Painter.h"
#include "support/Sights.h"

extern char** environ;

namespace {

std::filesystem::path tourDir() {
    const char* dir = std::getenv("ZANTOR_TOUR_DIR");
    return dir && *dir ? dir : "tour";
}

std::vector<const Sight*> stops() {
    std::vector<const Sight*> out;
    for (const Sight& s : sights())
        if (s.tour) out.push_back(&s);
    return out;
}

std::string pictureName(size_t number, const std::string& sight) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", number);
    return prefix + sight + ".png";
}

class TourStop : public LocalServerGame, public ::testing::WithParamInterface<size_t> {};

TEST_P(TourStop, IsPictured) {
    const Sight& s = *stops()[GetParam()];
    reach(*this, s);
    ASSERT_FALSE(HasFailure()) << "the tour could not reach " << s.name;
    const auto file = tourDir() / pictureName(GetParam() + 1, s.name);
    // Twice the size of the screen, so that its small print reads in the picture.
    const auto& stage = rt::Stage::instance();
    const rt::Image picture = rt::Painter::render(stage, static_cast<int>(stage.stageWidth() * 2),
                                                  static_cast<int>(stage.stageHeight() * 2), {.scale = 2});
    std::string error;
    ASSERT_TRUE(rt::Painter::writePng(picture, file.string(), &error)) << error;
    std::printf("tour: %s\n", file.string().c_str());
}

INSTANTIATE_TEST_SUITE_P(Tour, TourStop, ::testing::Range<size_t>(0, stops().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return stops()[info.param]->name;
                         });

// Starts this program for one stop; 0 when it cannot.
pid_t startStop(const char* self, size_t stop) {
    const std::string filter = "--gtest_filter=Tour/TourStop.IsPictured/" + stops()[stop]->name;
    std::vector<char*> args{const_cast<char*>(self), const_cast<char*>(filter.c_str()),
                            const_cast<char*>("--gtest_brief=1"), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, self, nullptr, nullptr, args.data(), environ) == 0 ? child : 0;
}

bool pictured(pid_t child) {
    int status = 0;
    return child != 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // A stop, when one is named: the tour's own process for it.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_", 8) == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    const auto dir = tourDir();
    std::filesystem::create_directories(dir);
    // Pictures of an earlier tour would mix with this one's.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // A few stops at a time: each is a game of its own on the virtual clock.
    constexpr size_t kAtOnce = 4;
    std::vector<pid_t> children(stops().size(), 0);
    int failed = 0;
    for (size_t stop = 0; stop < stops().size(); ++stop) {
        if (stop >= kAtOnce && !pictured(children[stop - kAtOnce])) {
            std::fprintf(stderr, "tour: no picture of %s\n", stops()[stop - kAtOnce]->name.c_str());
            ++failed;
        }
        children[stop] = startStop(self.c_str(), stop);
    }
    for (size_t stop = stops().size() > kAtOnce ? stops().size() - kAtOnce : 0; stop < stops().size(); ++stop)
        if (!pictured(children[stop])) {
            std::fprintf(stderr, "tour: no picture of %s\n", stops()[stop]->name.c_str());
            ++failed;
        }
    std::printf("tour: %zu pictures in %s\n", stops().size() - static_cast<size_t>(failed),
                dir.string().c_str());
    return failed == 0 ? 0 : 1;
}
