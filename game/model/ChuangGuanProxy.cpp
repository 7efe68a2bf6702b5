#include "model/ChuangGuanProxy.h"

ChuangGuanProxy::ChuangGuanProxy() : mvc::Proxy(NAME) {}
