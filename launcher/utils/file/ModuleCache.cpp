/*
 * Keeps a downloaded game module, its signed manifest and its trial as files whose replacement
 * order decides which module counts. A commit renames the download into place, writes the trial
 * and switches the configuration last. At a later start, settling compares the stored hash with
 * the trial's to tell a finished commit from an interrupted one, and closes, rolls back or keeps
 * the trial. State lives in the files alone and is read again on each call, so callers must keep
 * the order of writes and removals.
 */
#include "utils/file/ModuleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kNewConfig = "config.xml.new";

std::string systemError() {
    return std::strerror(errno);
}

// What was written reaches the disk before the name that makes it count.
bool sync(const fs::path& path, int flags = O_RDONLY) {
    // fsync acts on the file, not the descriptor, so a read-only open is enough, also for a
    // directory.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A rename or removal survives a power cut for sure only once its directory is synced. The result
// is dropped: the callers go on either way.
void syncDirectory(const fs::path& dir) {
    sync(dir, O_RDONLY | O_DIRECTORY);
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A temporary of one of the files the cache saves, left by a stop inside the save.
bool isOwnTemporary(std::string_view name) {
    for (const std::string& file :
         {ModuleCache::CONFIG_FILE, kNewConfig, ModuleCache::TRIAL_FILE, ModuleCache::REFUSED_FILE})
        if (rt::isSaveTemporary(name, file)) return true;
    return false;
}

// A file that cannot be read and one that does not parse both give none; callers cannot tell them
// apart.
std::optional<rt::XmlRecord> readRecord(const fs::path& file) {
    auto text = rt::readTextFile(file);
    if (!text) return std::nullopt;
    auto record = rt::parseXmlRecord(*text);
    if (!record) return std::nullopt;
    return std::move(record).value();
}

// Oldest first, in the order refuse() appends them. An unreadable list counts as empty.
std::vector<std::string> refusedHashes() {
    std::vector<std::string> hashes;
    std::istringstream lines(rt::readTextFile(ModuleCache::refusedFile()).valueOr(""));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) hashes.push_back(line);
    return hashes;
}

// No manifest gives an empty text, which settleTrial() reads as the packed module being in use.
std::string sha256Of(const std::optional<UpdateManifest>& manifest) {
    return manifest ? manifest->sha256 : std::string();
}

} // namespace

fs::path ModuleCache::configFile() {
    return rt::Files::storageFile(CONFIG_FILE);
}

fs::path ModuleCache::trialFile() {
    return rt::Files::storageFile(TRIAL_FILE);
}

fs::path ModuleCache::refusedFile() {
    return rt::Files::storageFile(REFUSED_FILE);
}

fs::path ModuleCache::moduleFile(std::string_view sha256) {
    return rt::Files::storageFile(MODULE_NAME + "-" + std::string(sha256) + ".so");
}

// The name shares the modules' prefix but has no hash, so removeStaleFiles() never keeps it: a
// clean-up during a download would delete that download.
fs::path ModuleCache::downloadFile() {
    return rt::Files::storageFile(MODULE_NAME + ".download");
}

std::optional<UpdateManifest> ModuleCache::storedManifest() {
    auto record = readRecord(configFile());
    if (!record) return std::nullopt;
    return UpdateManifest::fromRecord(*record);
}

// The signature is checked first, so the version compared and the hash that picks the file are
// signed ones. The version must be strictly higher: with `above` 5, a stored 5 gives none and a 6
// goes on. Without `above` there is nothing to compare with, and the result is none.
std::optional<ModuleCache::Cached> ModuleCache::verified(std::optional<double> above,
                                                         std::string_view publicKeyHex) {
    auto manifest = storedManifest();
    if (!manifest || !manifest->verify(publicKeyHex)) return std::nullopt;
    const auto version = manifest->number();
    if (!version || !above || *version <= *above) return std::nullopt;
    const auto file = moduleFile(manifest->sha256);
    auto bytes = rt::readFile(file);
    if (!bytes || sha256Hex(*bytes) != manifest->sha256) return std::nullopt;
    // These are the very bytes that were hashed; loading them avoids a second read of a file that
    // may have changed since.
    return Cached{std::move(bytes).value(), file, std::move(*manifest), *version};
}

ModuleCache::Commit ModuleCache::commit(const UpdateManifest& manifest,
                                        const std::optional<UpdateManifest>& previous, Failure& failure,
                                        const std::function<bool(Step)>& onStep) {
    // Without a callback the commit never stops early.
    auto stopsAfter = [&](Step step) { return onStep && !onStep(step); };
    auto fail = [&](std::string message, fs::path file) {
        failure = {std::move(message), std::move(file)};
        return Commit::Failed;
    };
    const fs::path download = downloadFile();
    const fs::path dir = download.parent_path();
    // The content must be on disk before the rename, or a power cut could leave a module's name on
    // incomplete bytes.
    if (!sync(download)) return fail(systemError(), download);
    if (stopsAfter(Step::DownloadSynced)) return Commit::Stopped;

    // The new module under its own name: the old update is still the one in use.
    const fs::path module = moduleFile(manifest.sha256);
    // From here the download file no longer exists under its own name; a module file of the same
    // hash is replaced.
    if (::rename(download.c_str(), module.c_str()) != 0) return fail(systemError(), module);
    syncDirectory(dir);
    if (stopsAfter(Step::ModuleInPlace)) return Commit::Stopped;

    // The trial before the switch, so that a switched module is always on trial.
    if (auto saved = saveTrial({manifest.sha256, previous, false}); !saved)
        return fail(saved.error(), trialFile());
    if (stopsAfter(Step::TrialWritten)) return Commit::Stopped;

    // Written beside the real configuration, so that the rename below replaces it in one move and
    // a reader finds either the old or the new one.
    const fs::path fresh = rt::Files::storageFile(kNewConfig);
    if (auto saved = rt::saveFile(fresh, manifest.storedConfig()); !saved) return fail(saved.error(), fresh);
    if (stopsAfter(Step::ConfigWritten)) return Commit::Stopped;

    // The switch: from here on the new update is the one in use.
    if (::rename(fresh.c_str(), configFile().c_str()) != 0) return fail(systemError(), configFile());
    syncDirectory(dir);
    if (stopsAfter(Step::ConfigSwitched)) return Commit::Stopped;

    // Only after the switch: now the stored manifest names the new module and the trial the
    // previous one. If B replaces A, both files stay and an older C goes.
    removeStaleFiles();
    if (stopsAfter(Step::StaleRemoved)) return Commit::Stopped;
    return Commit::Done;
}

// What is kept follows from the configuration and the trial as they are on disk now, so both must
// be up to date before this call.
void ModuleCache::removeStaleFiles() {
    std::vector<std::string> kept;
    if (const auto manifest = storedManifest())
        kept.push_back(moduleFile(manifest->sha256).filename().string());
    if (const auto open = trial(); open && open->previous)
        kept.push_back(moduleFile(open->previous->sha256).filename().string());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(rt::Files::storageDirectory(), ec)) {
        const std::string name = entry.path().filename().string();
        const bool keep = std::find(kept.begin(), kept.end(), name) != kept.end();
        const bool stale =
            (startsWith(name, MODULE_NAME) && !keep) || name == kNewConfig || isOwnTemporary(name);
        // Directories stay even when their name matches. A file that cannot be removed is left for
        // the next clean-up.
        if (!stale || entry.is_directory(ec)) continue;
        fs::remove(entry.path(), ec);
    }
}

// Trial

std::optional<ModuleCache::Trial> ModuleCache::trial() {
    auto record = readRecord(trialFile());
    if (!record) return std::nullopt;
    Trial open{record->get("sha256"), std::nullopt, record->get("started") == "1"};
    if (open.sha256.empty()) return std::nullopt;
    UpdateManifest previous{record->get("previousVersion"), record->get("previousSha256"),
                            record->get("previousSignature")};
    // An empty previous hash means that the packed module is the one to go back to.
    if (!previous.sha256.empty()) open.previous = std::move(previous);
    return open;
}

// The previous manifest is stored with its signature, so that once restored as the configuration
// it can still pass verified().
rt::Result<void> ModuleCache::saveTrial(const Trial& trial) {
    rt::XmlRecord record("trial");
    record.set("sha256", trial.sha256);
    record.set("started", trial.started ? "1" : "0");
    if (trial.previous) {
        record.set("previousVersion", trial.previous->version);
        record.set("previousSha256", trial.previous->sha256);
        record.set("previousSignature", trial.previous->signature);
    }
    return rt::saveFile(trialFile(), rt::writeXmlRecord(record));
}

// Compares the stored hash with the trial's. Say B is on trial after A: stored B means the switch
// happened, stored A or nothing that it did not or was undone, and another hash that B's commit
// stopped while that other module was on trial itself.
ModuleCache::Settled ModuleCache::settleTrial(std::string_view startedHere) {
    auto open = trial();
    if (!open) return Settled::None;
    const std::string stored = sha256Of(storedManifest());
    if (stored == open->sha256) {
        // Not yet started, or started by this very process: the trial may still succeed. Only one
        // begun by another start has failed.
        if (!open->started || startedHere == open->sha256) return Settled::OnTrial;
        failTrial(*open);
        return Settled::RolledBack;
    }
    std::error_code ec;
    if (stored.empty() || stored == sha256Of(open->previous)) {
        // The commit stopped before its switch, or a rollback before its end.
        if (open->started) refuse(open->sha256);
        fs::remove(trialFile(), ec);
        removeStaleFiles();
        return open->started ? Settled::RolledBack : Settled::None;
    }
    // A commit made during another module's trial stopped before its switch: the
    // stored module is still the one on trial, and has yet to run.
    (void)saveTrial({stored, open->previous, false});
    return Settled::OnTrial;
}

// The refusal comes first and the trial file goes after the configuration is restored. A stop in
// between leaves a begun trial, which settleTrial() finds at the next start and finishes.
void ModuleCache::failTrial(const Trial& open) {
    refuse(open.sha256);
    std::error_code ec;
    const bool restored = open.previous && rt::saveFile(configFile(), open.previous->storedConfig()).ok();
    // Without the previous update the packed module at least, never the failed one.
    if (!restored) fs::remove(configFile(), ec);
    fs::remove(trialFile(), ec);
    syncDirectory(rt::Files::storageDirectory());
    removeStaleFiles();
}

// The trial file goes first, since removeStaleFiles() keeps the previous module for as long as the
// trial names it. The sync between them keeps a power cut from bringing back a trial whose
// previous module is already deleted.
void ModuleCache::endTrial() {
    std::error_code ec;
    fs::remove(trialFile(), ec);
    syncDirectory(rt::Files::storageDirectory());
    removeStaleFiles();
}

// Refused modules

bool ModuleCache::isRefused(std::string_view sha256) {
    const auto hashes = refusedHashes();
    return !sha256.empty() && std::find(hashes.begin(), hashes.end(), sha256) != hashes.end();
}

// Rewrites the whole list with the hash at its end. A hash already listed keeps its place, so
// repeating a rollback adds nothing.
void ModuleCache::refuse(std::string_view sha256) {
    if (sha256.empty() || isRefused(sha256)) return;
    auto hashes = refusedHashes();
    hashes.emplace_back(sha256);
    // With 64 hashes stored, a new one makes 65 and the first, the oldest, is dropped.
    if (hashes.size() > MAX_REFUSED) hashes.erase(hashes.begin(), hashes.end() - MAX_REFUSED);
    std::string text;
    for (const auto& hash : hashes)
        text += hash + "\n";
    (void)rt::saveFile(refusedFile(), text);
}
