/*
 * Shows windows over the rest of the stage, in a layer container kept as the stage's last child,
 * and lists the open ones in opening order. A modal window gets a shield added just before it,
 * which lies under that window and over the earlier ones. close() takes the window out first and
 * then tells its listeners. The open_ flag and the list change together, so a window is listed at
 * most once.
 */
#include <algorithm>

#include "rt/Shell.h"

namespace rt::shell {
namespace {

// Holds shared ownership, so a window stays alive while open even if its creator lets go of it.
struct Open {
    std::shared_ptr<PopUpWindow> window;
    std::shared_ptr<Sprite> shield; // null for a window that is not modal
};

std::vector<Open>& opened() {
    static std::vector<Open> list;
    return list;
}

std::shared_ptr<Sprite> makeShield() {
    auto shield = std::make_shared<Sprite>();
    shield->setName("modalShield");
    shield->graphics.beginFill(0x000000, 0.4);
    shield->graphics.drawRect(0, 0, PopUpManager::layerWidth(), PopUpManager::layerHeight());
    return shield;
}

} // namespace

void PopUpWindow::close(unsigned detail) {
    if (!open_) return;
    // The list may hold the last reference; without this one the window could be gone before its
    // close event is sent.
    auto keep = as<PopUpWindow>();
    PopUpManager::removePopUp(*this);
    CloseEvent e(detail);
    dispatch(e);
}

DisplayObjectContainer& PopUpManager::layer() {
    Stage& stage = Stage::instance();
    // Found by name on each call, so a layer lost when the stage is emptied is simply made anew.
    auto layer = stage.child<DisplayObjectContainer>("popUpLayer");
    if (!layer) {
        layer = std::make_shared<Sprite>();
        layer->setName("popUpLayer");
        stage.addChild(layer);
    }
    // Always above whatever was added to the stage since.
    if (stage.getChildIndex(layer.get()) != stage.numChildren() - 1)
        stage.setChildIndex(layer.get(), stage.numChildren() - 1);
    return *layer;
}

double PopUpManager::layerWidth() {
    return Stage::instance().stageWidth();
}
double PopUpManager::layerHeight() {
    return Stage::instance().stageHeight();
}

void PopUpManager::addPopUp(const std::shared_ptr<PopUpWindow>& window, const DisplayObject*, bool modal) {
    if (!window || window->open_) return;
    auto& popUps = layer();
    Open entry{window, modal ? makeShield() : nullptr};
    if (entry.shield) popUps.addChild(entry.shield);
    popUps.addChild(window);
    window->open_ = true;
    opened().push_back(entry);
    // Runs once the window is in the layer and listed, and before centring, so a size set here
    // counts.
    window->opened();
    centrePopUp(*window);
}

void PopUpManager::centrePopUp(PopUpWindow& window) {
    // A 300 wide window in an 800 wide layer goes to x = 250; one wider than the layer gets a
    // negative x.
    window.moveTo((layerWidth() - window.width()) / 2, (layerHeight() - window.height()) / 2);
}

void PopUpManager::removePopUp(PopUpWindow& window) {
    auto& list = opened();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Open& o) { return o.window.get() == &window; });
    if (it == list.end()) return;
    // The copy keeps window and shield alive after the erase, while they are still being taken off
    // the layer.
    Open entry = *it;
    list.erase(it);
    window.open_ = false;
    entry.window->removeFromParent();
    if (entry.shield) entry.shield->removeFromParent();
}

std::vector<std::shared_ptr<PopUpWindow>> PopUpManager::popUps() {
    std::vector<std::shared_ptr<PopUpWindow>> list;
    for (const auto& o : opened())
        list.push_back(o.window);
    return list;
}

} // namespace rt::shell
