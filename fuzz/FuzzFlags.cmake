# Flags of the fuzz build: every library is instrumented for libFuzzer's coverage and checked by the
# address and undefined-behaviour sanitizers; any finding stops the run, so the fuzzer reports it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz build needs clang (the \"fuzz\" preset names clang++-16)")
endif()
set(SKYACE_FUZZ_SANITIZERS address,undefined,float-cast-overflow)
# -O1: fast enough to run many inputs a second, and still clear stack traces.
add_compile_options(-O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,${SKYACE_FUZZ_SANITIZERS}
                    -fno-sanitize-recover=all)
add_link_options(-fsanitize=${SKYACE_FUZZ_SANITIZERS})
set(SKYACE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SKYACE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
