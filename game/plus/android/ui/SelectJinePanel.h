#pragma once
// The recharge's picker (the clip JineSelectPanelUI) of an amount or a payment
// method: a column of SelectItem rows, one of them selected, and an OK button that
// dispatches EVT_OK on the panel. The owner reads `selected` and removes the panel;
// there is no cancel.
#include <cstdint>
#include <memory>
#include <vector>

#include "plus/android/ui/SelectItem.h"
#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/Value.h"

class SelectJinePanel : public rt::MovieClip {
  public:
    static constexpr int JINE = 1;
    static constexpr int FANGSHI = 2;
    static constexpr const char* EVT_OK = "EVT_OK";
    // Rows stand one under the other with this much between them.
    static constexpr double kRowGap = 2;

    // A new picker of the kind, from the catalogue.
    static std::shared_ptr<SelectJinePanel> create(int kind);

    // Finds titleMc and okBtn and hooks OK (called once built).
    void built();

    int selectKind() const { return kind_; }
    void setSelectKind(int kind);
    // Replaces the rows: for methods one per method record (id czfsid, text mc), for
    // amounts one per amount text (no id).
    void setItems(const rt::Json& list);
    const std::vector<std::shared_ptr<SelectItem>>& items() const { return items_; }
    // The index of the row selected; one outside the rows selects none.
    int32_t selected() const { return selected_; }
    void setSelected(int32_t index);

  private:
    void clearItems();
    void placeOk();

    int kind_ = JINE;
    int32_t selected_ = 0;
    std::vector<std::shared_ptr<SelectItem>> items_;
    rt::Listeners itemTaps_;
    std::shared_ptr<rt::MovieClip> title_;
    std::shared_ptr<rt::DisplayObject> ok_;
    rt::Listener okTap_;
    double firstRowY_ = 0;
};
