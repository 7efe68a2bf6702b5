#include "view/KaiQiMediator.h"

#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/chuangguan/IconFit.h"
#include "ui/chuangguan/XiaoGuan.h"
#include "utils/ReplyFields.h"
#include "view/GameLayers.h"

using namespace replyfields;

namespace {

// Entry i of the key table's row for the chapter, or "" when there is none.
std::string keyEntry(int32_t chapter, size_t i) {
    const Json& table = ChuangGuanProxy::KQList;
    if (chapter < 1 || static_cast<size_t>(chapter) > table.size()) return {};
    const Json& row = table[static_cast<size_t>(chapter) - 1];
    return row.is_array() && i < row.size() ? rt::toText(row[i]) : std::string();
}

} // namespace

KaiQiMediator::KaiQiMediator() : PopUpMediator(NAME, layers::popUps(), {"KQui", "KQui"}) {}

void KaiQiMediator::onShow() {
    showKey();
    if (auto close = rt::need(*thisMc, "okBtn")) close->setVisible(!kq);
    if (auto openButton = rt::need(*thisMc, "kq_btn")) openButton->setVisible(kq);
    onPress("okBtn", [this] { facade().removeMediator(NAME); });
    onPress("kq_btn", [this] { open(); });
}

void KaiQiMediator::showKey() {
    if (auto name = rt::need<rt::TextField>(*thisMc, "name_txt")) name->setText(keyEntry(gk, 0));
    const std::string iconClass = keyEntry(gk, 1);
    auto box = rt::need<rt::MovieClip>(*thisMc, "icon");
    if (iconClass.empty() || !box) return;
    // A class that cannot be made leaves the box as it is.
    auto icon = XiaoGuan::getMcByName(iconClass);
    if (!icon) return;
    if (auto earlier = box->getChildByName("keyIcon")) box->removeChild(earlier);
    icon->setName("keyIcon");
    chuangguan::fitIcon(*box, icon, box->box().width, box->box().height, 0);
}

// Uses the first stage key of the bag; its answer opens the chapter and redraws the
// campaign screen.
void KaiQiMediator::open() {
    if (auto bag = facade().retrieve<BackageProxy>()) {
        const Json keys = bag->getToolsByType(2, 87);
        if (keys.is_array() && !keys.empty()) bag->useTool(field(keys[0], "wid"));
    }
    facade().removeMediator(NAME);
}

void KaiQiMediator::onHide() {
    kq = false;
}
