#pragma once
// What the bag and the shop do alike when they are removed: back on the home screen
// the selected general is the first again, and their item grid goes with them.
#include <memory>

class GridViewMediator;

namespace itemscreens {

void leave(std::shared_ptr<GridViewMediator>& grid);

} // namespace itemscreens
