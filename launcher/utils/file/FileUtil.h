#pragma once
// Whole-file reads and writes of the launcher; failures carry the file system's
// own message.
#include <any>
#include <filesystem>

#include "rt/Files.h"
#include "rt/Result.h"

namespace FileUtil {

// All bytes of the file into `bytes`.
rt::Result<void> readFile(const std::filesystem::path& file, rt::Bytes& bytes);
// Replaces the file's content with bytes or a text (UTF-8); any other kind of data
// fails with "Unsupported data type.".
rt::Result<void> saveFile(const std::filesystem::path& file, const std::any& data);

} // namespace FileUtil
