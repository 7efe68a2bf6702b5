// A signed update that fails, through the launcher program as the player starts
// it, twice: an update server on 127.0.0.1 offers a probe module that crashes
// when it is shown or at its first frame, or loops, aborts or exits in its create
// function. The first start ends in the crash or refuses the probe at its test
// load; the second runs the module from before and refuses the same offer with a
// message, downloading nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rt/Files.h"
#include "rt/Xml.h"
#include "support/LoopbackServer.h"
#include "utils/UpdateManifest.h"
#include "utils/file/ModuleCache.h"

// Starts the real launcher twice as a child process for each bad module and judges it by its
// standard error, its exit status and the files it leaves. SetUp signs the offer with a fresh key
// pair, serves it on loopback and writes an install whose settings name that server and key.
// Program runs the child and gathers its log, while trace(), refused() and the hit counters tell
// which module ran and what was fetched. Both starts share one storage directory, so the second
// finds what the first recorded, and the first must have ended before it begins.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The launcher program running, its standard error read as it comes.
class Program {
  public:
    explicit Program(std::vector<std::string> args) {
        int fds[2];
        // O_CLOEXEC keeps both pipe ends out of the child; the copy that dup2 makes on descriptor
        // 2 does not carry the flag and stays open there.
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // The argument list must end in a null pointer. The others point into args, which lives
        // until the constructor returns.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        // posix_spawn takes argv[0] as a path without searching PATH. After a failure the pid is
        // not to be relied on, so it is reset and nothing is signalled or waited for.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's write end had to be closed first: while it stays open, read never reports
        // the end of the child's output.
        err_ = fds[0];
    }
    ~Program() { stop(); }
    // A copy would signal and reap the same process and close the same descriptor a second time.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads standard error until `done` holds for what came so far, or the program
    // ended (its standard error closed), or a minute passed; whether `done` held.
    bool readUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tried on the text gathered so far before anything is read, so a line
        // that came during an earlier call still counts.
        while (!done(output_)) {
            if (closed_ || std::chrono::steady_clock::now() > deadline) return false;
            pollfd wait{err_, POLLIN, 0};
            // Waiting at most a second at a time lets the deadline be checked even when the child
            // is silent. A timeout and an interrupted poll both just go round again.
            if (::poll(&wait, 1, 1000) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(err_, buffer, sizeof buffer);
            // End of file and a read error are both taken as the end of the output.
            if (n <= 0)
                closed_ = true;
            else
                output_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    bool logged(const std::string& part) {
        return readUntil([&](const std::string& out) { return out.find(part) != std::string::npos; });
    }
    // Reads to the program's end; its wait status.
    int waitForEnd() {
        // A condition that never holds makes this read on to the end, which also keeps the child
        // from blocking on a full pipe.
        readUntil([](const std::string&) { return false; });
        return reap();
    }
    // Ends the program as the player closing it would, if it still runs.
    void stop() {
        // The check matters because kill with pid -1 would signal every process the user may
        // reach. It also lets the destructor call stop() again after a test has done so.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        reap();
    }
    const std::string& output() const { return output_; }

  private:
    int reap() {
        if (pid_ > 0) {
            // A signal can interrupt waitpid before the child has ended, so only EINTR repeats the
            // call.
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        if (err_ >= 0) ::close(err_);
        err_ = -1;
        // The status is kept in the object, so a later call returns the same value without
        // waiting.
        return status_;
    }
    pid_t pid_ = -1;
    int err_ = -1;
    int status_ = 0;
    bool closed_ = false;
    std::string output_;
};

struct BadUpdate {
    const char* name;
    const char* probe;   // the module offered as 1.5
    bool crashes;        // the first start dies of it; else its test load refuses it
    bool cachedPrevious; // an update 1.4 runs before it, else the packed module
};

// Makes GoogleTest print the case's name instead of the raw bytes of the struct.
void PrintTo(const BadUpdate& c, std::ostream* os) {
    *os << c.name;
}

class BadUpdateThroughLauncher : public ::testing::TestWithParam<BadUpdate> {
  protected:
    void SetUp() override {
        // Returns 0 the first time and 1 when already initialised, as happens from the second case
        // on in one process; only a negative value is a failure.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
        std::string pattern = (fs::temp_directory_path() / "zantor-bad-update-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a
        // modifiable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        install = dir / "install";
        storage = dir / "storage";
        fs::create_directories(install);
        fs::create_directories(storage);
        // Read before the server thread starts, because both handlers use these bytes.
        probe = read(GetParam().probe);

        server.Get("/update/update.php", [this](const httplib::Request&, httplib::Response& res) {
            ++infoHits;
            // The reply is put together for each request because base() needs the port, which is
            // known only once the server listens.
            const UpdateManifest m = manifest(probe, "1.5");
            res.set_content("<update><version>1.5</version><downloadURL>" + base() +
                                "/probe.so</downloadURL><sha256>" + m.sha256 + "</sha256><signature>" +
                                m.signature + "</signature></update>",
                            "text/xml");
        });
        server.Get("/probe.so", [this](const httplib::Request&, httplib::Response& res) {
            ++moduleHits;
            res.set_content(std::string(probe.begin(), probe.end()), "application/octet-stream");
        });
        port = serveOnThread(server, thread);
        ASSERT_GT(port, 0);

        // The install as the player has it, its settings pointing at that server.
        fs::copy_file(ZANTOR_TEST_MODULE, install / "ZantorWeb.so");
        write(install / "config.xml", rt::writePackedConfig({"1.34", "/update/update.php?jcid=10"}));
        write(install / "channel.xml", "<channel><jcid>10</jcid><haslogin>0</haslogin><haspay>0</"
                                       "haspay><hascenter>0</hascenter></channel>");
        rt::XmlRecord settings("settings");
        // Written after the server is up, since the port is part of this address.
        settings.set("updateServer", base());
        settings.set("updatePublicKey", toHex(publicKey, sizeof publicKey));
        // A create function that loops never returns by itself, so the test load needs a limit.
        settings.set("updateTestLoadTime", "2000");
        settings.set("testModule.askForUpdate", "1");
        settings.set("testModule.trace", (dir / "trace.txt").string());
        write(install / "settings.xml", rt::writeXmlRecord(settings));
        if (GetParam().cachedPrevious) {
            previous = read(ZANTOR_TEST_MODULE_PREVIOUS);
            // The earlier update takes two matching files: the module under a name holding its
            // hash, and the config with the manifest of that same hash.
            write(storage / ("ZantorWeb-" + sha256Hex(previous) + ".so"), previous);
            write(storage / "config.xml", manifest(previous, "1.4").storedConfig());
        }
    }

    void TearDown() override {
        // The server is stopped before the join, which would otherwise wait for a thread still
        // serving. The thread is not joinable if SetUp failed before starting it.
        server.stop();
        if (thread.joinable()) thread.join();
        std::error_code ec;
        // With an error code given, a failed removal does not throw out of the teardown.
        fs::remove_all(dir, ec);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    UpdateManifest manifest(const rt::Bytes& bytes, const std::string& version) const {
        UpdateManifest m{version, sha256Hex(bytes), ""};
        // The hash and signature are genuine for the probe as well, so the launcher has to turn it
        // down for how it behaves, not for a bad signature.
        m.signature = m.signWith(toHex(secretKey, sizeof secretKey));
        return m;
    }
    static rt::Bytes read(const fs::path& file) { return rt::readFile(file).valueOr({}); }
    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static void write(const fs::path& file, const rt::Bytes& bytes) {
        write(file, std::string(bytes.begin(), bytes.end()));
    }

    Program start() {
        // Returned as a temporary, the object is built directly in the caller's variable, so
        // deleted copying is no obstacle and the destructor runs once.
        return Program({ZANTOR_BINARY_DIR "/launcher/zantor", "--install", install.string(), "--storage",
                        storage.string(), "--screenshot", (dir / "shot.png").string(), "--screenshot-delay",
                        "120000"});
    }
    std::vector<std::string> trace() const {
        std::vector<std::string> lines;
        std::istringstream in(rt::readTextFile(dir / "trace.txt").valueOr(""));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool refused() const {
        const std::string text = rt::readTextFile(storage / "refused.txt").valueOr("");
        return text.find(sha256Hex(probe)) != std::string::npos;
    }

    fs::path dir, install, storage;
    rt::Bytes probe, previous;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because the handlers count on the server's threads while the test reads.
    std::atomic<int> infoHits{0}, moduleHits{0};
};

TEST_P(BadUpdateThroughLauncher,
       TheFirstStartFailsOrRefusesItAndTheSecondRunsTheModuleBeforeAndRefusesTheOffer) {
    const BadUpdate& c = GetParam();
    const std::string before = c.cachedPrevious ? "previous started" : "test started";
    const fs::path probeFile = storage / ("ZantorWeb-" + sha256Hex(probe) + ".so");
    {
        // The inner scope ends this program before the second one starts on the same storage.
        Program first = start();
        if (c.crashes) {
            const int status = first.waitForEnd();
            // Death by a signal and an exit code other than 0 both count as the crash.
            EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the probe did not crash it";
            EXPECT_TRUE(fs::exists(probeFile)) << "committed before it crashed";
            EXPECT_TRUE(fs::exists(storage / "trial.xml")) << "on trial when it crashed";
        } else {
            ASSERT_TRUE(first.logged("the test load of update 1.5")) << first.output();
            EXPECT_FALSE(fs::exists(probeFile)) << "never stored";
            EXPECT_TRUE(refused());
            // The launcher outlives a probe refused at its test load, so it has to be ended here.
            first.stop();
        }
    }
    EXPECT_EQ(moduleHits.load(), 1);
    ASSERT_FALSE(trace().empty());
    // The module from before comes first in the trace even on the start that takes up the offer.
    EXPECT_EQ(trace().front(), before);

    Program second = start();
    ASSERT_TRUE(second.logged("is refused: it failed on this device before")) << second.output();
    if (c.crashes) {
        // Nothing more is read here, so the message about the trial must have come before the
        // refusal waited for above.
        EXPECT_NE(second.output().find("did not run through its trial"), std::string::npos);
    }
    second.stop();
    const auto lines = trace();
    EXPECT_EQ(lines.back(), before) << "the module from before runs again";
    // One line from each start, as both write to the same trace file.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), before), 2);
    EXPECT_EQ(infoHits.load(), 2);
    EXPECT_EQ(moduleHits.load(), 1) << "the refused offer is not downloaded again";
    EXPECT_TRUE(refused());
    EXPECT_FALSE(fs::exists(probeFile));
    EXPECT_FALSE(fs::exists(storage / "trial.xml"));
    const std::string config = rt::readTextFile(storage / "config.xml").valueOr("(none)");
    // The config must again name 1.4, or be absent when the packed module ran before. Signing 1.4
    // anew gives the same text because Ed25519 signatures are deterministic.
    EXPECT_EQ(config, c.cachedPrevious ? manifest(previous, "1.4").storedConfig() : "(none)");
}

INSTANTIATE_TEST_SUITE_P(Probes, BadUpdateThroughLauncher,
                         ::testing::Values(BadUpdate{"CrashWhenShown", ZANTOR_PROBE_SHOW, true, true},
                                           BadUpdate{"CrashAtTheFirstFrame", ZANTOR_PROBE_FRAME, true, false},
                                           BadUpdate{"LoopInCreate", ZANTOR_PROBE_LOOP, false, true},
                                           BadUpdate{"AbortInCreate", ZANTOR_PROBE_ABORT, false, false},
                                           BadUpdate{"ExitInCreate", ZANTOR_PROBE_EXIT, false, true}),
                         [](const ::testing::TestParamInfo<BadUpdate>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
