/*
 * Builds a row for each role once when the screen is shown; turning a page afterwards only changes
 * which rows are visible and where they stand. The roles come from multiRoleData of the user
 * record. A tap finds the role's user id by the address of the tapped row, writes it to the user
 * record and starts the login. Hiding the screen drops rows, ids and pager together.
 */
#include "view/ChooseRoleMediator.h"

#include "GameFacade.h"
#include "model/LoginProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/Page.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"

using namespace replyfields;

namespace {
// Level digits: white, 11 apart, 2 to the right of the level caption.
constexpr double kDigitWidth = 11;
constexpr double kDigitGap = 2;
} // namespace

ChooseRoleMediator::ChooseRoleMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"xzjs", "chooserole"}) {}

void ChooseRoleMediator::onShow() {
    ready();

    auto user = GameFacade::getInstance().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    const Json roles = user ? user->multiRoleData : Json::array();
    for (const Json& role : records(roles))
        if (!addRow(role)) break;

    pager_ = rt::need<Page>(*thisMc, "page");
    if (pager_) {
        // Rounds up to whole pages: 11 rows give (11 + 4) / 5 = 3, and no rows give 0.
        const size_t pages = (rows_.size() + kRowsPerPage - 1) / kRowsPerPage;
        pager_->setPageMax(static_cast<uint32_t>(pages));
        pager_->setPage(1);
        for (const char* step : {Page::PAGE_UP, Page::PAGE_DOWN})
            listeners() += pager_->listen(step, [this](rt::Event&) { showPage(pager_->page()); });
    }
    // Called directly, so the rows are placed even when the pager clip is missing.
    showPage(1);
}

std::shared_ptr<rt::MovieClip> ChooseRoleMediator::addRow(const Json& role) {
    auto row = createClip("xzjs_item");
    if (!row) return nullptr;
    row->setName("role_" + std::to_string(rows_.size()));
    if (auto vip = rt::need<rt::MovieClip>(*row, "vip_mc"))
        vip->gotoAndStop(rt::addSat(asInt(role, "vip"), 1));
    if (auto avatar = rt::need<rt::MovieClip>(*row, "avatar_mc"))
        avatar->gotoAndStop(rt::addSat(asInt(role, "xb"), 1));
    if (auto name = rt::need<rt::TextField>(*row, "nc_txt")) name->setText(asText(role, "nc"));
    if (auto caption = rt::need(*row, "lv_mc")) {
        TimeFormater::Placement at{caption->x() + caption->width() + kDigitGap, caption->y(), kDigitWidth};
        TimeFormater::addNumberByMc(valueOr(role, "dj", 0), "bai_number", *row, at, 1);
    }
    // The row's address can serve as key because rows_ keeps the clip alive until onHide clears
    // both.
    userIds_[row.get()] = asText(role, "userId");
    onTap(row, [this, key = row.get()] { choose(key); });
    thisMc->addChild(row);
    rows_.push_back(row);
    return row;
}

// The rows of the page (from 1) are shown one below the other; the others hidden.
void ChooseRoleMediator::showPage(uint32_t page) {
    // Page 0 counts as page 1, since 0 - 1 would wrap in unsigned arithmetic. Page 2 starts at
    // index 5.
    const size_t first = (page > 0 ? page - 1 : 0) * kRowsPerPage;
    double y = kFirstRowY;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const auto& row = rows_[i];
        const bool onPage = i >= first && i < first + kRowsPerPage;
        row->setVisible(onPage);
        if (!onPage) continue;
        row->moveTo(kFirstRowX, y);
        y += row->height() + kRowGap;
    }
}

void ChooseRoleMediator::choose(const rt::MovieClip* row) {
    auto it = userIds_.find(row);
    if (it == userIds_.end()) return;
    if (auto bg = row->child<rt::MovieClip>("bg")) bg->gotoAndStop(2);
    auto& facade = GameFacade::getInstance();
    // login() takes no id, so the chosen one is stored first.
    if (auto user = facade.retrieve<UserInfoProxy>(UserInfoProxy::NAME)) user->userid = it->second;
    if (auto login = facade.retrieve<LoginProxy>(LoginProxy::NAME)) login->login();
}

void ChooseRoleMediator::onHide() {
    for (const auto& row : rows_)
        row->removeFromParent();
    rows_.clear();
    userIds_.clear();
    pager_.reset();
}
