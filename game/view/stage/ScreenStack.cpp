#include "view/stage/ScreenStack.h"

#include <algorithm>
#include <iostream>

#include "GameFacade.h"
#include "model/GameProxy.h"
#include "utils/ReplyFields.h"
#include "view/FullScreenMediator.h"
#include "view/ScreenRegistry.h"

namespace {

ScreenStack::MissingScreen& missingScreen() {
    static ScreenStack::MissingScreen handler;
    return handler;
}

void reportMissing(const std::string& name) {
    if (auto handler = missingScreen()) return handler(name);
    std::cerr << "stage: a switch to the screen \"" << name << "\", which is not built\n";
}

// The status a screen saved; null when it is no full screen or never set one.
rt::Json statusOf(const std::shared_ptr<mvc::Mediator>& screen) {
    auto full = std::dynamic_pointer_cast<FullScreenMediator>(screen);
    return full ? full->status : rt::Json();
}

} // namespace

void ScreenStack::switchWindow(const rt::Json& request) {
    if (!game_) return;
    auto& stack = game_->MODEL_STACK;
    const int level = replyfields::asInt(request, "showLevel");
    const rt::Json& target = replyfields::field(request, "targetMediator");

    // A switch that cannot show its screen changes nothing: no note, no stack change.
    if (level == 0) {
        if (stack.size() < 2 || !ScreenRegistry::hasScreen(stack[stack.size() - 2].mediator)) return;
    } else if (level == 1 || level == 2) {
        if (!target.is_string()) return;
        if (!ScreenRegistry::hasScreen(target.get<std::string>())) {
            reportMissing(target.get<std::string>());
            // The screen that asked to be replaced is done with: back to the one the
            // player came from.
            if (level == 1) switchWindow(rt::Json{{"showLevel", 0}});
            return;
        }
    } else {
        return;
    }

    std::shared_ptr<mvc::Mediator> leavingScreen;
    if (!stack.empty()) {
        leavingScreen = facade().retrieveMediator(stack.back().mediator);
        noteLeaving();
        sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    }
    const rt::Json leavingStatus = statusOf(leavingScreen);

    if (level == 0) {
        game_->outStack();
    } else if (level == 1) {
        game_->outStack();
        game_->inStack({target.get<std::string>(), leavingStatus});
    } else {
        if (!leavingStatus.is_null() && !stack.empty()) stack.back().status = leavingStatus;
        game_->inStack({target.get<std::string>(), rt::Json()});
    }
    auto shown = showTop();
    // A screen that drew at once has already sent the left one away.
    unbuilt_ = level == 2 && isLeaving(leavingScreen.get()) ? shown : nullptr;
}

void ScreenStack::setMissingScreenHandler(MissingScreen handler) {
    missingScreen() = std::move(handler);
}

void ScreenStack::switchToRoot(const std::string& screen) {
    if (!game_ || !ScreenRegistry::hasScreen(screen)) return;
    noteLeaving();
    unbuilt_.reset();
    game_->MODEL_STACK.clear();
    game_->inStack({screen, rt::Json()});
    showTop();
}

// Every screen that was left goes now that a screen replacing it is ready; one
// that was already replaced under its name is no longer registered and stays gone.
void ScreenStack::screenReady() {
    unbuilt_.reset();
    auto leaving = std::move(leaving_);
    leaving_.clear();
    for (const auto& screen : leaving)
        facade().removeMediator(screen);
}

bool ScreenStack::leaveUnbuiltPush() {
    auto screen = std::move(unbuilt_);
    unbuilt_.reset();
    if (!game_ || !screen || game_->MODEL_STACK.size() < 2) return false;
    if (facade().retrieveMediator(game_->MODEL_STACK.back().mediator) != screen) return false;
    game_->outStack();
    facade().removeMediator(screen);
    // The screen in view takes the top again as it is; one that is gone is made anew.
    auto shown = facade().retrieveMediator(game_->MODEL_STACK.back().mediator);
    auto kept = std::find(leaving_.begin(), leaving_.end(), shown);
    if (shown && kept != leaving_.end()) {
        leaving_.erase(kept);
        return true;
    }
    noteLeaving();
    showTop();
    return true;
}

bool ScreenStack::isLeaving(const mvc::Mediator* screen) const {
    return screen && std::any_of(leaving_.begin(), leaving_.end(),
                                 [screen](const auto& left) { return left.get() == screen; });
}

std::vector<std::string> ScreenStack::names() const {
    std::vector<std::string> out;
    if (!game_) return out;
    for (const auto& entry : game_->MODEL_STACK)
        out.push_back(entry.mediator);
    return out;
}

// Notes the top entry's screen, by instance, for removal once the next screen is ready.
void ScreenStack::noteLeaving() {
    const auto* top = game_ ? game_->currentSkin() : nullptr;
    if (!top) return;
    auto screen = facade().retrieveMediator(top->mediator);
    if (!screen) return;
    if (std::find(leaving_.begin(), leaving_.end(), screen) == leaving_.end()) leaving_.push_back(screen);
}

// Constructs the top entry's screen, gives it the entry's status and registers it
// (and gives it).
// A screen of a name that is still registered replaces that one (its removal runs).
std::shared_ptr<FullScreenMediator> ScreenStack::showTop() {
    if (game_->MODEL_STACK.empty()) return nullptr;
    const std::string name = game_->MODEL_STACK.back().mediator;
    auto screen = ScreenRegistry::makeScreen(name, game_->rootMC);
    if (!screen) return nullptr;
    const auto* top = game_->currentSkin();
    if (top && !top->status.is_null()) screen->status = top->status;
    facade().registerMediator(screen);
    return screen;
}
