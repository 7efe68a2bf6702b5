#pragma once
// The whole server list, five servers a page.
#include <memory>
#include <string>

#include "view/FullScreenMediator.h"
#include "view/SrvRows.h"

class AdAllSrvMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdAllSrvMediator";
    static constexpr int kRows = 5;

    explicit AdAllSrvMediator(View view = nullptr);

    int curPage = 0;   // the page shown, from 0
    int pageCount = 0; // index of the last page
    int allCount = 0;  // number of servers

  private:
    void onShow() override;
    void drawPage();
    void onPageUp();
    void onPageDown();
    void onBack();

    Json srvList_;
    SrvRows rows_;
};
