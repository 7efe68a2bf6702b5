#pragma once
// The story scenes' table: 13 scenes of lines [speaker, portrait class, text],
// played by the scene player.
#include <string>

#include "mvc/Mvc.h"

using rt::Json;

class SceneChatProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "SceneChatProxy";

    SceneChatProxy();

    // Scene n at n; the table of the scenes' texts unless changed.
    Json ChatList;

    // The lines of scene n, or an empty list when there is no scene n.
    Json getChatMsgs(int64_t n) const;
};
