// Linked into every program of a sanitizer build: fontconfig keeps caches it
// never frees, which LeakSanitizer would otherwise report at every exit; and
// HDF5 leaves the little it allocated for a damaged file that failed to open
// part way (flo5/spring_flow.cpp refuses such a file; the leak is the
// library's own).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libhdf5_serial.so\n"; }
