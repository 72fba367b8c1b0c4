#pragma once
// The engine's invariant checks. A checked build (MERGESHOT_CHECKED, on in the dev and ci presets)
// and a debug build keep them: a broken invariant stops the game there and then, naming what
// broke and where, rather than crashing somewhere later. Elsewhere (the web build) they cost
// nothing and the condition is not evaluated.
#if defined(MERGESHOT_CHECKED) || !defined(NDEBUG)
#define ENGINE_CHECKED 1
#endif

namespace engine::detail {
[[noreturn]] void InvariantBroken(const char* what, const char* file, int line);
}

#ifdef ENGINE_CHECKED
#define ENGINE_CHECK(condition, what) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::InvariantBroken(what, __FILE__, __LINE__))
#else
#define ENGINE_CHECK(condition, what) static_cast<void>(0)
#endif
