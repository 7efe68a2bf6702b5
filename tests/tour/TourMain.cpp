// The tour: a picture of each sight of the main road as a player meets it, driven
// through the local game server (ZANTOR_TOUR_SERVER, else the server in this
// process), written as numbered PNG files to ZANTOR_TOUR_DIR ("tour" by default).
// Each sight is reached from a fresh start in a process of its own, as the game
// starts fresh at every load.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "rt/Painter.h"
#include "support/Sights.h"

namespace {

class Tour : public ServedGame {};

std::string pictureName(int number, const std::string& sight) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", number);
    return prefix + sight + ".png";
}

// In the child: walk to the sight and draw it.
int shoot(ServedGame& game, const Sight& s, const std::filesystem::path& file) {
    reach(game, s);
    if (::testing::Test::HasFailure()) return 1;
    std::string error;
    if (!rt::Painter::renderPng(rt::Stage::instance(), file.string(), &error)) {
        std::fprintf(stderr, "tour: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

TEST_F(Tour, PicturesTheMainRoad) {
    const char* dirSet = std::getenv("ZANTOR_TOUR_DIR");
    const std::filesystem::path dir = dirSet && *dirSet ? dirSet : "tour";
    std::filesystem::create_directories(dir);
    // Pictures of an earlier tour would mix with this one's.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());
    int number = 0;
    for (const Sight& s : sights()) {
        if (!s.tour) continue;
        const auto file = dir / pictureName(++number, s.name);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "cannot start a process for " << s.name;
        if (child == 0) std::_Exit(shoot(*this, s, file));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the tour could not picture " << s.name;
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        if (std::filesystem::exists(file)) std::printf("tour: %s\n", file.string().c_str());
    }
}

} // namespace
