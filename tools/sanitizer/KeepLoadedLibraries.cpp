// Linked into the sanitizer builds of the game and the tests only.
//
// The GL and audio drivers that SDL loads at run time keep some allocations for the life of the
// process and are unloaded before the leak check runs; the check then sees those blocks as leaked
// from an unknown library. Keeping every loaded library mapped lets it find them through the
// libraries' own globals, so only our own leaks are reported.
extern "C" int dlclose(void*) {
    return 0;
}
