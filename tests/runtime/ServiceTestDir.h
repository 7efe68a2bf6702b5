#pragma once
// The runtime's service tests name the shared temporary directory this way.
#include "support/TempDir.h"

struct ServiceTestDir : TempDir {
    ServiceTestDir() : TempDir("rt-service") {}
};
