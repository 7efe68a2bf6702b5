#pragma once
// The game as a test sees it: a headless stage on the virtual clock (TestStage),
// the fake HTTP transport, a stand-in launcher that plays the start-up exchange
// with the game's root, and short ways to tap, type, answer the pending request and read what the
// player would see. Tests of the game read as a short story in these terms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mvc/Mvc.h"
#include "rt/Display.h"
#include "rt/TextField.h"
#include "rt/Value.h"
#include "rt/testing/FakeHttp.h"
#include "support/TestStage.h"

class zantor_main;

// Hears the notification names it is given and keeps each one's name and body.
class NotificationLog : public mvc::Mediator {
  public:
    struct Heard {
        std::string name;
        rt::Json body;
        std::string type;
    };
    NotificationLog(std::string name, std::vector<std::string> interests)
        : mvc::Mediator(std::move(name)), interests_(std::move(interests)) {}
    std::vector<std::string> listNotificationInterests() const override { return interests_; }
    void handleNotification(const mvc::Notification& n) override;

    std::vector<std::string> names() const;
    bool heard(std::string_view name) const;
    size_t count(std::string_view name) const;
    // The body of the latest one of that name; null when none came.
    rt::Json last(std::string_view name) const;
    std::vector<Heard> log;
    std::function<void(const mvc::Notification&)> onHear;

  private:
    std::vector<std::string> interests_;
};

// The launcher's side of the start-up exchange, as the real launcher plays it.
struct LauncherFacts {
    uint32_t jcid = 0;
    bool haslogin = false;
    bool haspay = false;
    bool hascenter = false;
    std::string sid = "<root><uid>u1</uid><token>t1</token></root>";
    std::string qd = "pellow1_1";
};

class GameHarness : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the game's root, puts it on the stage and plays the start-up codes.
    void boot(const LauncherFacts& facts = {});
    std::shared_ptr<zantor_main> root;
    LauncherFacts facts;
    // Status codes and plain events the game sent to the launcher, in order.
    std::vector<std::string> toLauncher;
    // Levels of the status codes the game sent, by position in toLauncher.
    std::vector<std::string> toLauncherLevels;

    // Moves the virtual clock forward, running everything due.
    static void advance(double ms);
    // Runs what is due now (posted replies included).
    static void settle();

    // Finds an object by its display path from the game root ("r.loginUi.btn_dl").
    rt::DisplayObject* find(std::string_view path) const;
    // As find, failing the test when the path leads nowhere.
    rt::DisplayObject* need(std::string_view path) const;
    rt::TextField* field(std::string_view path) const;
    // A tap on the object at path (mouseDown, mouseUp and click, bubbling).
    void tap(std::string_view path);
    // A finger on the stage: pressed on the centre of what path shows (or at a
    // point), moved to points, lifted. Each runs what is due afterwards.
    void press(std::string_view path);
    void pressAt(rt::Point at);
    void moveTo(rt::Point at);
    void releaseAt(rt::Point at);
    // The centre of the object at path, on the stage.
    rt::Point centreOf(std::string_view path) const;
    // Answers the alert on top as the player would: its close button, or its one
    // button. Fails the test when no alert is shown.
    void closeAlert();
    // Types text into the input field at path (restrict and maxChars apply).
    void type(std::string_view path, std::string_view text);
    // Replaces the text of the field at path as a player clearing it and typing would.
    void setText(std::string_view path, std::string_view text);

    // The fake transport and the request the game waits for.
    rt::FakeHttpTransport& http() const { return *http_; }
    const rt::FakeHttpTransport::Request* pending() const;
    // A query field of the pending request ("" when absent).
    std::string param(std::string_view key) const;
    std::string task() const { return param("task"); }
    // What a command's request must carry: its option and task, these fields with
    // these values, and none of the fields named as absent.
    struct Expected {
        std::string option, task;
        std::vector<std::pair<std::string, std::string>> fields{};
        std::vector<std::string> absent{};
    };
    // Checks the pending request against it (failures name the task).
    void expectRequest(const Expected& expected) const;
    // Answers the pending request with a record; `rsn` is filled from its `ssn` when
    // the record has none. Then delivers it.
    void reply(rt::Json record);
    // Answers the pending request with raw text and delivers it.
    void replyText(std::string text);
    // Fails the pending request in transport and delivers the failure.
    void failTransport(std::string message = "connection refused");

    // The facade of the game and a log of the names given.
    static mvc::Facade& facade();
    std::shared_ptr<NotificationLog> listen(std::vector<std::string> names, std::string as = "TestLog");

    // The screen stack's class names, bottom first.
    std::vector<std::string> stack() const;
    // Instance names of the children of a layer ("r", "a", "e", "l", ...).
    std::vector<std::string> layer(std::string_view name) const;

    // Web addresses the game opened.
    std::vector<std::string> opened;
    // A switch to a screen that is not built fails the test, unless the test named
    // the screen here first (a stand-in is the other way).
    void allowMissingScreen(const std::string& name) { allowedMissing_.push_back(name); }
    // The screens not built that switches asked for, in order.
    std::vector<std::string> missingScreens;

  private:
    TestStage testStage_;
    std::shared_ptr<rt::FakeHttpTransport> http_;
    // Connection settings a test may change, put back after it.
    int64_t maxReplyBytes_ = 0;
    std::string accountDomain_, gameDomain_;
    std::vector<rt::Listener> launcherListeners_;
    std::vector<std::string> allowedMissing_;
};
