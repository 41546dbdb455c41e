// The sanitizers' settings for every test executable, read by the sanitizer runtimes at start.
// Leak stacks are unwound fully (not by frame pointers, which the system libraries lack), so that
// tests/lsan.supp can name the library functions it suppresses.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=1:fast_unwind_on_malloc=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
