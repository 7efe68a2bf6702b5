// In sanitizer builds: leaks of the system libraries under the painter and the
// window, which no program using them can avoid. Font caches that the leak
// checker cannot follow (some are filled on pango's own threads), and the message
// bus connection the window system opens, all live until the process ends.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTOR_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZANTOR_LEAK_CHECKED)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
