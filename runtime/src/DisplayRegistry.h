#pragma once
// Registries of display objects that the frame tick visits, held without owning.
#include <memory>
#include <vector>

#include "rt/Display.h"

namespace rt::detail {

class ObjectRegistry {
  public:
    void add(std::weak_ptr<DisplayObject::LifeToken> token);
    // The objects registered so far, dead ones dropped.
    std::vector<std::weak_ptr<DisplayObject::LifeToken>> snapshot();

  private:
    std::vector<std::weak_ptr<DisplayObject::LifeToken>> items_;
};

// Every clip, in the order made.
ObjectRegistry& clips();
// Every object that ever listened for ENTER_FRAME, in the order it first did.
ObjectRegistry& enterFrameObjects();

// A registered object still alive, or null.
DisplayObject* alive(const std::weak_ptr<DisplayObject::LifeToken>& token);

} // namespace rt::detail
