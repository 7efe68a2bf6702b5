#pragma once
// The cached game module in the storage directory. "config.xml" holds the signed
// manifest (version and SHA-256) of the module file named after that hash,
// "ZantorWeb-<sha256>.so", which lies beside it. An update is downloaded to
// "ZantorWeb.download", written under its new names and switched to by replacing
// "config.xml" last, so a stop at any moment leaves either the old update or the
// new one whole. Every other file of the module's name, and the configuration's
// own temporary files, are stale and go at start-up.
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
    static inline const std::string MODULE_NAME = "ZantorWeb";

    // The steps of a commit, in their order.
    enum class Step { DownloadSynced, ModuleInPlace, ConfigWritten, ConfigSwitched, OldModuleRemoved };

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

    static std::filesystem::path configFile();
    static std::filesystem::path moduleFile(std::string_view sha256);
    static std::filesystem::path downloadFile();

    // The manifest the stored configuration holds, unchecked; none when there is
    // no stored configuration or it does not parse.
    static std::optional<UpdateManifest> storedManifest();
    // The cached module, only when its manifest verifies with the key, its version
    // is above `above` and its bytes are the ones the manifest names.
    static std::optional<Cached> verified(std::optional<double> above, std::string_view publicKeyHex);

    // Makes the downloaded file the cached module of the manifest; on a failure,
    // says why and which file. onStep hears of each step once it is done; false
    // stops the commit there, as a process killed at that point would.
    static Commit commit(const UpdateManifest& manifest, Failure& failure,
                         const std::function<bool(Step)>& onStep = {});
    // Removes what no stored configuration refers to.
    static void removeStaleFiles();
};
