// Linked into the sanitizer builds of the game and the tests only: options every run of them needs,
// whoever starts it. Settings in ASAN_OPTIONS still override these.
//
// The sanitizer runtime of GCC 12 (and of LLVM up to 16) takes a dynamic thread-local block that happens
// to start 16 bytes into a page for the header of a glibc older than 2.25 and reads its size from the
// words before it. The GL driver SDL loads keeps thread-local state in such blocks, so depending on
// the memory layout the leak check at exit crashed while stopping the threads ("Tracer caught signal
// 11"), after the test itself had passed. Leaving __tls_get_addr alone avoids the misreading; the
// blocks are ordinary heap blocks, so the leak check still sees what they point to.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
