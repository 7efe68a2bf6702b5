/*
 * Shows recharge records a page at a time in two fixed rows. onShow prepares the clip and asks the
 * model for page 1, and each step of the pager asks for the page it then stands on. The answer
 * comes back as a notification, which sets the pager and fills the rows. Records are not kept
 * here, so going back to an earlier page asks for it again.
 */
#include "plus/android/ChongzhiJLMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "lang/view/ChonezhiJLMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "plus/android/ChongzhiMediator.h"
#include "plus/android/ChongzhiProxy.h"
#include "plus/android/event/ServerEvent.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/Page.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

void setText(const rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, child)) field->setText(text);
}

// "ID:", the id, two spaces and the name.
std::string recipient(const Json& id, const std::string& name) {
    // Id 7 with the name "Ann" gives "ID:7  Ann".
    return "ID:" + rt::toText(id) + "  " + name;
}

} // namespace

ChongzhiJLMediator::ChongzhiJLMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"ChongzhijiluUI", "ChongzhijiluUI"}) {}

std::vector<std::string> ChongzhiJLMediator::listNotificationInterests() const {
    // The one notification listened for, which is why handleNotification does not test the name.
    return {ServerEvent::RECEIVE_CZ_JL};
}

void ChongzhiJLMediator::onShow() {
    model_ = ModelTable::ensure<ChongzhiProxy>();
    sendNotification(GameFacade::RENDER_OK);
    for (const char* tab : {"tabCZ", "tabJL"})
        if (auto clip = rt::need<rt::MovieClip>(*thisMc, tab)) clip->gotoAndStop(1);
    // The taps capture nothing of this screen, so they do not depend on it while the switch
    // replaces it.
    onTap("tabCZ", [] { stage::switchTo(ChongzhiMediator::NAME, stage::ShowLevel::Replace); });
    onPress("backBtn", [] { stage::switchTo("", stage::ShowLevel::Back); });
    page_ = rt::need<Page>(*thisMc, "page");
    if (page_) {
        // Both directions share one handler, since handlePage reads the number from the pager and
        // need not know which way it went.
        for (const char* step : {Page::PAGE_UP, Page::PAGE_DOWN})
            listeners() += page_->listen(step, [this](rt::Event&) { handlePage(); });
    }
    // Hidden until an answer fills them, so that rows without a record are not on show.
    for (const char* row : {"item1", "item2"})
        if (auto clip = rt::need(*thisMc, row)) clip->setVisible(false);
    // Asked for last, when the pager and the rows are ready to take the answer.
    if (model_) model_->chongzhiJL(1);
}

void ChongzhiJLMediator::handlePage() {
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(page_));
    if (model_ && page_) model_->chongzhiJL(static_cast<int32_t>(page_->page()));
    sendNotification(GameFacade::RENDER_OK);
}

void ChongzhiJLMediator::handleNotification(const mvc::Notification& n) {
    const Json reply = n.json();
    // A refused request leaves the pager as it was. With zys 3 and page 2 it shows page 2 of 3;
    // without a page it goes back to 1.
    if (replyfields::status(reply) == 0 && page_) {
        page_->setPageMax(asUint(reply, "zys"));
        page_->setPage(carries(reply, "page") ? asUint(reply, "page") : 1);
    }
    // Independent of the status: an answer without czjl keeps the rows now on show, and ready is
    // called in either case.
    if (carries(reply, "czjl")) setList(field(reply, "czjl"));
    ready();
}

void ChongzhiJLMediator::setList(const Json& records) {
    std::vector<std::shared_ptr<rt::MovieClip>> rows;
    for (const char* name : {"item1", "item2"}) {
        auto row = rt::need<rt::MovieClip>(*thisMc, name);
        if (row) row->setVisible(false);
        // A missing row is kept as null, so that the second record still goes to "item2".
        rows.push_back(row);
    }
    size_t i = 0;
    for (const Json& record : replyfields::records(records)) {
        // Further records are ignored. ROWS must not exceed the number of names above, or the
        // index would run past rows.
        if (i == ROWS) break;
        if (auto& row = rows[i++]) {
            row->setVisible(true);
            fillRow(*row, record);
        }
    }
}

void ChongzhiJLMediator::fillRow(rt::DisplayObjectContainer& row, const Json& record) {
    setText(row, "lxTxt", asText(record, "mc"));
    setText(row, "jeTxt", asText(record, "je"));
    setText(row, "sjTxt", asText(record, "sj"));
    const Json& df = field(record, "df");
    // A df record names another player as the recipient; without one the recharge went to the
    // player's own account.
    if (df.is_object()) {
        setText(row, "dxTxt", recipient(field(df, "id"), asText(df, "nc")));
    } else if (auto user = facade().retrieve<UserInfoProxy>()) {
        setText(row, "dxTxt", recipient(Json(user->playerId), user->nickname));
    }
    // A state the records do not know leaves the text as it was.
    if (!carries(record, "zt")) return;
    // Compared as a number, so that 1 and "1" mean the same state.
    const double zt = rt::toNumber(field(record, "zt"));
    if (zt == 0) setText(row, "ztTxt", ChonezhiJLMediatorLang::zt1);
    if (zt == 1) setText(row, "ztTxt", ChonezhiJLMediatorLang::zt2);
    if (zt == 2) setText(row, "ztTxt", ChonezhiJLMediatorLang::zt3 + "," + asText(record, "message"));
}
