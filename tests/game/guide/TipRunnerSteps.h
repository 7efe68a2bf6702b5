#pragma once
// The tip runner as the stage registers it, over small screens built here: clips
// in the game's layers whose controls report a tap the way the game's screens do
// (ON_PRESS with the control, then RENDER_OK), scripts started as the guide's
// model starts them, and taps on the stage where the player would put a finger.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "event/ReceiveServerEvent.h"
#include "game/guide/GuideSteps.h"
#include "view/ScreenRegistry.h"
#include "view/TiShiMediator.h"

class TipRunnerSteps : public GuideSteps {
  protected:
    void SetUp() override {
        GuideSteps::SetUp();
        // Past the introductory guides with no goal to claim: an ended script
        // starts no other.
        flags("11111");
        city->rw = 0;
        onTop("UserMapMediator");
        runner = std::dynamic_pointer_cast<TiShiMediator>(ScreenRegistry::makePopUp(TiShiMediator::NAME));
        ASSERT_TRUE(runner) << "the registry makes the runner";
        facade().registerMediator(runner);
        heard = listen({GameFacade::ON_PRESS, GameFacade::RENDER_OK, ReceiveServerEvent::SCENE_CHAT_START},
                       "RunnerLog");
    }

    // A screen's or pop-up's clip on top of a layer, covering the game's area.
    std::shared_ptr<rt::MovieClip> screen(const std::string& layerName, const std::string& name) {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->setName(name);
        clip->setBox({0, 0, 320, 480});
        layerOf(layerName)->addChild(clip);
        return clip;
    }
    // A part of a clip (a panel, a menu) at a place and scale.
    static std::shared_ptr<rt::MovieClip> part(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                               const std::string& name, rt::Point at = {}, double scale = 1) {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->setName(name);
        clip->moveTo(at.x, at.y);
        clip->setScaleX(scale);
        clip->setScaleY(scale);
        parent->addChild(clip);
        return clip;
    }
    // A control whose tap reports itself as the game's controls do (a pop-up that
    // closes may not redraw).
    std::shared_ptr<rt::SimpleButton> control(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                              const std::string& name, rt::Rect box,
                                              bool renderAfter = true) {
        auto button = std::make_shared<rt::SimpleButton>();
        button->setName(name);
        button->moveTo(box.x, box.y);
        button->setBox({0, 0, box.width, box.height});
        parent->addChild(button);
        std::weak_ptr<rt::SimpleButton> self = button;
        taps_ += button->listen(rt::ev::CLICK, [this, self, name, renderAfter](rt::Event&) {
            ++tapped[name];
            facade().sendNotification(GameFacade::ON_PRESS,
                                      std::static_pointer_cast<rt::DisplayObject>(self.lock()));
            if (renderAfter) facade().sendNotification(GameFacade::RENDER_OK);
        });
        return button;
    }
    // A control whose centre lies at that point of its parent.
    std::shared_ptr<rt::SimpleButton> controlAt(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                                const std::string& name, rt::Point centre,
                                                bool renderAfter = true) {
        return control(parent, name, {centre.x - 10, centre.y - 10, 20, 20}, renderAfter);
    }

    rt::DisplayObjectContainer* layerOf(const std::string& name) const {
        for (size_t i = 0; i < GameProxy::mcNameArr.size(); ++i)
            if (GameProxy::mcNameArr[i] == name) return game->mcArr[i].get();
        return nullptr;
    }

    // Starts a script as the guide's model does: the guide runs, then the runner
    // is told.
    GuideScript start(rt::Json steps) {
        auto script = std::make_shared<rt::Json>(rt::Json{{"d", std::move(steps)}});
        guide->isGuiding = true;
        facade().sendNotification(GameFacade::START_TISHI, script);
        return script;
    }
    template <class... Cells> static rt::Json step(const std::string& m, Cells... cells) {
        rt::Json list = rt::Json::array();
        (list.push_back(std::move(cells)), ...);
        return {{"m", m}, {"data", std::move(list)}};
    }
    template <class... Cells> static rt::Json homeStep(Cells... cells) {
        return step("UserMapMediator", std::move(cells)...);
    }
    // A cell: its path (or none) and its options, "t" talk, "f" mask, "m" must.
    static rt::Json cell(const std::string& btn, const std::string& opts = "") {
        rt::Json c = rt::Json::object();
        if (!btn.empty()) c["btn"] = btn;
        if (opts.find('t') != std::string::npos) c["talk"] = "主公，请看这里。";
        if (opts.find('f') != std::string::npos) c["f"] = true;
        if (opts.find('m') != std::string::npos) c["must"] = true;
        return c;
    }

    void render() {
        facade().sendNotification(GameFacade::RENDER_OK);
        settle();
    }
    void press(std::any body) {
        facade().sendNotification(GameFacade::ON_PRESS, std::move(body));
        settle();
    }
    void tapAt(rt::Point at) {
        rt::Stage::instance().tap(at.x, at.y);
        settle();
    }
    void tapBubble() {
        ASSERT_TRUE(runner->bubble()->onStage()) << "no bubble up";
        const rt::Rect b = runner->bubble()->getBounds(nullptr);
        tapAt({b.x + b.width / 2, b.y + b.height / 2});
    }

    // Where an overlay is: the layer it lies in ("" off the screen), and whether it
    // lies on top of that layer.
    std::string layerOfOverlay(const std::shared_ptr<rt::MovieClip>& overlay) const {
        return overlay && overlay->parent() ? overlay->parent()->name() : std::string();
    }
    bool overlaysDown() const {
        return !runner->hand()->parent() && !runner->bubble()->parent() && !runner->mask()->parent();
    }
    rt::Point handAt() const { return {runner->hand()->x(), runner->hand()->y()}; }
    bool ringShown() const {
        auto ring = runner->hand()->getChildByName("mc_circle");
        return ring && ring->visible();
    }
    // The cell that is current, as a place in the script.
    std::pair<size_t, size_t> at() const { return {runner->step(), runner->cell()}; }
    // Whether a finger on the control's centre would reach it.
    static bool tappable(const rt::DisplayObject& control) {
        const rt::Rect b = control.getBounds(nullptr);
        auto* hit = rt::Stage::instance().objectUnderPoint(b.x + b.width / 2, b.y + b.height / 2);
        return hit == &control;
    }

    std::shared_ptr<TiShiMediator> runner;
    std::shared_ptr<NotificationLog> heard;
    std::map<std::string, int> tapped;

  private:
    rt::Listeners taps_;
};
