// The game module's one exported entry.
extern "C" __attribute__((visibility("default"))) int zantor_module_version() { return 1; }
