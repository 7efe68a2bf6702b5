/*
 * Tries a module by running this same executable a second time. refusal() spawns the child with
 * its orders in the environment and a pipe on a fixed descriptor. In the child, the initialiser of
 * kChildChecked calls runIfAsked() before main, and runChild() takes over and does not return. The
 * parent reads the pipe until it closes or the time is up, kills and reaps the child, and turns
 * the text or the exit status into a reason.
 */
#include "utils/ModuleTestLoad.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rt/Files.h"
#include "rt/Settings.h"
#include "rt/Xml.h"
#include "utils/UpdateManifest.h"

extern char** environ;

namespace {

// What the child is told, in its environment.
constexpr const char* kFileVar = "ZANTOR_TEST_LOAD";
// These names share the prefix "ZANTOR_TEST_LOAD", by which childEnvironment() drops inherited
// ones; a new variable has to keep it.
constexpr const char* kShaVar = "ZANTOR_TEST_LOAD_SHA256";
constexpr const char* kAssetsVar = "ZANTOR_TEST_LOAD_ASSETS";
constexpr const char* kNameVar = "ZANTOR_TEST_LOAD_NAME";
constexpr const char* kSettingsVar = "ZANTOR_TEST_LOAD_SETTINGS";
// The child reports on this descriptor: "ok", or "error:" and the reason.
constexpr int kReportFd = 3;
constexpr std::string_view kOk = "ok";
constexpr std::string_view kError = "error:";

// A write may take only part of the text, so the rest is sent in further rounds. On a lasting
// error it gives up, and the parent then judges by what did arrive.
void report(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(kReportFd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// The child takes over before main and so never reads the command line; the parent's current
// settings reach it as this record.
std::string settingsRecord() {
    rt::XmlRecord record("settings");
    for (const auto& [key, value] : rt::Settings::all())
        record.set(key, value);
    return rt::writeXmlRecord(record);
}

// Each path ends with exit code 0, a refusal included, because the verdict travels through the
// pipe and not through the exit code.
[[noreturn]] void runChild(const char* file) {
    if (const char* settings = std::getenv(kSettingsVar))
        if (auto record = rt::parseXmlRecord(settings))
            for (const auto& [key, value] : record->fields())
                rt::Settings::set(key, value);
    auto bytes = rt::readFile(file);
    if (!bytes) {
        report(std::string(kError) + bytes.error());
        ::_exit(0);
    }
    // The file must still be the one that was checked.
    const char* sha = std::getenv(kShaVar);
    // The hash is taken over the same bytes that are loaded below, so the file is not read a
    // second time between check and load.
    if (!sha || sha256Hex(*bytes) != sha) {
        report(std::string(kError) + "the module file changed before its test load");
        ::_exit(0);
    }
    rt::ModuleOptions options;
    if (const char* assets = std::getenv(kAssetsVar)) options.assetDirectory = assets;
    if (const char* name = std::getenv(kNameVar)) options.name = name;
    auto loaded = rt::Module::load(*bytes, options);
    if (!loaded) {
        report(std::string(kError) + loaded.error());
        ::_exit(0);
    }
    // Unloading comes before the report, so a crash while unloading also counts as a refusal.
    loaded.value()->unload();
    report(kOk);
    // Nothing of the program's own end runs here: only the module was to be tried.
    ::_exit(0);
}

// The environment of the parent with the child's orders added.
std::vector<std::string> childEnvironment(const std::filesystem::path& file, const std::string& sha256,
                                          const rt::ModuleOptions& options) {
    std::vector<std::string> env;
    // Inherited orders are left out because getenv would find an older entry ahead of the one
    // appended below.
    for (char** e = environ; e && *e; ++e)
        if (!std::string_view(*e).starts_with("ZANTOR_TEST_LOAD")) env.emplace_back(*e);
    env.push_back(std::string(kFileVar) + "=" + file.string());
    env.push_back(std::string(kShaVar) + "=" + sha256);
    env.push_back(std::string(kAssetsVar) + "=" + options.assetDirectory.string());
    env.push_back(std::string(kNameVar) + "=" + options.name);
    env.push_back(std::string(kSettingsVar) + "=" + settingsRecord());
    return env;
}

// Used only when neither "ok" nor an error text came through although the pipe was closed, for
// instance after a crash in the module.
std::string describeEnd(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "the test load ended with signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    if (WIFEXITED(status))
        return "the test load exited with code " + std::to_string(WEXITSTATUS(status)) +
               " before it reported";
    return "the test load ended before it reported";
}

// A process started on its own test load does only that.
const bool kChildChecked = [] {
    ModuleTestLoad::runIfAsked();
    return true;
}();

} // namespace

void ModuleTestLoad::runIfAsked() {
    if (const char* file = std::getenv(kFileVar); file && *file) runChild(file);
}

std::optional<std::string> ModuleTestLoad::refusal(const std::filesystem::path& file,
                                                   const std::string& sha256,
                                                   const rt::ModuleOptions& options, double limitMs) {
    (void)kChildChecked;
    int fds[2];
    // Close-on-exec keeps both original ends out of the child, which is left with the copy on
    // kReportFd. Together with the parent closing its own write end after the spawn, this makes
    // the pipe report its end once the child is gone.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::string("the test load could not start: ") + std::strerror(errno);
    const int readEnd = fds[0], writeEnd = fds[1];

    auto envText = childEnvironment(file, sha256, options);
    // These pointers lead into the strings of envText, which must stay unchanged until the spawn
    // is done. The list ends with a null pointer, as the call requires.
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = "zantor-test-load";
    char* argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, kReportFd);
    // Whatever the parent had buffered is written once, not again by the child.
    std::fflush(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(writeEnd);
    if (spawned != 0) {
        ::close(readEnd);
        // posix_spawn returns its error number, so the text comes from that value and not from
        // errno.
        return std::string("the test load could not start: ") + std::strerror(spawned);
    }

    // The report, until the child's end closes the pipe or the time is up.
    std::string text;
    bool ended = false;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(limitMs);
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The remainder is cut to whole milliseconds, so less than one millisecond left already
        // counts as time up.
        if (left.count() <= 0) break;
        pollfd wait{readEnd, POLLIN, 0};
        // Each wait is capped at one second, which keeps the value within an int; the loop then
        // works out the rest anew. A limit of 2500 ms with a silent child gives waits of about
        // 1000, 1000 and 500 ms.
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes mean that the write side is closed. A read error is treated the same way, so
        // the exit status then explains the refusal.
        if (n <= 0) {
            ended = true;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(readEnd);
    // A child that reported is at its end anyway; one that did not is given up.
    ::kill(pid, SIGKILL);
    // Waiting comes after the kill: until the child is reaped its process number cannot pass to
    // another process, and without the wait a zombie would remain.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // A complete report decides first, even if the time ran out before the pipe closed. "error:"
    // is cut off, so "error:no entry" gives the reason "no entry".
    if (text == kOk) return std::nullopt;
    if (text.starts_with(kError)) return text.substr(kError.size());
    if (!ended)
        return "the test load did not end within " +
               std::to_string(static_cast<long long>(std::llround(limitMs))) + " ms";
    return describeEnd(status);
}
