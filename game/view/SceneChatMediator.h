#pragma once
// The story-scene player as far as the campaign needs it: told the scene with
// SCENE_CHAT_START, it lays the scene over the game on the pop-up layer and, once
// the player reads it to its end or skips it, takes it away and reports how it
// ended with SCENE_CHAT_CLOSE (0 to the end, 1 skipped). It stays registered until
// whoever registered it removes it. The scenes' own lines come with the guide.
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class SceneChatMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "SceneChatMediator";

    SceneChatMediator();

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The scene on show, -1 for none.
    int scene() const { return scene_; }

  private:
    void onHide() override;
    void play(int scene);
    void end(int how);

    int scene_ = -1;
};
