// Leak-checker suppressions for system libraries behind the window (sanitizer builds run
// with a display): libdbus keeps an allocation SDL's start-up makes and never frees.
// Only sanitizer runtimes read this function.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
