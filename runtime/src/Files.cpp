/*
 * Finds the program's directories and reads and saves whole files, with errors returned as Result
 * values. Every save goes through replaceFile, which writes and syncs a temporary beside the
 * target and then renames it over the target, so a reader sees either the old content or the new.
 * The directories are worked out on first request and kept in shared state, as is the hook that
 * can stop a save just before its rename.
 */
#include "rt/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {
namespace {

struct Directories {
    fs::path install;
    fs::path storage;
};

Directories& directories() {
    static Directories d;
    return d;
}

SaveStop& saveStop() {
    static SaveStop stop;
    return stop;
}

constexpr std::string_view kTemporaryMark = ".tmp.";

fs::path programPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

fs::path defaultStorage() {
    fs::path base;
    // Only an absolute XDG_DATA_HOME counts; a relative one falls through to HOME. With
    // HOME=/home/me and a program named game, the result is then /home/me/.local/share/game.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local/share";
    else
        base = fs::temp_directory_path();
    std::string program = programPath().filename().string();
    return base / (program.empty() ? "app" : program);
}

Failure systemFailure(int err) {
    return Failure{std::strerror(err)};
}

// Closes a descriptor once, whatever path leaves the scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Leaves -1 behind, so the destructor won't close the descriptor a second time.
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// A write may take fewer bytes than asked: if 4 of 10 are taken, data moves on by 4 and size drops
// to 6. A signal (EINTR) just repeats the call.
Result<void> writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemFailure(errno);
        data += n;
        size -= static_cast<size_t>(n);
    }
    return {};
}

// The directory entry of a rename only lasts a crash once its directory is synced.
void syncDirectory(const fs::path& dir) {
    // Errors are ignored here, as the rename has already put the new content in place. An empty
    // dir comes from a bare file name, which lies in the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// How a replacing write sets the mode: a new file gets the requested mode through
// the umask and a replaced one keeps its own, unless the file must be private.
enum class ModeRule { KeepOld, Private };

// Writes to a temporary file beside the target, syncs it and renames it over the
// target; on any failure the temporary goes and the target stays as it was.
Result<void> replaceFile(const fs::path& file, const uint8_t* data, size_t size, unsigned mode,
                         ModeRule rule = ModeRule::KeepOld) {
    fs::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return Failure{ec.message()};
    }
    struct stat old {};
    bool replacing = ::stat(file.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return systemFailure(EISDIR);

    std::string temp;
    Fd fd;
    // O_EXCL makes open fail with EEXIST on a name already taken, and the next pass tries a new
    // counter value. Any other error ends the save at once, as does a clash once attempt has
    // passed 100.
    for (int attempt = 0; fd.fd < 0; ++attempt) {
        static unsigned counter = 0;
        temp = file.string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "." +
               std::to_string(++counter);
        // A new file gets `mode` through the umask, as open() gives it.
        fd.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd.fd < 0 && (errno != EEXIST || attempt > 100)) return systemFailure(errno);
    }

    // Gives up the temporary; the error is taken before cleaning up can change errno.
    auto discard = [&] {
        if (fd.fd >= 0) ::close(fd.release());
        ::unlink(temp.c_str());
    };
    auto fail = [&](int err) -> Result<void> {
        discard();
        return systemFailure(err);
    };
    if (auto written = writeAll(fd.fd, data, size); !written) {
        discard();
        return written;
    }
    // The mode is set before the rename, so the target's name never shows interim permissions.
    // fchmod ignores the umask, so a private file ends at exactly 0600.
    if (rule == ModeRule::Private && ::fchmod(fd.fd, S_IRUSR | S_IWUSR) != 0) return fail(errno);
    if (rule == ModeRule::KeepOld && replacing && ::fchmod(fd.fd, old.st_mode & 07777) != 0)
        return fail(errno);
    // Must come before the rename; otherwise a crash could leave the target's name on data that
    // never reached the disk.
    if (::fsync(fd.fd) != 0) return fail(errno);
    if (::close(fd.release()) != 0) return fail(errno);
    // The hook is asked when the temporary is complete and closed; if it returns false, the target
    // is left untouched. An empty hook lets the save through.
    if (const auto& stop = saveStop(); stop && !stop(file)) return Failure{"the save was stopped"};
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail(errno);
    syncDirectory(dir);
    return {};
}

} // namespace

fs::path Files::installDirectory() {
    auto& d = directories();
    // An empty path means not yet known, so setting an empty directory brings the computed one
    // back on the next call.
    if (d.install.empty()) d.install = programPath().parent_path();
    return d.install;
}

fs::path Files::storageDirectory() {
    auto& d = directories();
    if (d.storage.empty()) d.storage = defaultStorage();
    return d.storage;
}

void Files::setInstallDirectory(fs::path dir) {
    directories().install = std::move(dir);
}
void Files::setStorageDirectory(fs::path dir) {
    directories().storage = std::move(dir);
}

bool Files::exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

Result<Bytes> readFile(const fs::path& file) {
    Fd fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.fd < 0) return systemFailure(errno);
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) return systemFailure(errno);
    if (S_ISDIR(st.st_mode)) return systemFailure(EISDIR);

    Bytes bytes;
    // The size is just a hint for the allocation. The loop reads to the end, so a file that
    // reports size 0 but has content is still read in full.
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemFailure(errno);
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Result<std::string> readTextFile(const fs::path& file) {
    auto bytes = readFile(file);
    if (!bytes) return Failure{bytes.error()};
    std::string text(bytes->begin(), bytes->end());
    // Drops a UTF-8 byte order mark so that it does not become the first character of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

Result<void> saveFile(const fs::path& file, const Bytes& bytes, unsigned mode) {
    return replaceFile(file, bytes.data(), bytes.size(), mode);
}

Result<void> saveFile(const fs::path& file, std::string_view text, unsigned mode) {
    return replaceFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size(), mode);
}

Result<void> savePrivateFile(const fs::path& file, const Bytes& bytes) {
    return replaceFile(file, bytes.data(), bytes.size(), 0600, ModeRule::Private);
}

Result<void> savePrivateFile(const fs::path& file, std::string_view text) {
    return replaceFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0600,
                       ModeRule::Private);
}

Result<void> saveFileData(const fs::path& file, const std::any& data) {
    // any_cast matches the exact stored type, so each accepted type needs its own line. A null
    // const char* falls through to the failure.
    if (auto* b = std::any_cast<Bytes>(&data)) return saveFile(file, *b);
    if (auto* s = std::any_cast<std::string>(&data)) return saveFile(file, std::string_view(*s));
    if (auto* v = std::any_cast<std::string_view>(&data)) return saveFile(file, *v);
    if (auto* c = std::any_cast<const char*>(&data); c && *c) return saveFile(file, std::string_view(*c));
    return Failure{"Unsupported data type."};
}

// Accepts the names replaceFile builds. For fileName a.txt, a.txt.tmp.123.4 leaves 123.4 and
// passes; a.txt.tmp.123 lacks the second number and a.txt.tmp.1.2.3 leaves 2.3 after the first
// dot, so both fail.
bool isSaveTemporary(std::string_view name, std::string_view fileName) {
    if (!name.starts_with(fileName)) return false;
    std::string_view rest = name.substr(fileName.size());
    if (!rest.starts_with(kTemporaryMark)) return false;
    rest.remove_prefix(kTemporaryMark.size());
    // <pid>.<n>, both decimal.
    const size_t dot = rest.find('.');
    auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dot != std::string_view::npos && digits(rest.substr(0, dot)) && digits(rest.substr(dot + 1));
}

void setSaveStop(SaveStop stop) {
    saveStop() = std::move(stop);
}

} // namespace rt
