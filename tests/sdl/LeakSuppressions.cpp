// fontconfig keeps the configuration it parses at start-up for the whole
// process; only FcFini would free it, and that is unsafe while cairo and
// librsvg share the configuration. The allocation happens deep inside the
// library, where fast unwinding stops before any named frame, so the library
// is named as a whole; our own fontconfig objects are owned by handles.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
