#pragma once
// The small menus the roster opens at a tapped row or icon: made once by class,
// scaled 1.5 with their origin at the target's centre, over a mask that closes
// them when tapped. One menu at a time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Event.h"

class RowMenus {
  public:
    using ButtonAction =
        std::function<void(const std::string& button, const std::shared_ptr<rt::DisplayObject>&)>;

    RowMenus(std::shared_ptr<rt::DisplayObjectContainer> screen, std::vector<std::string> buttons,
             ButtonAction onButton, std::function<void()> onMask);

    // Opens the menu of that instance name (made from the class on first use) at
    // the target.
    void open(const std::string& name, const std::string& className, const rt::DisplayObject& target);
    void close();
    // Closes the menu of that name if shown and forgets it: the next opening makes
    // a new one.
    void drop(const std::string& name);
    bool isOpen() const { return shown_ != nullptr; }
    // The menu of that name, once made.
    std::shared_ptr<rt::MovieClip> menu(const std::string& name) const;

  private:
    std::shared_ptr<rt::MovieClip> make(const std::string& name, const std::string& className);

    std::shared_ptr<rt::DisplayObjectContainer> screen_;
    std::vector<std::string> buttons_;
    ButtonAction onButton_;
    std::function<void()> onMask_;
    std::map<std::string, std::shared_ptr<rt::MovieClip>> menus_;
    std::shared_ptr<rt::MovieClip> mask_;
    std::shared_ptr<rt::MovieClip> shown_;
    rt::Listeners listeners_;
};
