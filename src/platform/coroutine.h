#pragma once
// The one place that includes the coroutine header. The WebAssembly toolchain's standard library
// (libc++ 13) ships only <experimental/coroutine>; its names are brought into std here, so the
// rest of the engine spells std::coroutine_handle on every toolchain.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
