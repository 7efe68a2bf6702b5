// The launcher's XML: channel records and channel.xml, the module configuration and
// the update information.
#include <filesystem>
#include <unistd.h>

#include "FuzzInput.h"
#include "rt/ChannelSdk.h"
#include "rt/Files.h"
#include "rt/Xml.h"

namespace {

// An install directory of its own for channel.xml, removed when the run ends.
struct InstallDir {
    std::filesystem::path path;
    InstallDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-xml-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        rt::Files::setInstallDirectory(path);
    }
    ~InstallDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InstallDir install;
    const std::string_view in = fuzz::text(data, size);

    if (auto record = rt::parseXmlRecord(in)) {
        auto again = rt::parseXmlRecord(rt::writeXmlRecord(*record));
        fuzz::expect(again.ok(), "a written record parses");
        fuzz::expect(again->fields() == record->fields(), "a written record reads back with its fields");
    }
    (void)rt::parsePackedConfig(in);
    (void)rt::parseStoredConfig(in);
    if (auto info = rt::parseUpdateInfo(in)) (void)rt::parseVersion(info->version);
    (void)rt::parseVersion(in);

    if (!rt::saveFile(install.path / "channel.xml", in)) return 0;
    (void)rt::LocalChannelSdk::readChannel();
    return 0;
}
