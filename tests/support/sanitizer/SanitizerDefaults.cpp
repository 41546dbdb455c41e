// The sanitizers' settings for every test executable, read by the sanitizer runtimes at start.
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=1";
}

extern "C" __attribute__((used, visibility("default"))) const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

namespace {
// Fontconfig leaks a little while it reads its configuration, and Pango keeps the fonts it matched
// until the process ends. Each test would report those blocks, and matching them against the
// suppressions starts the symbolizer over the whole test executable: a third of a short test's
// time. So fontconfig is read here with the leak check looking away, and the fonts are released
// before the check. Looked up by name, since not every test executable draws text.
template <typename... Args>
void call(const char* name, Args... args) {
    if (void* f = dlsym(RTLD_DEFAULT, name)) reinterpret_cast<void (*)(Args...)>(f)(args...);
}

void releaseFonts() { call("pango_cairo_font_map_set_default", static_cast<void*>(nullptr)); }

int prepareFonts() {
    if (!dlsym(RTLD_DEFAULT, "pango_cairo_font_map_get_default")) return 0;
    __lsan_disable();
    call("FcInit");
    __lsan_enable();
    // Registered before main, so it runs after what the tests built has been destroyed, and before
    // the leak check, which the sanitizer runtime registered earlier still.
    return std::atexit(releaseFonts);
}

[[maybe_unused]] const int prepared = prepareFonts();
}  // namespace
