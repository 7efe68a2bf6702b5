/*
 * Runs a three-panel search whose current panel is held in step_. The first panel picks the kind,
 * the second takes the text and asks the model, and the server's reply opens the third. Replies
 * carry no data of their own here: the rows are drawn from the model's result list and page
 * numbers. A page turn sends the stored text again, and its reply redraws the same panel. The
 * chosen entry goes out as a notification just before the pop-up removes itself.
 */
#include "view/SearchMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/SearchMediatorLang.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// Null while no GameProxy is registered. The constructor reads it once, so the proxy has to be
// there before the pop-up is made.
std::shared_ptr<rt::DisplayObjectContainer> alertLayer() {
    auto game = GameFacade::getInstance().retrieve<GameProxy>();
    return game ? game->alertMc : nullptr;
}

void setText(const rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, child)) field->setText(text);
}

} // namespace

SearchMediator::SearchMediator() : PopUpMediator(NAME, alertLayer()) {}

std::vector<std::string> SearchMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST};
}

// The order of the two tests matters: showResults sets step_ to 3, so the first reply builds the
// panel and falls through to fill it. Later replies just redraw the rows, and a reply during step
// 1 is ignored.
void SearchMediator::handleNotification(const mvc::Notification&) {
    if (step_ == 2) showResults();
    if (step_ == 3) drawRows();
}

void SearchMediator::onShow() {
    model_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    showChoice();
}

// One panel at a time: the new one takes the old one's place in the alert layer,
// and the old one's taps go with it.
void SearchMediator::showPanel(const std::string& className) {
    showClip({className, className});
    // Hooked again for each panel, as the earlier hook left with its clip.
    onTap("close_btn", [this] { close(); });
}

// Reads thisMc unchecked, so a panel must be up first; callers test the result for null.
std::shared_ptr<rt::MovieClip> SearchMediator::child(const char* name) const {
    return rt::need<rt::MovieClip>(*thisMc, name);
}

// --- step 1: the kind of search -----------------------------------------------------

void SearchMediator::showChoice() {
    step_ = 1;
    showPanel("search1");
    if (auto title = child("title")) title->gotoAndStop("cz");
    onTap("btn0", [this] { showInput(Kind::Id); });
    onTap("btn1", [this] { showInput(Kind::Name); });
}

// --- step 2: the text ---------------------------------------------------------------

void SearchMediator::showInput(Kind kind) {
    step_ = 2;
    kind_ = kind;
    showPanel("search2");
    if (auto title = child("title")) title->gotoAndStop(kind == Kind::Id ? 1 : 2);
    setText(*thisMc, "tipTxt", kind == Kind::Id ? SearchMediatorLang::tsid : SearchMediatorLang::tsnc);
    onTap("ok_btn", [this] { search(); });
}

// Empty text raises the notice for the chosen kind and leaves the panel up for another try.
void SearchMediator::search() {
    auto input = rt::need<rt::TextField>(*thisMc, "inputTxt");
    const std::string text = input ? input->text() : std::string();
    if (text.empty()) {
        stage::showAlert({.msg = kind_ == Kind::Id ? SearchMediatorLang::srid : SearchMediatorLang::srnc});
        return;
    }
    // Kept because page turns need the text after the input panel is gone. page_ is still 1 here,
    // as drawRows alone changes it.
    text_ = text;
    if (model_) model_->searchFriendS(text_, modelKind(), page_);
}

// --- step 3: the results ------------------------------------------------------------

void SearchMediator::showResults() {
    step_ = 3;
    showPanel("searchresult");
    if (auto title = child("title")) title->gotoAndStop("cz");
    // Hidden here too, since drawRows returns early without a model.
    if (auto ok = rt::need(*thisMc, "ok_btn")) ok->setVisible(false);
    for (int i = 0; i < RESULT_COUNT; ++i)
        onTap("item" + std::to_string(i), [this, i] { choose(i); });
    onTap("prevBtn", [this] { turnPage(page_ - 1); });
    onTap("nextBtn", [this] { turnPage(page_ + 1); });
    onTap("ok_btn", [this] { sendChosen(); });
}

// Every page drawn starts without a choice, so OK can only ever send an entry of
// the page on show.
void SearchMediator::drawRows() {
    if (!model_) return;
    // The model counts pages from 0 and the panel from 1: model page 0 of 3 shows as "1/3". The
    // saturating add keeps the largest value from wrapping round.
    page_ = rt::addSat(model_->pageOf(FriendAndEnemyListProxy::kResultList), 1);
    pageCount_ = model_->pageMaxOf(FriendAndEnemyListProxy::kResultList);
    chosen_ = -1;
    if (auto ok = rt::need(*thisMc, "ok_btn")) ok->setVisible(false);
    const Json& entries = model_->resultList;
    for (int i = 0; i < RESULT_COUNT; ++i) {
        auto row = child(("item" + std::to_string(i)).c_str());
        if (!row) continue;
        // With four entries rows 0 to 3 show and rows 4 and 5 are hidden and take no taps; a list
        // that is not an array hides all six.
        const bool shown = entries.is_array() && static_cast<size_t>(i) < entries.size();
        row->setVisible(shown);
        row->setMouseEnabled(shown);
        row->setMouseChildren(false);
        if (auto mark = rt::need(*row, "gou")) mark->setVisible(false);
        if (!shown) continue;
        const Json& entry = entries[static_cast<size_t>(i)];
        setText(*row, "id_txt", "ID:" + asText(entry, "jsid"));
        setText(*row, "nc_txt", asText(entry, "mc"));
        setText(*row, "dj_txt", asText(entry, "dj") + SearchMediatorLang::ji);
    }
    setText(*thisMc, "pageTxt", std::to_string(page_) + "/" + std::to_string(pageCount_));
    showPageButtons();
}

// With one page or none both buttons hide. Of three pages, page 1 shows next, page 2 shows both
// and page 3 shows prev. If either button is missing, neither is touched.
void SearchMediator::showPageButtons() {
    auto prev = rt::need(*thisMc, "prevBtn");
    auto next = rt::need(*thisMc, "nextBtn");
    if (!prev || !next) return;
    const bool several = pageCount_ > 1;
    prev->setVisible(several && page_ != 1);
    next->setVisible(several && page_ != pageCount_);
}

// The old mark goes before the new one is set, so tapping the chosen row again leaves it chosen.
void SearchMediator::choose(int row) {
    if (chosen_ >= 0) {
        if (auto before = child(("item" + std::to_string(chosen_)).c_str()))
            if (auto mark = rt::need(*before, "gou")) mark->setVisible(false);
    }
    chosen_ = row;
    if (auto chosen = child(("item" + std::to_string(row)).c_str()))
        if (auto mark = rt::need(*chosen, "gou")) mark->setVisible(true);
    if (auto ok = rt::need(*thisMc, "ok_btn")) ok->setVisible(true);
}

// Leaves page_ alone until the reply is drawn, so a second quick tap on next asks for the same
// page again.
void SearchMediator::turnPage(int32_t to) {
    if (to < 1 || to > pageCount_ || !model_) return;
    model_->searchFriendS(text_, modelKind(), to);
}

void SearchMediator::sendChosen() {
    if (!model_ || chosen_ < 0) return;
    const Json& entries = model_->resultList;
    // Checked again because the model's list may have been replaced since the row was tapped.
    if (!entries.is_array() || static_cast<size_t>(chosen_) >= entries.size()) return;
    // A copy, so the entry stays whole even if a receiver causes the model's list to change.
    const Json entry = entries[static_cast<size_t>(chosen_)];
    sendNotification(SEARCH_RESULT, entry);
    close();
}

// Nothing of this pop-up runs after its removal.
void SearchMediator::close() {
    facade().removeMediator(NAME);
}
