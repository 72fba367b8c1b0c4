#include "platform/routine.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/time.h"

namespace engine {

struct RoutineRecord {
    enum class Wait { Frame, Seconds };

    Component* owner = nullptr;
    Routine::Handle top{};       // the started routine's frame; owns every nested frame
    Routine::Handle current{};   // the innermost frame, the one to resume
    bool resumeCurrent = false;  // a frame just entered or left a nested routine: go on with current
    Wait wait = Wait::Frame;
    double wakeTime = 0;
    std::uint64_t startFrame = 0;
    std::uint32_t generation = 1;
    std::size_t index = 0;  // position in the scheduler's list
    bool inUse = false;
    bool executing = false;  // a step is on the stack right now
    bool stopRequested = false;
    bool finished = false;
};

namespace {

// Recycled blocks for coroutine frames, in size classes of 64 bytes. Frames larger than the
// biggest class (rare: a routine with big locals) go to the global allocator.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // up to 2 KiB

    void* Allocate(std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (Block* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        return ::operator new((c + 1) * kGranule);
    }

    void Release(void* p, std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        Block* b = static_cast<Block*>(p);
        b->next = free_[c];
        free_[c] = b;
    }

private:
    struct Block {
        Block* next;
    };
    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    std::array<Block*, kClasses> free_{};
};

FramePool& Frames() {
    static FramePool* pool = new FramePool();  // never freed: frames may outlive static destruction order
    return *pool;
}

// Frame times are summed in double; a wait that ends within a microsecond of now counts as due,
// so thirty steps of 1/60 s end a wait of 0.5 s.
constexpr double kWaitTolerance = 1e-6;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Allocate(size);
}

void Routine::promise_type::operator delete(void* block, std::size_t size) {
    Frames().Release(block, size);
}

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    if (p.continuation) {
        // The awaiting routine goes on within the same step.
        p.record->current = Handle::from_address(p.continuation.address());
        p.record->resumeCurrent = true;
        return;
    }
    p.record->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle caller) noexcept {
    promise_type& child = handle_.promise();
    child.continuation = caller;
    child.record = caller.promise().record;
    // The nested routine takes its first step within the caller's step.
    child.record->current = handle_;
    child.record->resumeCurrent = true;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineRecord* r = h.promise().record) r->wait = RoutineRecord::Wait::Frame;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineRecord* r = h.promise().record) {
        r->wait = RoutineRecord::Wait::Seconds;
        r->wakeTime = Time::time() + static_cast<double>(seconds);
    }
}

bool RoutineHandle::IsRunning() const {
    return record && record->inUse && record->generation == generation && !record->finished &&
           !record->stopRequested;
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    for (RoutineRecord* r : free_) delete r;
}

RoutineRecord* RoutineScheduler::Acquire() {
    RoutineRecord* r;
    if (!free_.empty()) {
        r = free_.back();
        free_.pop_back();
    } else {
        r = new RoutineRecord();
    }
    r->inUse = true;
    r->executing = r->stopRequested = r->finished = false;
    r->wait = RoutineRecord::Wait::Frame;
    return r;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    ++started_;
    RoutineRecord* r = Acquire();
    r->owner = owner;
    r->top = r->current = h;
    r->startFrame = Time::frameCount();
    h.promise().record = r;
    r->index = running_.size();
    running_.push_back(r);
    RoutineHandle handle{r, r->generation};
    Step(r);
    return handle;
}

void RoutineScheduler::Step(RoutineRecord* r) {
    r->executing = true;
    do {
        r->resumeCurrent = false;
        r->current.resume();
    } while (r->resumeCurrent);
    r->executing = false;
    if (r->finished || r->top.done()) {
        if (std::exception_ptr error = r->top.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("A routine stopped on an error: ") + e.what(), r->owner);
            } catch (...) {
                Log::Error("A routine stopped on an unknown error", r->owner);
            }
        }
        Kill(r);
    } else if (r->stopRequested) {
        Kill(r);
    }
}

void RoutineScheduler::Kill(RoutineRecord* r) {
    running_[r->index] = nullptr;
    needsCompaction_ = true;
    Routine::Handle top = std::exchange(r->top, {});
    r->current = {};
    r->owner = nullptr;
    r->inUse = false;
    ++r->generation;
    free_.push_back(r);
    // Destroying the frame runs the routine's destructors, which may stop or start routines;
    // the record is already back in the free list, so that is safe.
    if (top) top.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineRecord* r = handle.record;
    if (!r || !r->inUse || r->generation != handle.generation) return;
    if (r->executing)
        r->stopRequested = true;  // it ends at its next suspension, like a routine that stops itself
    else
        Kill(r);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < running_.size(); ++i) {
        RoutineRecord* r = running_[i];
        if (r && r->owner == owner) Stop({r, r->generation});
    }
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < running_.size(); ++i)
        if (RoutineRecord* r = running_[i]) Stop({r, r->generation});
}

void RoutineScheduler::ResumeAll() {
    const std::uint64_t frame = Time::frameCount();
    const double now = Time::time();
    const std::size_t count = running_.size();  // routines started during this pass wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord* r = running_[i];
        if (!r || r->startFrame == frame) continue;
        if (r->wait == RoutineRecord::Wait::Seconds && now + kWaitTolerance < r->wakeTime) continue;
        Step(r);
    }
    if (needsCompaction_) {
        std::size_t out = 0;
        for (RoutineRecord* r : running_) {
            if (!r) continue;
            r->index = out;
            running_[out++] = r;
        }
        running_.resize(out);
        needsCompaction_ = false;
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](RoutineRecord* r) {
        return r != nullptr && !r->stopRequested;
    }));
}

bool RoutineScheduler::HasRoutines(const Component* owner) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](RoutineRecord* r) { return r && r->owner == owner && !r->stopRequested; });
}

}  // namespace engine
