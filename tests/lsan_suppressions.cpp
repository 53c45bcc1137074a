// Linked into every program of a sanitizer build: fontconfig keeps caches it
// never frees, which LeakSanitizer would otherwise report at every exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
