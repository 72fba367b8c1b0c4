#pragma once
// The one place that includes the coroutine header, so that a toolchain that only ships
// <experimental/coroutine> can be served by changing this file alone.
#include <coroutine>
