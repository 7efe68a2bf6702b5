// Which module file is loaded: the packed one or a newer, signed cached one.
#include "LauncherFixture.h"

struct ChoiceCase {
    const char* name;
    const char* stored; // stored configuration text, null: none
    bool moduleFile;    // a cached module file exists
    bool goodSignature; // its signature verifies
    bool cachedLoaded;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class LauncherVersionChoice : public LauncherTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LauncherVersionChoice, Table) {
    const ChoiceCase& c = GetParam();
    installModule(ZANTOR_TEST_MODULE, "1.34");
    const rt::Bytes cached = fileBytes(ZANTOR_TEST_MODULE);
    if (c.moduleFile) {
        write(storage / LoaderView::MODULE_FILE, cached);
        rt::Bytes other = cached;
        other[other.size() / 2] ^= 0x5A;
        write(storage / LoaderView::SIGNATURE_FILE, sign(c.goodSignature ? cached : other));
    }
    if (c.stored) write(storage / LoaderView::CONFIG_FILE, std::string(c.stored));
    bootWithoutLogin();
    ASSERT_TRUE(view().moduleShown());
    EXPECT_EQ(view().moduleFile(),
              c.cachedLoaded ? storage / LoaderView::MODULE_FILE : install / LoaderView::MODULE_FILE);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(view().packedVersion(), 1.34);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherVersionChoice,
    ::testing::Values(
        ChoiceCase{"Newer1_4", "<config><version>1.4</version></config>", true, true, true},
        ChoiceCase{"Older1_100", "<config><version>1.100</version></config>", true, true, false},
        ChoiceCase{"Equal", "<config><version>1.34</version></config>", true, true, false},
        ChoiceCase{"NoStoredConfig", nullptr, true, true, false},
        ChoiceCase{"NotANumber", "<config><version>new</version></config>", true, true, false},
        ChoiceCase{"Unparsable", "<config><version>1.4", true, true, false},
        ChoiceCase{"NoModuleFile", "<config><version>1.4</version></config>", false, true, false},
        ChoiceCase{"SignatureFails", "<config><version>1.4</version></config>", true, false, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

class LauncherFatal : public LauncherTest {};

TEST_F(LauncherFatal, AnUnreadablePackedConfigurationEndsWithCodeOneOnceClosed) {
    bootWithoutLogin();
    auto open = windows();
    ASSERT_EQ(open.size(), 1u);
    const auto file = (install / "config.xml").string();
    EXPECT_EQ(text(*open[0]),
              "No such file or directory\n\n无法读取" + file + "，应用程序可能已损坏。请重新安装后再重试。");
    EXPECT_EQ(open[0]->groupButton->numChildren(), 1);
    rt::Loop::instance().advance(60000);
    EXPECT_TRUE(quits.empty()) << "the message stays until the player closes it";
    tapOn(*open[0]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}

TEST_F(LauncherFatal, AMissingPackedModule) {
    write(install / "config.xml", rt::writePackedConfig({"1.34", "/u"}));
    bootWithoutLogin();
    auto open = windows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(text(*open[0]), "No such file or directory\n\n读取游戏文件失败，请重新安装后再重试。");
    EXPECT_EQ(view().state(), LoaderView::S_LOAD_MODULE);
}

TEST_F(LauncherFatal, AModuleThatDoesNotLoadShowsItsErrorThenTheFatalMessage) {
    write(install / "config.xml", rt::writePackedConfig({"1.34", "/u"}));
    fs::copy_file(ZANTOR_TEST_MODULE_OTHER, install / LoaderView::MODULE_FILE);
    bootWithoutLogin();
    auto open = windows();
    ASSERT_EQ(open.size(), 2u);
    const std::string error =
        "the module was built for interface 999, not " + std::to_string(rt::MODULE_INTERFACE);
    EXPECT_EQ(text(*open[0]), error);
    EXPECT_EQ(text(*open[1]), error + "\n\n加载游戏文件失败，请重新安装后再重试。");
    EXPECT_FALSE(view().moduleShown());
    tapOn(*open[1]->buttonOK);
    EXPECT_EQ(quits, std::vector<int>{1});
}
