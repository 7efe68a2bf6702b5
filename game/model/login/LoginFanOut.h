#pragma once
// The spreading of a login or role-creation reply over the models it fills: the
// player, the city, the quests, the game's settings, the generals, the bag and
// the guide's flags; and the bag and generals pieces of a split login reply.
#include <memory>

#include "mvc/Mvc.h"

class LoginFanOut : public mvc::Notifier {
  public:
    // The main record of the reply; `isLogin` false for a role creation.
    void spread(const rt::Json& reply, bool isLogin);
    // The bag and generals pieces (also during a relogin); a piece that did not
    // arrive leaves its record as it was.
    void pieces(rt::Json bag, rt::Json generals);
    // The worn items of the generals into the bag's kind cache.
    void wornItems(const rt::Json& generals);

  private:
    void fillUser(const rt::Json& reply);
    void fillCity(const rt::Json& reply);
    void fillCityMessages(const rt::Json& reply);
    void fillQuests(const rt::Json& reply);
    void fillGame(const rt::Json& reply);
};
