#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "rt/Files.h"

struct ServiceTestDir {
    std::filesystem::path path;

    ServiceTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rt-service-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        rt::Files::setInstallDirectory(path / "install");
        rt::Files::setStorageDirectory(path / "storage");
        std::filesystem::create_directories(path / "install");
    }
    ~ServiceTestDir() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }

    // Names in a directory, to see that no temporary file was left behind.
    static std::vector<std::string> names(const std::filesystem::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    static bool isRoot() { return ::geteuid() == 0; }
};
