#include "view/ZhuLuGjdlMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZhuLuGjdlMediatorLang.h"
#include "model/ResProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

using namespace replyfields;
using Lang_ = ZhuLuGjdlMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kClip{"ZhuLuGjdlMc", ZhuLuGjdlMediator::NAME};
// A status of an empty list.
constexpr double kNone = 1021;

std::string rowName(int32_t k) {
    return "row_" + std::to_string(k);
}

// A count kept as a whole number where it is one.
Json number(double v) {
    if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    return v;
}

double timeOf(const Json& entry) {
    const double left = asNumber(entry, "time");
    return std::isnan(left) ? 0 : left;
}

// Seconds of a tick as counted: none for a tick that cannot be read.
double secondsOf(double s) {
    return std::isfinite(s) && s > 0 ? s : 0;
}

} // namespace

ZhuLuGjdlMediator::ZhuLuGjdlMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip, placeLater) {}

std::vector<std::string> ZhuLuGjdlMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER, Event::RECEIVE_ZHULU_GJDL};
}

void ZhuLuGjdlMediator::handleNotification(const mvc::Notification& n) {
    auto keep = keepAlive();
    if (n.getName() == Event::RECEIVE_ZHULU_GJDL) return onList(n.json());
    if (n.getName() == GameFacade::SECOND_TIMER) tick(n.number());
}

void ZhuLuGjdlMediator::onShow() {
    res_ = ModelTable::ensure<ResProxy>();
    onTap("btn_fh", [this] { back(); });
    for (int32_t k = 0; k < ROWS; ++k)
        showChild(rowName(k), false);
    ask(false);
}

void ZhuLuGjdlMediator::ask(bool silent) {
    if (!res_) return;
    requesting_ = true;
    res_->getZhuLuGjdl(field(zydInfo, "zydid"), silent);
}

// Every answer ends the request. A refused first list shows the server's word and
// leaves; a refused poll keeps the list shown and the polling rhythm.
void ZhuLuGjdlMediator::onList(const Json& reply) {
    if (!requesting_) return;
    requesting_ = false;
    const double code = replyfields::status(reply);
    if (code != 0 && code != kNone) {
        if (shown_) return;
        stage::showRefusal(reply);
        stage::switchTo("", stage::ShowLevel::Back);
        return;
    }
    list_ = res_ && res_->gjdl.is_array() ? res_->gjdl : Json::array();
    redraw();
}

void ZhuLuGjdlMediator::redraw() {
    if (!shown_) {
        shown_ = true;
        ready();
        placeClip();
        sendNotification(GameFacade::RENDER_OK);
    }
    for (int32_t k = 0; k < ROWS; ++k)
        drawRow(k, static_cast<size_t>(k) < list_.size() ? &list_[static_cast<size_t>(k)] : nullptr);
}

void ZhuLuGjdlMediator::drawRow(int32_t k, const Json* entry) {
    auto row = rt::need<rt::MovieClip>(*thisMc, rowName(k));
    if (!row) return;
    row->setVisible(entry != nullptr);
    if (!entry) return;
    if (auto time = rt::need<rt::TextField>(*row, "txt_time"))
        time->setText(TimeFormater::SecondsToSFormate(timeOf(*entry)));
    if (auto place = rt::need<rt::TextField>(*row, "txt_mc")) place->setText(asText(zydInfo, "dd"));
    if (auto info = rt::need<rt::TextField>(*row, "txt_info"))
        info->setHtmlText(sprintf(Lang_::lang1, Lang::escapeHtml(asText(*entry, "wjmc")),
                                  Lang::escapeHtml(asText(*entry, "jlmc"))));
}

// While a request is out the seconds wait for the next poll; a short list is asked
// for again once more than five seconds are counted, else the times count down.
void ZhuLuGjdlMediator::tick(double seconds) {
    const double s = secondsOf(seconds);
    if (requesting_) {
        allPassTime_ += s;
        return;
    }
    if (!shown_) return;
    requestInterval_ += allPassTime_ + s;
    allPassTime_ = 0;
    if (list_.size() < static_cast<size_t>(ROWS) && requestInterval_ > POLL_AFTER) {
        requestInterval_ = 0;
        ask(true);
        return;
    }
    for (Json& entry : list_)
        entry["time"] = number(timeOf(entry) - s);
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const Json& e) { return !(timeOf(e) > 0); }),
                list_.end());
    redraw();
}

void ZhuLuGjdlMediator::back() {
    if (requesting_) return;
    stage::switchTo("", stage::ShowLevel::Back);
}
