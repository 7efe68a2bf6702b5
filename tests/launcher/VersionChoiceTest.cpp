// Which module file is loaded: the packed one or a newer cached one whose signed
// manifest holds for its bytes.
#include "LauncherFixture.h"

// What is wrong with the cached update, if anything.
enum class Damage {
    None,
    NoStoredConfig,
    UnparsableConfig,
    NoModuleFile,
    ForeignKey,    // signed by another key
    VersionEdited, // the stored version raised by hand, the signature kept
    BytesAltered,  // the module file is not the one the manifest names
    OldFormat,     // a version without manifest, the module beside it
};

// One row of the table. The name becomes the suffix of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct ChoiceCase {
    const char* name;
    const char* version; // the manifest's version
    Damage damage;
    bool cachedLoaded;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it the
// parameter would appear as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class LauncherVersionChoice : public LauncherTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LauncherVersionChoice, Table) {
    const ChoiceCase& c = GetParam();
    // The packed and the cached module are the same file in this test, so only the version and the
    // damage can decide, and the path is what tells which one was loaded.
    installModule(ZANTOR_TEST_MODULE, "1.34");
    const rt::Bytes cached = fileBytes(ZANTOR_TEST_MODULE);
    UpdateManifest m = manifest(cached, c.version);
    switch (c.damage) {
    case Damage::None:
        storeModule(cached, m);
        break;
    case Damage::NoStoredConfig:
        storeModule(cached, m);
        // Removed after the store, so the module file stays in place with nothing that names it.
        fs::remove(ModuleCache::configFile());
        break;
    case Damage::UnparsableConfig:
        storeModule(cached, m);
        // The text breaks off inside the version element: 1.4 could be read from it, but it is not
        // well-formed XML.
        write(ModuleCache::configFile(), std::string("<config><version>1.4"));
        break;
    case Damage::NoModuleFile:
        write(ModuleCache::configFile(), m.storedConfig());
        break;
    case Damage::ForeignKey: {
        // A fresh key pair signs the otherwise unchanged manifest. Version and hash still fit the
        // module, which leaves the key as the only reason to refuse it.
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        m.signature = m.signWith(toHex(sk, sizeof sk));
        storeModule(cached, m);
        break;
    }
    case Damage::VersionEdited:
        // The signature was made while the version was 1.3. As a number 99 beats 1.34, so a
        // comparison of versions alone would load the cached module.
        m.version = "99";
        storeModule(cached, m);
        break;
    case Damage::BytesAltered: {
        rt::Bytes other = cached;
        // XOR with a value other than zero is sure to change the byte, and the length stays the
        // same. The file still gets the name the manifest's hash gives it, so only hashing the
        // content can show the difference.
        other[other.size() / 2] ^= 0x5A;
        write(ModuleCache::moduleFile(m.sha256), other);
        write(ModuleCache::configFile(), m.storedConfig());
        break;
    }
    case Damage::OldFormat:
        // Here m is not stored at all. The plain 1.4 is above 1.34, so it is the absent manifest
        // that has to keep the packed module in use.
        write(storage / "ZantorWeb.so", cached);
        write(ModuleCache::configFile(), std::string("<config><version>1.4</version></config>"));
        break;
    }
    bootWithoutLogin();
    ASSERT_TRUE(view().moduleShown());
    // A refused update falls back to the packed file, and the empty window list below shows that
    // this happens without a message.
    EXPECT_EQ(view().moduleFile(),
              c.cachedLoaded ? ModuleCache::moduleFile(m.sha256) : install / LoaderView::MODULE_FILE);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(view().packedVersion(), 1.34);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherVersionChoice,
    ::testing::Values(ChoiceCase{"Newer1_4", "1.4", Damage::None, true},
                      ChoiceCase{"Older1_100", "1.100", Damage::None, false},
                      ChoiceCase{"Equal", "1.34", Damage::None, false},
                      ChoiceCase{"NotANumber", "new", Damage::None, false},
                      ChoiceCase{"NoStoredConfig", "1.4", Damage::NoStoredConfig, false},
                      ChoiceCase{"UnparsableConfig", "1.4", Damage::UnparsableConfig, false},
                      ChoiceCase{"NoModuleFile", "1.4", Damage::NoModuleFile, false},
                      ChoiceCase{"ForeignKey", "1.4", Damage::ForeignKey, false},
                      ChoiceCase{"VersionEdited", "1.3", Damage::VersionEdited, false},
                      ChoiceCase{"BytesAltered", "1.4", Damage::BytesAltered, false},
                      ChoiceCase{"OldFormat", "1.4", Damage::OldFormat, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

class LauncherCache : public LauncherTest {};

// A signed update built for another runtime (the launcher was reinstalled) no
// longer loads: the packed module runs instead, without a message.
TEST_F(LauncherCache, ASignedCachedModuleThatNoLongerLoadsGivesWayToThePackedOne) {
    // By version and signature the stored 1.4 would win over the packed 1.34, so the fallback here
    // comes from the failed load and not from the choice between versions. The version reported
    // afterwards has to be that of the module that runs.
    installModule();
    storeModule(fileBytes(ZANTOR_TEST_MODULE_OTHER), "1.4");
    bootWithoutLogin();
    expectRunning(install / LoaderView::MODULE_FILE);
    EXPECT_EQ(view().currentVersion(), 1.34);
}

// The cleaning must spare the one module the stored config names: ZantorWeb-0123.so looks like a
// cached module too but goes, since no config refers to it.
TEST_F(LauncherCache, WhatAStoppedUpdateLeftBehindGoesAtStartUp) {
    installModule();
    const rt::Bytes cached = fileBytes(ZANTOR_TEST_MODULE);
    storeModule(cached, "1.4");
    const std::string kept = ModuleCache::moduleFile(sha256Hex(cached)).filename().string();
    // The temporaries are those of every save the cache makes, a stop inside one
    // leaving "<file>.tmp.<pid>.<n>".
    for (const char* stale : {"ZantorWeb.download", "ZantorWeb-0123.so", "config.xml.new",
                              "config.xml.tmp.77.1", "config.xml.new.tmp.77.2", "trial.xml.tmp.77.3",
                              "refused.txt.tmp.8.14", "ZantorWeb.so", "ZantorWeb.so.sig"})
        write(storage / stale, std::string("stale"));
    // Not temporaries of the cache's files: kept.
    for (const char* other : {"zantor.store", "config.xml.tmp.77", "trial.xml.tmp.x.1", "notes.tmp.1.2"})
        write(storage / other, std::string("{}"));
    bootWithoutLogin();
    expectRunning(storage / kept);
    // Order counts in this comparison as well as the names. The survivors each miss one part of
    // the pattern: config.xml.tmp.77 has no second number, trial.xml.tmp.x.1 has a letter for the
    // process id, and notes.tmp.1.2 has the right ending on a name that is not the cache's.
    EXPECT_EQ(storageNames(),
              (std::vector<std::string>{kept, "config.xml", "config.xml.tmp.77", "notes.tmp.1.2",
                                        "trial.xml.tmp.x.1", "zantor.store"}));
}

class LauncherFatal : public LauncherTest {};

// Nothing is installed beforehand, so the very first read fails. The player's message names the
// file, while the system's reason goes to the log only.
TEST_F(LauncherFatal, AnUnreadablePackedConfigurationEndsWithCodeOneOnceClosed) {
    bootWithoutLogin();
    auto open = windows();
    ASSERT_EQ(open.size(), 1u);
    const auto file = (install / "config.xml").string();
    EXPECT_EQ(text(*open[0]), "无法读取" + file + "，应用程序可能已损坏。请重新安装后再重试。");
    EXPECT_TRUE(inLog(file + ": No such file or directory")) << log();
    EXPECT_EQ(open[0]->groupButton->numChildren(), 1);
    // A minute on the loop's clock would fire a timer that closed the window or quit; the exit
    // code may come from the button alone.
    rt::Loop::instance().advance(60000);
    EXPECT_TRUE(quits.empty()) << "the message stays until the player closes it";
    close(*open[0], open[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

TEST_F(LauncherFatal, AMissingPackedModule) {
    // A readable configuration gets the start past its first step, so the failure comes from the
    // module file, as the state checked at the end confirms.
    write(install / "config.xml", rt::writePackedConfig({"1.34", "/u"}));
    bootWithoutLogin();
    auto open = windows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(text(*open[0]), "读取游戏文件失败，请重新安装后再重试。");
    EXPECT_TRUE(inLog("ZantorWeb.so: No such file or directory")) << log();
    EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
}

TEST_F(LauncherFatal, AModuleThatDoesNotLoadShowsTheFatalMessageAndLogsItsError) {
    write(install / "config.xml", rt::writePackedConfig({"1.34", "/u"}));
    // The file exists and can be read, so this differs from the missing module: the load itself
    // fails. With no cached update stored either, there is nothing to fall back on and the error
    // is fatal.
    fs::copy_file(ZANTOR_TEST_MODULE_OTHER, install / LoaderView::MODULE_FILE);
    bootWithoutLogin();
    auto open = windows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(text(*open[0]), "加载游戏文件失败，请重新安装后再重试。");
    // The launcher's own number is taken from the constant, so the check survives a change of the
    // interface; 999 is fixed in the other test module.
    EXPECT_TRUE(inLog("the module was built for interface 999, not " + std::to_string(rt::MODULE_INTERFACE)))
        << log();
    EXPECT_FALSE(view().moduleShown());
    close(*open[0], open[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}
