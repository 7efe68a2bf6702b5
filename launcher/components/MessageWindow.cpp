/*
 * Builds the window with all four buttons and a closed skin, then fits it to its message when it
 * opens. show() stores the message and flags and hands the window to the pop-up manager; opened()
 * drops the buttons not asked for, lays out the rest and fades the skin in. A click goes through
 * dismiss(), which closes the window only after the skin has faded out.
 */
#include "components/MessageWindow.h"

#include <algorithm>

namespace {
constexpr double kButtonWidth = 64;
constexpr double kButtonHeight = 28;
constexpr double kButtonGap = 8;
} // namespace

MessageWindow::MessageWindow() {
    setName("MessageWindow");
    skin = std::make_shared<PopUpWindowSkin>();
    skin->jumpToState("closed");
    addChild(skin);
    text = std::make_shared<rt::shell::Label>("", MAX_WIDTH, 20);
    text->setName("text");
    // Must exist before the makeButton() calls, which add their buttons to it.
    groupButton = std::make_shared<rt::Sprite>();
    groupButton->setName("groupButton");
    buttonOK = makeButton("buttonOK", "确定", OK);
    buttonCancel = makeButton("buttonCancel", "取消", CANCEL);
    buttonYes = makeButton("buttonYes", "是", YES);
    buttonNo = makeButton("buttonNo", "否", NO);
    skin->contentGroup->addChild(text);
    skin->contentGroup->addChild(groupButton);
}

std::shared_ptr<rt::shell::Button> MessageWindow::makeButton(const std::string& name,
                                                             const std::string& caption, unsigned flag) {
    auto button = std::make_shared<rt::shell::Button>(caption, kButtonWidth, kButtonHeight);
    button->setName(name);
    groupButton->addChild(button);
    buttonListeners_ += button->listen(rt::ev::CLICK, [this, flag](rt::Event&) { dismiss(flag); });
    return button;
}

std::shared_ptr<MessageWindow> MessageWindow::show(const rt::DisplayObject* owner, const std::string& message,
                                                   unsigned buttonFlags, bool modal) {
    auto window = std::make_shared<MessageWindow>();
    // Flags and message are set before addPopUp(), because opened() reads both.
    window->buttonFlags = buttonFlags;
    window->message = message;
    rt::shell::PopUpManager::addPopUp(window, owner, modal);
    return window;
}

void MessageWindow::opened() {
    // A layer 400 wide gives 300; from 420 on the limit of 320 holds.
    setMaxWidth(std::min(MAX_WIDTH, rt::shell::PopUpManager::layerWidth() - 100));
    // Unwanted buttons are removed, not hidden, since layout() counts the children: flags 3 (OK
    // and CANCEL) leave two.
    for (const auto& [button, flag] :
         {std::pair{buttonOK, OK}, {buttonCancel, CANCEL}, {buttonYes, YES}, {buttonNo, NO}})
        if (!(buttonFlags & flag)) groupButton->removeChild(button);
    layout();
    skin->setCurrentState("normal");
}

void MessageWindow::dismiss(unsigned detail) {
    // The first choice stands: a second click during the fade is ignored.
    if (!isOpen() || dismissing_) return;
    dismissing_ = true;
    // Held weakly, so a window gone before the fade ends is not closed again.
    std::weak_ptr<MessageWindow> window = as<MessageWindow>();
    skin->setCurrentState("closed", [window, detail] {
        if (auto self = window.lock()) self->close(detail);
    });
}

void MessageWindow::layout() {
    const double width = std::max(0.0, maxWidth());
    const double inner = std::max(0.0, width - 2 * PADDING);
    auto& field = text->field();
    field.setWordWrap(true);
    field.setMultiline(true);
    // The width is set before measuring, as the wrapped text's height depends on it; the height of
    // 20 is provisional.
    field.setBox({0, 0, inner, 20});
    field.setText(message);
    field.setBox({0, 0, inner, field.textHeight() + 2 * rt::TextField::kGutter});
    text->moveTo(PADDING, PADDING);

    const int count = groupButton->numChildren();
    // Two buttons take 2 * 64 + 8 = 136, so in a width of 320 the row starts at x 92.
    const double row = count * kButtonWidth + std::max(0, count - 1) * kButtonGap;
    for (int i = 0; i < count; ++i)
        groupButton->getChildAt(i)->moveTo(i * (kButtonWidth + kButtonGap), 0);
    groupButton->moveTo((width - row) / 2, text->y() + field.box().height + PADDING);
    const double height = groupButton->y() + (count ? kButtonHeight : 0) + PADDING;
    skin->setSize(width, height);
}
