#pragma once
// The item grid: a page of rows by columns of cells over a list of item records
// (or shop entries), with icon, count, enhancement badge, quality frame, locks past
// the capacity and one selected cell. A tapped cell is announced with
// UPDATE_TOOL_INFO and its record. Registered under one fixed name, so one grid at
// a time; the screen that registers it removes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Event.h"
#include "view/PopUpMediator.h"

class GridViewMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "GridViewMediator";
    // Body: the record of the tapped cell, or none.
    static inline const std::string UPDATE_TOOL_INFO = "u t i";

    struct Layout {
        int32_t rows = 1, columns = 1;
        double x = 0, y = 0;
        double xGap = 0, yGap = 4;
        bool clickable = true;
    };
    // The grid goes into parent at (x, y); an absent list is an empty one.
    GridViewMediator(View parent, const Layout& layout, Json list, int32_t capacity);

    // The records shown, indexed over all pages.
    Json list = Json::array();
    // The cell last tapped.
    std::shared_ptr<rt::MovieClip> curMc;

    // Takes the page, the list and a capacity (0 keeps the current one), redraws,
    // announces no selection when asked, then RENDER_OK.
    void refreshGridData(int32_t page, Json list, int32_t capacity = 0, bool notify = true);
    void flipPage(int32_t page);
    // Selects the cell of that entry as a tap would; without notify, silently.
    // False when this page shows no such entry.
    bool setSelectStatus(const Json& wid, bool notify = true);
    void removeSelectStatus();

    int32_t page() const { return page_; }
    int32_t capacity() const { return capacity_; }
    int32_t selectedIndex() const { return selected_; }
    int32_t cellsPerPage() const { return layout_.rows * layout_.columns; }

  protected:
    void onShow() override;
    void onHide() override;

  private:
    struct Cell {
        std::shared_ptr<rt::MovieClip> clip;
        int32_t index = 0;
        Json record;
        rt::Listener tap;
    };
    void buildCells();
    void draw();
    void reset(Cell& cell);
    void drawRecord(Cell& cell);
    void lock(Cell& cell);
    void tapCell(Cell& cell);
    static void selection(const Cell& cell, bool on);

    Layout layout_;
    int32_t capacity_ = 0;
    int32_t page_ = 0;
    int32_t selected_ = -1;
    bool silent_ = false;
    std::vector<Cell> cells_;
};
