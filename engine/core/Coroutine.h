#pragma once
// The coroutine support library, under one name for every standard library the game is built
// with: <coroutine> where it exists, <experimental/coroutine> on libc++ 13 (the web build's
// emscripten), which clang 14 accepts as the same thing.
#if __has_include(<coroutine>)
#include <coroutine>
namespace mc::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace mc::co
#else
#include <experimental/coroutine>
namespace mc::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace mc::co
#endif
