/*
 * Holds a directory by a non-blocking flock on a file in it, tied to the descriptor the object
 * owns.
 */
#include "utils/file/StorageLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

StorageLock::~StorageLock() {
    // Closing the file gives the lock up.
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<StorageLock> StorageLock::take(const std::filesystem::path& dir, Outcome& outcome,
                                               std::string& why) {
    std::error_code ec;
    // A failure here is not checked; it shows when the open below fails.
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / FILE_NAME;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = file.string() + ": " + std::strerror(errno);
        outcome = Outcome::Unlockable;
        return nullptr;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        why = file.string() + ": " + std::strerror(error);
        // EWOULDBLOCK means that another open file holds the lock; other errors mean that locking
        // itself failed.
        outcome = error == EWOULDBLOCK ? Outcome::Busy : Outcome::Unlockable;
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<StorageLock>(new StorageLock(fd));
}
