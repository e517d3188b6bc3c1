#pragma once
// GCC 12, when it optimises, may report -Wrestrict inside std::string for a literal put in front
// of a temporary string ("'" + path + "'"): it takes the insert at offset 0 for an overlapping copy,
// which it is not (GCC bug 105329). These brackets go round just such a statement; -Wrestrict stays
// on everywhere else, and every other warning stays on there too.
#if defined(__GNUC__) && !defined(__clang__)
#define SKYACE_GCC_STRING_PREPEND_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define SKYACE_GCC_STRING_PREPEND_END _Pragma("GCC diagnostic pop")
#else
#define SKYACE_GCC_STRING_PREPEND_BEGIN
#define SKYACE_GCC_STRING_PREPEND_END
#endif
