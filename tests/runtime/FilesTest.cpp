/*
 * Checks reading, saving and locating of files against a real file system. The fixture gives each
 * test its own directory, and the install and storage directories point below it, so tests share
 * no files. Most tests save, read back and compare; the failure tests also look at the error text
 * of the result and at what was left on disk. Together they pin one rule: a save either replaces
 * the whole file or leaves the old one as it was.
 */
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ServiceTestDir.h"
#include "rt/Files.h"

namespace fs = std::filesystem;
using rt::Bytes;

namespace {

// Keeps only the nine permission bits, so a regular file with mode 0100640 gives 0640. The struct
// starts zeroed, so a failed stat gives 0.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

class SvcFiles : public ::testing::Test {
  protected:
    ServiceTestDir dir;
};

} // namespace

TEST_F(SvcFiles, BytesAndTextRoundTripAndReplace) {
    fs::path file = rt::Files::storageFile("module.bin");
    Bytes bytes{0, 1, 2, 255, 0};
    ASSERT_TRUE(rt::saveFile(file, bytes)); // the storage directory is made on the way
    auto read = rt::readFile(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, bytes);

    ASSERT_TRUE(rt::saveFile(file, std::string_view("版本 1.34")));
    auto text = rt::readTextFile(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "版本 1.34");
    // The listing also shows that two saves left no temporary file beside the target.
    EXPECT_EQ(ServiceTestDir::names(file.parent_path()), std::vector<std::string>{"module.bin"});

    ASSERT_TRUE(rt::saveFile(file, Bytes{}));
    EXPECT_TRUE(rt::readFile(file)->empty());
}

TEST_F(SvcFiles, TextReadDropsByteOrderMark) {
    fs::path file = dir.path / "bom.xml";
    ASSERT_TRUE(rt::saveFile(file, std::string_view("\xEF\xBB\xBF<config/>")));
    EXPECT_EQ(*rt::readTextFile(file), "<config/>");
}

TEST_F(SvcFiles, ReadFailuresCarryTheSystemMessage) {
    auto missing = rt::readFile(dir.path / "nope.xml");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory");

    auto directory = rt::readTextFile(dir.path);
    ASSERT_FALSE(directory);
    EXPECT_EQ(directory.error(), "Is a directory");

    EXPECT_FALSE(rt::Files::exists(dir.path / "nope.xml"));
    // A directory exists on disk but does not count here: exists() is about files.
    EXPECT_FALSE(rt::Files::exists(dir.path));
}

TEST_F(SvcFiles, UnreadableFileFails) {
    if (ServiceTestDir::isRoot()) GTEST_SKIP() << "permission bits do not stop root";
    fs::path file = dir.path / "secret";
    ASSERT_TRUE(rt::saveFile(file, std::string_view("x")));
    // The owner loses read permission too, so the open itself must fail.
    fs::permissions(file, fs::perms::none);
    auto read = rt::readFile(file);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "Permission denied");
}

TEST_F(SvcFiles, WriteUnderARegularFileFails) {
    fs::path blocker = dir.path / "file";
    ASSERT_TRUE(rt::saveFile(blocker, std::string_view("old")));
    auto saved = rt::saveFile(blocker / "x", std::string_view("new"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "Not a directory");
    EXPECT_EQ(*rt::readTextFile(blocker), "old");

    // The target itself is a directory here, whereas above a parent of the target was a regular
    // file.
    auto intoDirectory = rt::saveFile(dir.path, std::string_view("new"));
    ASSERT_FALSE(intoDirectory);
    EXPECT_EQ(intoDirectory.error(), "Is a directory");
}

TEST_F(SvcFiles, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    fs::path file = dir.path / "config.xml";
    ASSERT_TRUE(rt::saveFile(file, std::string_view("<config><version>1.34</version></config>")));

    // A full disk, as the file size limit makes it: the write fails part way.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past 1024 bytes returns EFBIG instead of ending the process.
    // The 4096 bytes below cannot fit, while the old file is far below the limit.
    rlimit limit{1024, 1024};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    auto saved = rt::saveFile(file, Bytes(4096, 'x'));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "File too large");

    EXPECT_EQ(*rt::readTextFile(file), "<config><version>1.34</version></config>");
    // "install" belongs to the test directory; a leftover temporary would show up as a third name.
    EXPECT_EQ(ServiceTestDir::names(dir.path), (std::vector<std::string>{"config.xml", "install"}));
}

TEST_F(SvcFiles, ModesOfNewAndReplacedFiles) {
    fs::path key = dir.path / "key";
    ASSERT_TRUE(rt::saveFile(key, Bytes(32, 1), 0600));
    EXPECT_EQ(modeOf(key), 0600u);

    fs::path shared = dir.path / "shared";
    ASSERT_TRUE(rt::saveFile(shared, std::string_view("a")));
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(rt::saveFile(shared, std::string_view("b")));
    // The second save passes no mode, so 0640 can only come from the file it replaced.
    EXPECT_EQ(modeOf(shared), 0640u);
}

TEST_F(SvcFiles, DataOfUnknownKindIsRefused) {
    fs::path file = dir.path / "data";
    EXPECT_TRUE(rt::saveFileData(file, std::any(Bytes{'o', 'k'})));
    EXPECT_EQ(*rt::readTextFile(file), "ok");
    EXPECT_TRUE(rt::saveFileData(file, std::any(std::string("text"))));
    EXPECT_EQ(*rt::readTextFile(file), "text");
    // The literal decays, so this any holds a const char*, a third accepted type besides Bytes and
    // std::string.
    EXPECT_TRUE(rt::saveFileData(file, std::any("chars")));
    EXPECT_EQ(*rt::readTextFile(file), "chars");

    for (const std::any& data : {std::any(42), std::any(), std::any(3.5)}) {
        auto saved = rt::saveFileData(file, data);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), "Unsupported data type.");
    }
    // The refused saves must not have touched the last good content.
    EXPECT_EQ(*rt::readTextFile(file), "chars");
}

TEST_F(SvcFiles, DirectoriesAreSettableWithDefaults) {
    EXPECT_EQ(rt::Files::installFile("config.xml"), dir.path / "install" / "config.xml");
    EXPECT_EQ(rt::Files::storageFile("config.xml"), dir.path / "storage" / "config.xml");

    // An empty path brings back the default, here the directory of the running executable.
    rt::Files::setInstallDirectory({});
    EXPECT_EQ(rt::Files::installDirectory(), fs::read_symlink("/proc/self/exe").parent_path());

    ::setenv("XDG_DATA_HOME", (dir.path / "data").c_str(), 1);
    rt::Files::setStorageDirectory({});
    EXPECT_EQ(rt::Files::storageDirectory(),
              dir.path / "data" / fs::read_symlink("/proc/self/exe").filename());
}
