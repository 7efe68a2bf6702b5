// The launcher program itself, as the run script starts it without a display: it
// loads the packed module, shows the account login screen and writes it to a PNG.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rt/Files.h"
#include "rt/Xml.h"
#include "utils/UpdateManifest.h"

extern char** environ;

namespace {

// Runs a program to its end; its output goes to `output` when one is named.
int runProgram(std::vector<std::string> args, const std::filesystem::path& output = {}) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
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

// The update server's tool makes a key pair and signs an offer the launcher takes.
TEST(LauncherProgram, TheSigningToolSignsWhatTheLauncherVerifies) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zantor-signing-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string tool = ZANTOR_BINARY_DIR "/launcher/zantor_update_sign";
    const auto secret = dir / "update.key";
    ASSERT_EQ(runProgram({tool, "keygen", secret.string()}, dir / "public.txt"), 0);
    EXPECT_EQ(std::filesystem::status(secret).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string publicKey = rt::readTextFile(dir / "public.txt").valueOr("");
    while (!publicKey.empty() && publicKey.back() == '\n')
        publicKey.pop_back();
    ASSERT_TRUE(isUsablePublicKey(publicKey)) << publicKey;

    ASSERT_EQ(runProgram({tool, "sign", secret.string(), ZANTOR_TEST_MODULE, "1.35", "http://cdn.test/m.so"},
                         dir / "update.xml"),
              0);
    auto info = rt::parseXmlRecord(rt::readTextFile(dir / "update.xml").valueOr(""));
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->get("version"), "1.35");
    EXPECT_EQ(info->get("downloadURL"), "http://cdn.test/m.so");
    const UpdateManifest manifest = UpdateManifest::fromRecord(*info);
    EXPECT_TRUE(manifest.verify(publicKey));
    EXPECT_EQ(manifest.sha256, sha256Hex(rt::readFile(ZANTOR_TEST_MODULE).valueOr({})));

    // Versions the launcher would not read back as signed: blanks around it are
    // dropped by its reader, and some texts are no decimal version at all.
    for (const char* version : {"1e21", " 1.35", "1.35 ", "1.35\n", "\t1.35", "1. 35", ""}) {
        SCOPED_TRACE(version);
        EXPECT_NE(runProgram({tool, "sign", secret.string(), ZANTOR_TEST_MODULE, version, "http://x"},
                             dir / "bad.xml"),
                  0);
    }
    std::filesystem::remove_all(dir);
}
