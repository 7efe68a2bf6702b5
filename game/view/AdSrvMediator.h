#pragma once
// The server choice: the recommended server and the two the account visited most
// recently, with the way to the whole list. A tap on a server sets the game
// endpoint and announces the account there.
#include <map>
#include <memory>
#include <string>

#include "rt/Event.h"
#include "view/FullScreenMediator.h"

class AdSrvMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdSrvMediator";

    explicit AdSrvMediator(View view = nullptr);

    // Server rows, the same in both server screens: a row clip with txt_name,
    // btn_btn, mc_new and mc_status that remembers the host of its entry.
    class Rows {
      public:
        // Fills the row from a server entry {mc, zt, url, ...} and shows it.
        void rendSrv(const std::shared_ptr<rt::MovieClip>& row, const Json& entry);
        // Hooks the row's button: a tap chooses the server the row shows. The
        // listener goes into the screen's list.
        void hook(const std::shared_ptr<rt::MovieClip>& row, rt::Listeners& listeners);

      private:
        void choose(const rt::MovieClip* row);
        std::map<const rt::MovieClip*, std::string> hosts_;
    };

  private:
    void onShow() override;
    void onAll();
    void onBack();

    Rows rows_;
};
