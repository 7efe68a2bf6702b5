// The back and menu keys, the fit of the module in the view, the message window
// and the launcher's settings.
#include "LauncherFixture.h"

#include "utils/LauncherSettings.h"
#include "utils/NETLog.h"

namespace {

// A hardware key as the window sends it: on the stage.
bool press(int keyCode) {
    // dispatch() returns false when a listener has prevented the default reaction, and the tests
    // below read the result in that sense.
    rt::KeyboardEvent e(rt::ev::KEY_DOWN, keyCode);
    return rt::Stage::instance().dispatch(e);
}

} // namespace

class LauncherKeys : public LauncherTest {};

// One run takes the back key through three states in turn: no module, an open view menu, and a
// module with the menu closed. Only the first ends the application.
TEST_F(LauncherKeys, BackKeyTable) {
    installModule();
    start();
    // No module yet (the SDK login): the application ends at once.
    EXPECT_TRUE(press(rt::shell::KEY_BACK));
    EXPECT_EQ(quits, std::vector<int>{0});
    // Emptied so that the later checks see only exits caused after this point.
    quits.clear();

    sdkInit({{"code", "0"}, {"jcid", "1"}, {"haslogin", "0"}});
    ASSERT_TRUE(view().moduleShown());
    app->application().setViewMenuOpen(true);
    // An open view menu takes the key for itself: it closes, and the module's log shows no back
    // call. The next press, with the menu closed, reaches the module.
    press(rt::shell::KEY_BACK);
    EXPECT_FALSE(app->application().viewMenuOpen());
    EXPECT_EQ(gameLog().find("back"), std::string::npos);

    EXPECT_FALSE(press(rt::shell::KEY_BACK)) << "the system's own reaction is prevented";
    EXPECT_NE(gameLog().find("back;"), std::string::npos);
    EXPECT_TRUE(quits.empty());

    EXPECT_FALSE(app->application().active());
    // The menu key makes the application active, and neither this nor the back key before it has
    // ended it.
    press(rt::shell::KEY_MENU);
    EXPECT_TRUE(app->application().active());
    EXPECT_TRUE(quits.empty());
}

TEST_F(LauncherKeys, BackKeyWhileAnUpdateDownloadsEndsTheApplication) {
    installModule();
    bootWithoutLogin();
    gameRoot()->dispatch(rt::StatusEvent("test:newVersion", ""));
    // The offer of version 2 is answered but the download that follows is not, which holds the
    // view in the download state while the key is pressed.
    http->answer(http->openRequests().back()->id,
                 rt::FakeHttpReply::text(offer("2", "http://x/m", fileBytes(ZANTOR_TEST_MODULE))));
    settle();
    ASSERT_EQ(view().state(), LoaderView::S_DOWNLOAD_MODULE);
    press(rt::shell::KEY_BACK);
    EXPECT_EQ(quits, std::vector<int>{0});
}

TEST_F(LauncherKeys, BackKeyOnAFatalMessageEndsWithCodeOne) {
    bootWithoutLogin(); // no packed configuration: fatal
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_FALSE(press(rt::shell::KEY_BACK));
    // The exit code comes only after the window has faded out, so the clock is moved past the
    // whole fade with some margin.
    rt::Loop::instance().advance(PopUpWindowSkin::FADE_MS + 100);
    EXPECT_EQ(quits, std::vector<int>{1}) << "a failure never ends as a success";
    EXPECT_TRUE(windows().empty());
}

struct FitCase {
    const char* name;
    double width, height; // the module's design size on a 480 x 800 view
    // The expected scale, and the holder's offset inside the view.
    double scale, x, y;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class LauncherFit : public LauncherTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LauncherFit, FittedUniformlyAndCentred) {
    const FitCase& c = GetParam();
    // Both sizes are set before the module is installed and started, so that they are in place
    // when it is fitted.
    rt::Settings::set("testModule.width", std::to_string(c.width));
    rt::Settings::set("testModule.height", std::to_string(c.height));
    installModule();
    bootWithoutLogin();
    ASSERT_TRUE(view().moduleShown());
    const auto& holder = *view().component();
    EXPECT_DOUBLE_EQ(holder.scaleX(), c.scale);
    EXPECT_DOUBLE_EQ(holder.scaleY(), c.scale);
    EXPECT_NEAR(holder.x(), c.x, 1e-9);
    EXPECT_NEAR(holder.y(), c.y, 1e-9);
    EXPECT_TRUE(view().pattern()->visible()) << "the uncovered border shows the pattern";
    EXPECT_EQ(view().pattern()->area(), (rt::Rect{0, 0, 480, 800}));
}

// The scale is the smaller of 480/width and 800/height, and the space left over is halved. Wide:
// 0.75 against 1.67 gives 0.75, a height of 360 and y = (800 - 360) / 2 = 220. Tall: 1.5 against
// 0.83 gives 0.83, a width of about 266.7 and x of about 106.7. Design: 1.5 against 1.67 gives
// 1.5, a height of 720 and y = 40.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LauncherFit,
    ::testing::Values(FitCase{"Wide", 640, 480, 0.75, 0, 220},
                      FitCase{"Tall", 320, 960, 800.0 / 960, (480 - 320 * 800.0 / 960) / 2, 0},
                      FitCase{"Design", 320, 480, 1.5, 0, 40}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(LauncherMessageWindow, WidthCentreButtonsAndClose) {
    rt::Loop::instance().useVirtualClock();
    // The two widths fall on either side of the limit: 480 leaves 380, so the window is capped at
    // 320 and x is 80; 300 leaves 200, so the window is 200 wide and x is 50.
    for (double layer : {480.0, 300.0}) {
        rt::Stage::instance().reset();
        rt::Stage::instance().setSize(layer, 600);
        auto window = MessageWindow::show(nullptr, "一条很长的消息，需要换行才能放进窗口里面去。",
                                          MessageWindow::OK | MessageWindow::NO);
        EXPECT_DOUBLE_EQ(window->width(), std::min(320.0, layer - 100));
        EXPECT_DOUBLE_EQ(window->x(), (layer - window->width()) / 2);
        EXPECT_DOUBLE_EQ(window->y(), (600 - window->height()) / 2);
        EXPECT_EQ(window->groupButton->numChildren(), 2);
        EXPECT_EQ(window->buttonNo->parent(), window->groupButton.get());
        // A button that was not asked for still exists as an object but has no parent, so pointers
        // to it stay usable.
        EXPECT_EQ(window->buttonCancel->parent(), nullptr);

        unsigned detail = 0;
        auto l = window->listen(
            rt::ev::CLOSE, [&](rt::Event& e) { detail = static_cast<rt::shell::CloseEvent&>(e).detail; });
        // The bounds are taken in stage coordinates, because the tap is given to the stage and not
        // to the button.
        rt::Rect b = window->buttonNo->getBounds(nullptr);
        rt::Stage::instance().tap(b.x + b.width / 2, b.y + b.height / 2);
        rt::Loop::instance().advance(PopUpWindowSkin::FADE_MS + 100);
        EXPECT_EQ(detail, MessageWindow::NO);
        EXPECT_FALSE(window->isOpen());
        EXPECT_EQ(window->parent(), nullptr);
    }
}

// A window opens closed and fades its chrome in; a button fades it out, and only
// then is it removed and its close event sent, once.
TEST(LauncherMessageWindow, TheSkinFadesInOnOpeningAndOutBeforeClosing) {
    auto& loop = rt::Loop::instance();
    loop.useVirtualClock();
    // The test looks at the alpha halfway through a fade, so frames have to tick while the virtual
    // clock advances.
    loop.setFrameTicking(true);
    rt::Stage::instance().reset();
    rt::Stage::instance().setSize(480, 800);
    auto window = MessageWindow::show(nullptr, "消息", MessageWindow::OK | MessageWindow::CANCEL);
    EXPECT_EQ(window->skin->currentState(), "normal");
    EXPECT_TRUE(window->skin->chrome->visible());
    EXPECT_EQ(window->skin->chrome->alpha(), 0) << "the fade starts from the closed state";
    loop.advance(PopUpWindowSkin::FADE_MS + 100);
    EXPECT_EQ(window->skin->chrome->alpha(), 1);

    std::vector<unsigned> closes;
    auto l = window->listen(rt::ev::CLOSE, [&](rt::Event& e) {
        closes.push_back(static_cast<rt::shell::CloseEvent&>(e).detail);
    });
    auto tap = [](const rt::DisplayObject& button) {
        rt::Rect b = button.getBounds(nullptr);
        rt::Stage::instance().tap(b.x + b.width / 2, b.y + b.height / 2);
    };
    tap(*window->buttonCancel);
    EXPECT_EQ(window->skin->currentState(), "closed");
    EXPECT_TRUE(window->isOpen()) << "still there while it fades";
    // A second button tapped during the fade must not count. The list of closes at the end holds
    // CANCEL alone, so the first choice stands and the event is sent once.
    tap(*window->buttonOK);
    loop.advance(90); // one frame into the fade
    EXPECT_GT(window->skin->chrome->alpha(), 0);
    EXPECT_LT(window->skin->chrome->alpha(), 1);
    loop.advance(PopUpWindowSkin::FADE_MS);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->skin->chrome->visible());
    EXPECT_EQ(closes, std::vector<unsigned>{MessageWindow::CANCEL});
}

// Disabled halves the alpha of the skin itself, while closed and normal fade its chrome. Closing
// hides the chrome only after the fade, but opening shows it at once, and normal also brings the
// skin's own alpha back to 1.
TEST(LauncherMessageWindow, SkinStates) {
    rt::Loop::instance().useVirtualClock();
    PopUpWindowSkin skin;
    skin.setCurrentState("disabled");
    EXPECT_EQ(skin.alpha(), 0.5);
    skin.setCurrentState("closed");
    rt::Loop::instance().advance(PopUpWindowSkin::FADE_MS + 100);
    EXPECT_FALSE(skin.chrome->visible());
    skin.setCurrentState("normal");
    EXPECT_TRUE(skin.chrome->visible());
    rt::Loop::instance().advance(PopUpWindowSkin::FADE_MS + 100);
    EXPECT_EQ(skin.chrome->alpha(), 1);
    EXPECT_EQ(skin.alpha(), 1);
}

// With debug off, push() keeps nothing and send() makes no request. The fake transport is
// installed first so that any request would be recorded.
TEST(LauncherNetLog, StaysSilentWhileSwitchedOff) {
    auto http = rt::FakeHttpTransport::install();
    auto& log = NETLog::getInstance();
    EXPECT_FALSE(log.debug);
    log.push("SDKLogin", "invoked");
    log.send();
    EXPECT_TRUE(log.buffer().empty());
    EXPECT_TRUE(http->requests().empty());
}

class LauncherSettingsFile : public LauncherTest {};

// The domain is given in both places and the command line wins. The account server stands only in
// the file and is kept, and the relative storage path is resolved against the install directory.
TEST_F(LauncherSettingsFile, TheCommandLineOverridesTheSettingsFile) {
    write(install / "settings.xml",
          std::string(
              "<settings><domain>http://game.test</domain><accountServer>http://acc.test</accountServer>"
              "<storage>data</storage></settings>"));
    const char* argv[] = {"zantor",       "--install", install.c_str(), "--domain", "http://other.test",
                          "--screenshot", "x.png"};
    auto line = LauncherSettings::parse(7, argv);
    ASSERT_TRUE(line.ok()) << line.error();
    // Arguments the parser does not know are handed on in their order, values included.
    EXPECT_EQ(line->others, (std::vector<std::string>{"--screenshot", "x.png"}));
    ASSERT_TRUE(LauncherSettings::apply(*line).ok());
    EXPECT_EQ(rt::Files::installDirectory(), install);
    EXPECT_EQ(rt::Files::storageDirectory(), install / "data");
    EXPECT_EQ(rt::Settings::get(rt::Settings::keyDomain), "http://other.test");
    EXPECT_EQ(rt::Settings::get(rt::Settings::keyAccountServer), "http://acc.test");

    // An option without its value is an error, not an empty setting.
    const char* bad[] = {"zantor", "--domain"};
    EXPECT_FALSE(LauncherSettings::parse(2, bad).ok());
}
