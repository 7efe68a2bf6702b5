#pragma once
// Plain events between the game and the launcher, besides status events. The game
// dispatches the first three on its root; the launcher the others on the stage.
#include <string>

class ExternalEvent {
  public:
    static inline const std::string EXT_NEW_VERSION_FOUND = "extNewVersionFound";
    static inline const std::string EXT_RELOAD_GAME = "extReloadGame";
    static inline const std::string EXT_QUIT = "extQuit";
    static inline const std::string EXT_BACK_KEY_DOWN = "extBackKeyDown";
    static inline const std::string EXT_UPDATE_SUCCEEDED = "extUpdateSucceeded";
    // Never sent by the launcher; the stage still listens for it.
    static inline const std::string EXT_UPDATE_FAILED = "extUpdateFailed";
};
