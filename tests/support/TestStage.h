#pragma once
// What every game test starts from: the virtual clock, an empty stage, the
// catalogue of the source tree, and a missing clip class or child failing the test.
void prepareTestStage();
