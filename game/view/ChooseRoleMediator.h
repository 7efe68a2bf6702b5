#pragma once
// The role choice: one row per role the account holds on the chosen server; a tap
// logs that role in. More roles than fit on the screen are shown a page at a time
// through the shared pager.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class Page;

class ChooseRoleMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ChooseRoleMediator";
    // Where the first row goes in the list clip, and the gap between rows.
    static constexpr double kFirstRowX = 20;
    static constexpr double kFirstRowY = 80;
    static constexpr double kRowGap = 6;
    // Rows on one page: they end above the pager.
    static constexpr size_t kRowsPerPage = 5;

    explicit ChooseRoleMediator(View view = nullptr);

    const std::vector<std::shared_ptr<rt::MovieClip>>& rows() const { return rows_; }

  private:
    void onShow() override;
    void onHide() override;
    std::shared_ptr<rt::MovieClip> addRow(const Json& role);
    void showPage(uint32_t page);
    void choose(const rt::MovieClip* row);

    std::vector<std::shared_ptr<rt::MovieClip>> rows_;
    std::map<const rt::MovieClip*, std::string> userIds_;
    std::shared_ptr<Page> pager_;
};
