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

AdAllSrvMediator::AdAllSrvMediator(std::shared_ptr<rt::DisplayObjectContainer> view)
    : FullScreenMediator(NAME, std::move(view)) {
    srvList_ = AdLoginMediator::loginProxy()->srvList;
    if (!srvList_.is_array()) srvList_ = Json::array();
    thisMc = rt::Assets::instance().createAs<rt::MovieClip>("AllSrvUi");
    if (!thisMc) {
        rt::Assets::instance().reportMissing("assets", "AllSrvUi");
        thisMc = std::make_shared<rt::MovieClip>();
    }
    thisMc->setName("allSrvUi");
    for (int i = 0; i < kRows; ++i)
        rows_.hook(rt::need<rt::MovieClip>(*thisMc, rowName(i)));
    auto on = [this](const char* name, void (AdAllSrvMediator::*action)()) {
        if (auto button = rt::need(*thisMc, name))
            listeners_ += button->listen(rt::ev::CLICK, [this, action](rt::Event&) { (this->*action)(); });
    };
    on("btn_pageUp", &AdAllSrvMediator::onPageUp);
    on("btn_pageDown", &AdAllSrvMediator::onPageDown);
    on("btn_fh", &AdAllSrvMediator::onBack);

    allCount = static_cast<int>(srvList_.size());
    if (allCount == 0)
        pageCount = 0;
    else if (allCount % kRows == 0)
        pageCount = allCount / kRows - 1;
    else
        pageCount = allCount / kRows;
    curPage = 0;
    drawPage();
}

void AdAllSrvMediator::onRegister() {
    if (view()) view()->addChild(thisMc);
    sendNotification(GameFacade::UPDATE_CLIP);
    sendNotification(GameFacade::RENDER_OK);
}

void AdAllSrvMediator::onRemove() {
    listeners_.clear();
    rows_.clear();
    thisMc->removeFromParent();
}

void AdAllSrvMediator::drawPage() {
    if (curPage > pageCount) curPage = pageCount;
    if (curPage < 0) curPage = 0;
    if (auto up = rt::need(*thisMc, "btn_pageUp")) up->setVisible(curPage != 0);
    if (auto down = rt::need(*thisMc, "btn_pageDown")) down->setVisible(curPage != pageCount);
    for (int i = 0; i < kRows; ++i) {
        auto row = rt::need<rt::MovieClip>(*thisMc, rowName(i));
        if (!row) continue;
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
