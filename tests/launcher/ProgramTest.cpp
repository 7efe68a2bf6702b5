// The launcher program itself, as the run script starts it without a display: it
// loads the packed module, shows the account login screen and writes it to a PNG.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

int runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(LauncherProgram, WritesAScreenshotOfTheFirstScreen) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zantor-program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "storage");
    const auto png = dir / "first.png";

    const int code =
        runProgram({ZANTOR_BINARY_DIR "/launcher/zantor", "--storage", (dir / "storage").string(),
                    "--screenshot", png.string(), "--screenshot-delay", "1500"});
    EXPECT_EQ(code, 0);

    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // An empty view compresses to a few hundred bytes; the login screen's boxes and
    // Chinese texts take far more.
    EXPECT_GT(bytes.size(), 8000u);
    std::filesystem::remove_all(dir);
}
