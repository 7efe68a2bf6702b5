/*
 * Pages through the server list that the login model holds when the screen is built. The
 * constructor takes the list, hooks the five row clips once and works out the last page index.
 * After that the page buttons only change curPage and call drawPage, which fills or hides the same
 * five clips.
 */
#include "view/AdAllSrvMediator.h"

#include "GameFacade.h"
#include "model/LoginProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/AdLoginMediator.h"
#include "view/StageBodies.h"

namespace {
std::string rowName(int i) {
    return "mc_srv_" + std::to_string(i);
}
} // namespace

AdAllSrvMediator::AdAllSrvMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"AllSrvUi", "allSrvUi"}) {
    auto login = AdLoginMediator::loginProxy();
    srvList_ = login && login->srvList.is_array() ? login->srvList : Json::array();
    for (int i = 0; i < kRows; ++i)
        rows_.hook(rt::need<rt::MovieClip>(*thisMc, rowName(i)), listeners());
    onTap("btn_pageUp", &AdAllSrvMediator::onPageUp);
    onTap("btn_pageDown", &AdAllSrvMediator::onPageDown);
    onTap("btn_fh", &AdAllSrvMediator::onBack);

    allCount = static_cast<int>(srvList_.size());
    // pageCount is an index, so a full last page needs one less: 10 servers give 10 / 5 - 1 = 1,
    // while 11 give 11 / 5 = 2.
    if (allCount == 0)
        pageCount = 0;
    else if (allCount % kRows == 0)
        pageCount = allCount / kRows - 1;
    else
        pageCount = allCount / kRows;
    curPage = 0;
    drawPage();
}

void AdAllSrvMediator::onShow() {
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void AdAllSrvMediator::drawPage() {
    // The page handlers step curPage without a check; this clamp keeps index from going negative
    // or beyond the last page.
    if (curPage > pageCount) curPage = pageCount;
    if (curPage < 0) curPage = 0;
    if (auto up = rt::need(*thisMc, "btn_pageUp")) up->setVisible(curPage != 0);
    if (auto down = rt::need(*thisMc, "btn_pageDown")) down->setVisible(curPage != pageCount);
    for (int i = 0; i < kRows; ++i) {
        auto row = rt::need<rt::MovieClip>(*thisMc, rowName(i));
        if (!row) continue;
        // The third row (i = 2) of page index 1 shows server 1 * 5 + 2 = 7. From allCount on there
        // is no server, so the row is hidden.
        const int index = curPage * kRows + i;
        if (index < allCount)
            rows_.rendSrv(row, srvList_[static_cast<size_t>(index)]);
        else
            row->setVisible(false);
    }
    if (auto info = rt::need<rt::TextField>(*thisMc, "txt_pageInfo"))
        info->setText(std::to_string(curPage + 1) + "/" + std::to_string(pageCount + 1));
}

void AdAllSrvMediator::onPageUp() {
    --curPage;
    drawPage();
}

void AdAllSrvMediator::onPageDown() {
    ++curPage;
    drawPage();
}

void AdAllSrvMediator::onBack() {
    stage::switchTo("", stage::ShowLevel::Back);
}
