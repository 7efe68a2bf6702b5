#include "view/PopUpMediator.h"

PopUpMediator::PopUpMediator(std::string name, std::shared_ptr<rt::DisplayObjectContainer> view)
    : mvc::Mediator(std::move(name)), view_(std::move(view)) {}
