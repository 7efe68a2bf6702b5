#pragma once
// Server rows, the same in both server screens: a row clip with txt_name, btn_btn,
// mc_new and mc_status that remembers the host of its entry. A tap on a row sets
// the game endpoint and announces the account there.
#include <map>
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/Value.h"

class SrvRows {
  public:
    // Fills the row from a server entry {mc, zt, url, ...} and shows it.
    void rendSrv(const std::shared_ptr<rt::MovieClip>& row, const rt::Json& entry);
    // Hooks the row's button: a tap chooses the server the row shows. The listener
    // goes into the screen's list.
    void hook(const std::shared_ptr<rt::MovieClip>& row, rt::Listeners& listeners);

  private:
    void choose(const rt::MovieClip* row);
    std::map<const rt::MovieClip*, std::string> hosts_;
};
