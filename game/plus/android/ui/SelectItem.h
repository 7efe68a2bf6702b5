#pragma once
// One row of the recharge pickers (the clip ChongItem): an id, a shown text and a
// selection mark. A tap on the row while it is not selected dispatches EVT_CLICK.
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/Event.h"

namespace rt {
class TextField;
}

class SelectItem : public rt::MovieClip {
  public:
    static constexpr const char* EVT_CLICK = "EVT_CLICK";

    // Finds _txt, _btn and _bg and starts unselected (called once built).
    void built();

    void setTxt(std::string id, const std::string& text);
    const std::string& id() const { return id_; }
    std::string text() const;
    bool select() const { return selected_; }
    void setSelect(bool on);
    // Stops answering taps (the rows are being replaced).
    void removeClickHandler();

  private:
    std::string id_;
    bool selected_ = false;
    std::shared_ptr<rt::TextField> txt_;
    std::shared_ptr<rt::MovieClip> btn_;
    std::shared_ptr<rt::DisplayObject> bg_;
    rt::Listener tap_;
};
