#pragma once
// Coroutines from the standard library, or from its experimental header where the library has
// no <coroutine> yet (the browser build's libc++ 13): the game names them through compat::.
#if __has_include(<coroutine>)
#include <coroutine>
namespace compat {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace compat
#else
#include <experimental/coroutine>
namespace compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace compat
#endif
