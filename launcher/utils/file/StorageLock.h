#pragma once
// One launcher at a time on a storage directory: an advisory lock on the file
// "launcher.lock" in it, held for as long as this object lives. A second launcher
// on the same storage finds it busy, so its start-up clean-up cannot take the
// first one's download in flight.
#include <filesystem>
#include <memory>
#include <string>

class StorageLock {
  public:
    static inline const std::string FILE_NAME = "launcher.lock";

    enum class Outcome {
        Held,      // this launcher has the storage
        Busy,      // another one has it
        Unlockable // the lock file cannot be made (storage that cannot be written)
    };

    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    // Takes the lock of the directory without waiting; the lock is null unless held.
    static std::unique_ptr<StorageLock> take(const std::filesystem::path& dir, Outcome& outcome,
                                             std::string& why);

  private:
    explicit StorageLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};
