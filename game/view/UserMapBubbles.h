#pragma once
// The bubbles over a city's six buildings, one per building by its state code,
// on the city's bubble layer. Both city screens keep one.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"

class UserMapBubbles {
  public:
    static constexpr int kBuildings = 6;
    // The bubble of a state code: "1" upgrade, "2" mine, "3" levy, "4" and "5" the
    // tavern's mark; none for any other code.
    static const char* bubbleClass(const std::string& state);

    // The layer the bubbles lie on; it takes no taps.
    std::shared_ptr<rt::Sprite> makeLayer();
    // For each building with a state: a bubble of the same class stays, another is
    // replaced; a new one is centred over its building, 10 px above it.
    void fresh(const std::vector<std::string>& states,
               const std::function<std::shared_ptr<rt::DisplayObject>(int)>& buildingButton,
               const std::array<std::string, kBuildings>& names);
    void remove(int building);
    const std::shared_ptr<rt::MovieClip>& at(int building) const {
        return bsArr_[static_cast<size_t>(building)];
    }

  private:
    std::shared_ptr<rt::Sprite> layer_;
    std::array<std::shared_ptr<rt::MovieClip>, kBuildings> bsArr_{};
};
