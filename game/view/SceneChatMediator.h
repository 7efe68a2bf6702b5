#pragma once
// The story-scene player. Told a scene with SCENE_CHAT_START, it lays the scene
// over the game on the pop-up layer: speaker and player lines typed out in two
// speech boxes, narration at once in its own box, and the unlock box that hands
// over a chapter key. Taps on the scene move it on; the skip button ends it. It
// reports how the scene ended with SCENE_CHAT_CLOSE (0 to the end, 1 skipped) and
// stays registered until whoever registered it removes it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "view/PopUpMediator.h"

namespace rt {
class TextField;
}

class SceneChatMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "SceneChatMediator";
    // Milliseconds between two typed characters.
    static constexpr double TYPING_MS = 60;

    // Line kinds.
    enum Kind { Speaker = 0, Player = 1, Narration = 2, UnlockBox = 3 };

    SceneChatMediator();

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The scene on show, -1 for none.
    int scene() const { return gk; }
    // Whether a line is being typed.
    bool typing() const { return intervalObj.pending(); }

  private:
    void onShow() override;
    void onHide() override;

    void show(int n);
    void tapScene();
    void next();
    void speak();
    void narrate();
    void unlockBox();
    void showKey(const Json& key, const std::string& keyName, const std::string& iconClass);
    void kqHandler();
    void gbclickHandler();
    void takeLine();
    void jumpHandler();
    void over(int how);
    void tidy();

    void startTyping(const std::shared_ptr<rt::TextField>& field, const std::string& text);
    void textIntervalH();
    void stopTyping();

    std::shared_ptr<rt::MovieClip> part(const char* name) const;

    int gk = -1;
    Json chatArr = Json::array();
    size_t maxProcess = 0;
    size_t nowProcess = 0;
    Json itemArr;
    int nowType = Speaker;
    size_t nowStep = 0;
    size_t maxStep = 0;
    bool upside = false;
    std::optional<std::string> lastUser;
    bool clickable = false;
    rt::TaskHandle intervalObj;

    // The line being typed: its field, its text and where each character ends.
    std::shared_ptr<rt::TextField> typingField_;
    std::string typingText_;
    std::vector<size_t> ends_;
    // The unlock box: the key it shows, and whether the missing-key alert is up.
    Json keyWid_;
    bool waitingForAlert_ = false;
};
