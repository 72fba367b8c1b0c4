#pragma once
// Timed routines as C++20 coroutines.
//
//     Routine Highlight::Flash() {
//         for (float t = 0; t < 0.3f; t += Time::deltaTime()) {
//             SetInterpolator(t / 0.3f);
//             co_await NextFrame();
//         }
//         SetInterpolator(0);
//     }
//     StartRoutine(Flash());
//
// The first step runs inside StartRoutine; after that the scene resumes the routine once per
// frame, after every component's Update (or, after WaitSeconds, on the first frame whose game
// time has reached the end of the wait). A routine never takes two steps in one frame. A routine
// may co_await another Routine, which then runs inside it as one routine.
//
// Routine frames come from a small pool of recycled blocks, so starting one does not reach the
// global allocator once the pool has warmed up.
//
// Entering and leaving a nested routine goes through the scheduler rather than straight from one
// frame to the other: the awaiting frame names the next one to resume and returns, and the
// scheduler's step resumes it. Straight transfer needs tail calls, which WebAssembly engines
// (and the browser build's compiler) do not all have.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "platform/coroutine.h"

namespace engine {

class Component;
struct RoutineRecord;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size);

        std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested
        RoutineRecord* record = nullptr;       // the running routine this frame belongs to
        std::exception_ptr error;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // co_await of a routine inside a routine: run it to its end as part of the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle caller) noexcept;
    void await_resume();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_{};
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends the routine until `seconds` of game time have passed (at least one frame).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Names one started routine so that it can be stopped on its own.
struct RoutineHandle {
    RoutineRecord* record = nullptr;
    std::uint32_t generation = 0;
    bool IsRunning() const;
};

// The scene's list of running routines. One step per routine per frame, in start order.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    void ResumeAll();  // phase 4 of the frame
    std::size_t RunningCount() const;
    // How many routines were ever started here (diagnostics and benchmarks).
    std::uint64_t StartedCount() const { return started_; }
    bool HasRoutines(const Component* owner) const;

private:
    void Step(RoutineRecord* r);
    void Finish(RoutineRecord* r);
    RoutineRecord* Acquire();
    void Kill(RoutineRecord* r);

    std::vector<RoutineRecord*> running_;
    std::vector<RoutineRecord*> free_;
    bool needsCompaction_ = false;
    std::uint64_t started_ = 0;
};

}  // namespace engine
