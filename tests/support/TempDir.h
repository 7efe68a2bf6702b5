#pragma once
// A fresh directory for one test, with the install and storage directories of the
// runtime inside it, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "rt/Files.h"

struct TempDir {
    std::filesystem::path path;

    explicit TempDir(const std::string& prefix = "zantor-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "no temporary directory at " << pattern;
            return;
        }
        path = pattern;
        rt::Files::setInstallDirectory(path / "install");
        rt::Files::setStorageDirectory(path / "storage");
        std::error_code ec;
        std::filesystem::create_directories(path / "install", ec);
    }
    ~TempDir() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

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
