#pragma once
// The arena's rules tab: the rules drawn in its clip, the tabs and the close
// button; it asks for nothing.
#include <string>

#include "view/FullScreenMediator.h"

class LeitaiGuizeMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "LeitaiGuizeMediator";

    explicit LeitaiGuizeMediator(View view = nullptr);

  private:
    void onShow() override;
    void close();
};
