#include "view/FullScreenMediator.h"

FullScreenMediator::FullScreenMediator(std::string name, std::shared_ptr<rt::DisplayObjectContainer> view)
    : mvc::Mediator(std::move(name)), view_(std::move(view)) {}
