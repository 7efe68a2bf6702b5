#pragma once
// The cached game module in the storage directory. "config.xml" holds the signed
// manifest (version and SHA-256) of the module file named after that hash,
// "ZantorWeb-<sha256>.so", which lies beside it. An update is downloaded to
// "ZantorWeb.download", written under its new names and switched to by replacing
// "config.xml" last, so a stop at any moment leaves either the old update or the
// new one whole.
//
// A committed module is on trial until it has run for a while: "trial.xml" names
// it and the manifest of the module it replaced (none: the packed one), whose file
// stays until the trial ends. A start that finds the trial begun by an earlier
// start (which then never ended it) goes back to that previous module and
// remembers the failed module's hash in "refused.txt", one a line, so the same
// offer is never installed again. Every other file of the module's name, and the
// temporaries of the cache's own files, are stale and go at start-up.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rt/Files.h"
#include "utils/UpdateManifest.h"

class ModuleCache {
  public:
    static inline const std::string CONFIG_FILE = "config.xml";
    static inline const std::string TRIAL_FILE = "trial.xml";
    static inline const std::string REFUSED_FILE = "refused.txt";
    static inline const std::string MODULE_NAME = "ZantorWeb";
    // The most refused hashes remembered; the oldest go first.
    static constexpr size_t MAX_REFUSED = 64;

    // The steps of a commit, in their order.
    enum class Step {
        DownloadSynced,
        ModuleInPlace,
        TrialWritten,
        ConfigWritten,
        ConfigSwitched,
        StaleRemoved
    };

    struct Failure {
        std::string message;
        std::filesystem::path file;
    };
    enum class Commit { Done, Stopped, Failed };

    struct Cached {
        rt::Bytes bytes;
        std::filesystem::path file;
        UpdateManifest manifest;
        double version = 0;
    };

    // A committed module that has not yet run for the trial's length.
    struct Trial {
        std::string sha256;
        // What a failed trial goes back to; none: the packed module.
        std::optional<UpdateManifest> previous;
        // A start has loaded it.
        bool started = false;
    };

    static std::filesystem::path configFile();
    static std::filesystem::path trialFile();
    static std::filesystem::path refusedFile();
    static std::filesystem::path moduleFile(std::string_view sha256);
    static std::filesystem::path downloadFile();

    // The manifest the stored configuration holds, unchecked; none when there is
    // no stored configuration or it does not parse.
    static std::optional<UpdateManifest> storedManifest();
    // The cached module, only when its manifest verifies with the key, its version
    // is above `above` and its bytes are the ones the manifest names.
    static std::optional<Cached> verified(std::optional<double> above, std::string_view publicKeyHex);

    // Makes the downloaded file the cached module of the manifest, on trial, with
    // `previous` kept to go back to; on a failure, says why and which file. onStep
    // hears of each step once it is done; false stops the commit there, as a
    // process killed at that point would.
    static Commit commit(const UpdateManifest& manifest, const std::optional<UpdateManifest>& previous,
                         Failure& failure, const std::function<bool(Step)>& onStep = {});
    // Removes what neither the stored configuration nor the trial refers to.
    static void removeStaleFiles();

    // The open trial; none when there is none or its file does not parse.
    static std::optional<Trial> trial();
    static rt::Result<void> saveTrial(const Trial& trial);

    enum class Settled {
        None,      // no trial is open
        OnTrial,   // the stored module is on trial
        RolledBack // it failed: the previous module is the stored one again
    };
    // What a start makes of the trial it finds. A trial begun by an earlier start
    // failed (that start never ended it); `startedHere` names the module whose
    // trial this process began, if any. A trial whose commit never reached its
    // switch is dropped.
    static Settled settleTrial(std::string_view startedHere);
    // The trial's module failed: its hash is refused, the previous module stored
    // again, the trial closed.
    static void failTrial(const Trial& trial);
    // The trial's module has run: the trial closes and the previous module goes.
    static void endTrial();

    static bool isRefused(std::string_view sha256);
    static void refuse(std::string_view sha256);
};
