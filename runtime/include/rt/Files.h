#pragma once
// The application's two directories and whole-file reads and writes. The install
// directory holds what came with the application (read only); the storage
// directory is the application's own (read and write). Both are settable, for
// tests and for the launcher's command line.
//
// Failures carry the file system's own message ("No such file or directory").
// Writes replace a file atomically: a crash or a full disk leaves either the old
// content or the new one, never a part.
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Result.h"

namespace rt {

using Bytes = std::vector<uint8_t>;

class Files {
  public:
    // Default: the directory of the running program.
    static std::filesystem::path installDirectory();
    // Default: $XDG_DATA_HOME (or ~/.local/share) / the program's file name.
    static std::filesystem::path storageDirectory();
    static void setInstallDirectory(std::filesystem::path dir);
    static void setStorageDirectory(std::filesystem::path dir);

    static std::filesystem::path installFile(std::string_view name) { return installDirectory() / name; }
    static std::filesystem::path storageFile(std::string_view name) { return storageDirectory() / name; }

    // A regular file (or a link to one) exists at the path.
    static bool exists(const std::filesystem::path& file);
};

// Reads all bytes of a file.
Result<Bytes> readFile(const std::filesystem::path& file);
// Reads a file as UTF-8 text (a leading byte-order mark is dropped).
Result<std::string> readTextFile(const std::filesystem::path& file);

// Replaces a file's content; missing parent directories are created. A new file
// gets `mode` (subject to the umask); a replaced one keeps its own mode.
Result<void> saveFile(const std::filesystem::path& file, const Bytes& bytes, unsigned mode = 0644);
Result<void> saveFile(const std::filesystem::path& file, std::string_view text, unsigned mode = 0644);
// As saveFile, but the file ends up readable and writable by its owner only (0600),
// whatever mode a replaced one had.
Result<void> savePrivateFile(const std::filesystem::path& file, const Bytes& bytes);
Result<void> savePrivateFile(const std::filesystem::path& file, std::string_view text);
// Data of a kind known only at run time: Bytes or a text (std::string,
// std::string_view, const char*); anything else fails with "Unsupported data type.".
Result<void> saveFileData(const std::filesystem::path& file, const std::any& data);

// Whether a name in a file's directory is one of the temporaries a save of that
// file writes beside it ("<file name>.tmp.<pid>.<n>"); a save stopped before its
// rename leaves one behind.
bool isSaveTemporary(std::string_view name, std::string_view fileName);

// Tests: hears of every save once its temporary is written and synced, before the
// rename; false stops the save there and leaves the temporary, as a process killed
// at that point would, and the save fails. Empty: saves run through.
using SaveStop = std::function<bool(const std::filesystem::path& file)>;
void setSaveStop(SaveStop stop);

} // namespace rt
