#pragma once
// Binds the code-carrying widget clips to their asset symbols; the module calls it
// once at start, before any clip is created.
void registerUiClasses();
