#pragma once
// The launcher as a player starts it: the build's install directory, a fresh
// storage directory, the settings pointing at the scripted local server, the
// real libcurl client and the real clock. The game is reached only through the
// display tree below the shown module's root, tapped and typed into on the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZantorMobile.h"
#include "rt/ChannelSdk.h"
#include "rt/Display.h"
#include "rt/Http.h"
#include "rt/Loop.h"
#include "rt/ModuleLoader.h"
#include "rt/Settings.h"
#include "rt/System.h"
#include "rt/TextField.h"
#include "server/TestGameServer.h"
#include "support/TempDir.h"
#include "utils/LauncherSettings.h"
#include "views/LoaderView.h"

class LauncherRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Loop::instance().useRealClock();
        rt::Stage::instance().reset();
        rt::Stage::instance().setSize(480, 800);
        rt::Settings::clear();
        rt::ChannelSdk::clearExtensions();
        rt::Http::setTransport(nullptr);
        rt::System::setQuitHandler([this](int code) { quits.push_back(code); });
        ASSERT_TRUE(server.start(0));

        ASSERT_FALSE(temp.path.empty());
        storage = temp.path / "storage";
        std::filesystem::create_directories(storage);
        const std::string base = "http://" + server.host();
        const std::string install = ZANTOR_INSTALL_LAYOUT;
        const std::string dir = storage.string();
        const char* argv[] = {"zantor",   "--install",  install.c_str(),    "--storage", dir.c_str(),
                              "--domain", base.c_str(), "--account-server", base.c_str()};
        auto line = LauncherSettings::parse(static_cast<int>(std::size(argv)), argv);
        ASSERT_TRUE(line.ok()) << line.error();
        ASSERT_TRUE(line->others.empty());
        auto applied = LauncherSettings::apply(*line);
        ASSERT_TRUE(applied.ok()) << applied.error();
        beforeStart();

        app = std::make_unique<ZantorMobile>();
        app->start();
    }

    // Runs once the settings are in place, before the launcher starts.
    virtual void beforeStart() {}

    void TearDown() override {
        app.reset();
        rt::Loop::instance().runPending();
        // A fresh client closes the kept-alive connections, so the server need not
        // wait them out before it stops.
        rt::Http::setTransport(rt::makeCurlTransport());
        server.stop();
        rt::Http::setTransport(nullptr);
        rt::System::setQuitHandler(nullptr);
    }

    // Runs the real loop until the condition holds; false after the time allowed.
    static bool runUntil(const std::function<bool()>& done, double ms = 10000) {
        if (done()) return true;
        auto& loop = rt::Loop::instance();
        auto check = loop.setInterval(
            [&] {
                if (done()) loop.quit(0);
            },
            5);
        auto giveUp = loop.setTimeout([&] { loop.quit(1); }, ms);
        return loop.run() == 0;
    }
    // Runs the real loop for a while, whatever happens.
    static void runFor(double ms) {
        auto& loop = rt::Loop::instance();
        auto stop = loop.setTimeout([&] { loop.quit(0); }, ms);
        loop.run();
    }

    LoaderView& view() { return app->view(); }

    // The shown module's root, as the launcher holds it.
    rt::DisplayObject* gameRoot() {
        rt::Module* m = view().module();
        return m && view().moduleShown() ? m->root().get() : nullptr;
    }
    rt::DisplayObject* find(std::string_view path) {
        auto* root = gameRoot();
        return root ? rt::findByPath(*root, path) : nullptr;
    }
    // On the stage and shown all the way up.
    bool showing(std::string_view path) {
        auto* obj = find(path);
        if (!obj || obj->stage() != &rt::Stage::instance()) return false;
        for (const rt::DisplayObject* o = obj; o; o = o->parent())
            if (!o->visible()) return false;
        return true;
    }
    bool appears(std::string_view path, double ms = 10000) {
        return runUntil([&] { return showing(path); }, ms);
    }
    std::string textOf(std::string_view path) {
        auto* tf = dynamic_cast<rt::TextField*>(find(path));
        return tf ? tf->text() : "(no text field at " + std::string(path) + ")";
    }

    // A finger on the centre of what is shown at path; the object hit must be it or
    // one of its parts.
    void tap(std::string_view path) {
        auto* obj = find(path);
        ASSERT_NE(obj, nullptr) << "nothing at " << path << "; screens: " << layer("r");
        auto keep = obj->self();
        const rt::Rect b = obj->getBounds(nullptr);
        rt::DisplayObject* hit = rt::Stage::instance().tap(b.x + b.width / 2, b.y + b.height / 2);
        ASSERT_NE(hit, nullptr) << "the tap on " << path << " hit nothing";
        EXPECT_TRUE(within(*hit, *keep))
            << "the tap on " << path << " hit " << (gameRoot() ? rt::pathOf(*gameRoot(), *hit) : "") << " ("
            << hit->className() << ")";
    }
    // Taps the field and types on the keyboard into whatever took the focus.
    void typeInto(std::string_view path, std::string_view text) {
        tap(path);
        auto* focused = rt::Stage::instance().focus();
        ASSERT_NE(focused, nullptr) << "the tap on " << path << " focused nothing";
        ASSERT_EQ(focused, find(path));
        auto keep = focused->self();
        while (focused->length() > 0)
            focused->backspace();
        focused->typeText(text);
    }

    // Instance names of the children of a layer of the game root ("r", "a", ...).
    std::string layer(std::string_view name) {
        auto* l = dynamic_cast<rt::DisplayObjectContainer*>(find(name));
        if (!l) return "(no layer " + std::string(name) + ")";
        std::string out;
        for (const auto& c : l->children())
            out += (out.empty() ? "" : ",") + (c->name().empty() ? c->className() : c->name());
        return out;
    }

    std::vector<std::string> tasks() const {
        std::vector<std::string> out;
        for (const auto& hit : server.hits())
            out.push_back(hit.param("task"));
        return out;
    }
    size_t hitsOf(const std::string& task) const {
        const auto all = tasks();
        return static_cast<size_t>(std::count(all.begin(), all.end(), task));
    }
    // A field of the last request the server heard.
    std::string last(const std::string& key) const { return server.hits().back().param(key); }

    // No overlay over the game and nothing waiting for the server.
    bool idle() {
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    // The screen layer shows that clip alone, and nothing is waiting.
    bool only(const std::string& clip, double ms = 10000) {
        return runUntil([&] { return layer("r") == clip; }, ms) && idle();
    }
    // Types the account in on the login screen and takes the recommended server.
    void logIn(std::string_view account, std::string_view password) {
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
        typeInto("r.loginUI.txt_zh", account);
        typeInto("r.loginUI.txt_mm", password);
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(appears("r.chooseSrvUi.mc_tj.btn_btn")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        tap("r.chooseSrvUi.mc_tj.btn_btn");
    }

    TestGameServer server{ZANTOR_SERVER_FIXTURES};
    TempDir temp{"zantor-road"};
    std::filesystem::path storage;
    std::unique_ptr<ZantorMobile> app;
    std::vector<int> quits;

  private:
    static bool within(const rt::DisplayObject& hit, const rt::DisplayObject& obj) {
        for (const rt::DisplayObject* o = &hit; o; o = o->parent())
            if (o == &obj) return true;
        return false;
    }
};
