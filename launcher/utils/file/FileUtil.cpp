/*
 * Passes file reads and writes on to rt; a failed read leaves the caller's bytes as they were.
 */
#include "utils/file/FileUtil.h"

namespace FileUtil {

rt::Result<void> readFile(const std::filesystem::path& file, rt::Bytes& bytes) {
    auto read = rt::readFile(file);
    if (!read) return rt::Failure{read.error()};
    bytes = std::move(read).value();
    return {};
}

rt::Result<void> saveFile(const std::filesystem::path& file, const std::any& data) {
    return rt::saveFileData(file, data);
}

} // namespace FileUtil
