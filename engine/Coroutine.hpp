/** @file The coroutine library types under one name, whichever header the standard library ships them in. */
#pragma once

// libstdc++ and newer libc++ have <coroutine>; libc++ 14 (clang 14 with -stdlib=libc++, and
// emscripten 3.1.6) still keeps them in <experimental/coroutine>. The compiler's side of
// coroutines is the same C++20 feature in both cases.
#if __has_include(<coroutine>) && (!defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 15000)
#include <coroutine>
namespace quillon::engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace quillon::engine::coro
#else
#include <experimental/coroutine>
namespace quillon::engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace quillon::engine::coro
#endif
