#pragma once
// The player's screens reached directly from the stack: stand-ins for the screens
// they lead to, a switch, and readers of texts and frames.
#include <string>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "support/GameHarness.h"
#include "support/LoginSteps.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using rt::Json;

class PlayerScreens : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        user = facade().retrieve<UserInfoProxy>();
        city = facade().retrieve<CityInfoProxy>();
        ASSERT_TRUE(user && city);
        presses = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, ReceiveServerEvent::RECEIVE_ERROR_TIP},
                         "PressLog");
    }

    static void standIn(const std::string& name) {
        ScreenRegistry::addScreen(name, [name](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<StandInScreen>(name, view);
        });
    }
    // Pushes the screen as a button of another screen would.
    void open(const std::string& screen) {
        stage::switchTo(screen, stage::ShowLevel::Push);
        settle();
    }

    std::string text(std::string_view path) const {
        auto* f = field(path);
        return f ? f->text() : std::string();
    }
    int frame(std::string_view path) const {
        auto* clip = dynamic_cast<rt::MovieClip*>(need(path));
        return clip ? clip->currentFrame() : 0;
    }
    // Shown: the object and all its parents are visible.
    bool shown(std::string_view path) const {
        for (auto* obj = find(path); obj; obj = obj->parent())
            if (!obj->visible()) return false;
        return find(path) != nullptr;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& h : presses->log)
            if (h.name == ReceiveServerEvent::RECEIVE_ERROR_TIP) out.push_back(h.body.value("msg", ""));
        return out;
    }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<NotificationLog> presses;
};
