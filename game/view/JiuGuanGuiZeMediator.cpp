#include "view/JiuGuanGuiZeMediator.h"

#include "GameFacade.h"

JiuGuanGuiZeMediator::JiuGuanGuiZeMediator(View view)
    : PopUpMediator(NAME, std::move(view), {"JGGuiZe", "JGGuiZeUI"}) {
    onTap("btnOk", &JiuGuanGuiZeMediator::close);
}

// The guide hears the press once the rules are gone.
void JiuGuanGuiZeMediator::close() {
    auto self = closeSelf();
    sendNotification(GameFacade::ON_PRESS);
}
