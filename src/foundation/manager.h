#pragma once
// Manager<T>: the base of every scene-wide manager (Spawner : Manager<Spawner>, or an abstract base
// such as GameStateManagerBase : Manager<GameStateManagerBase> that concrete managers derive from).
//
// Everything here is static and kept once per type argument T:
//   - Instance(): the first active T of the current scene, found lazily and cached while it lives;
//   - Initialized: turns true when the manager has run Init (on its first frame);
//   - OnInitialized(): the actions that Init runs; ExecuteAfterInitialization queues one, or runs
//     it at once when the manager is already initialised.
// Components use it to wait for a manager without knowing in which order the scene starts them.
//
// T must name itself for the " initialized" log line, since C++ gives no portable plain class name:
//     class Spawner : public Pavoran::Manager::Manager<Spawner> {
//     public:
//         static constexpr const char* TypeName = "Spawner";
//     };
// The line uses T's name, not the derived class's: a LevelManager on Manager<LevelManagerBase>
// logs "LevelManagerBase initialized".
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/scene.h"

namespace Pavoran::Manager {

template <class T>
class Manager : public engine::Component {
public:
    // Empty when the scene holds no active T; the next call then searches again.
    static T* Instance() {
        if (!instance_) {
            engine::Scene* scene = engine::Scene::Current();
            instance_ = scene ? scene->FindFirstActive<T>() : nullptr;
        }
        return instance_.get();
    }

    // Never goes back to false, not even when the manager is destroyed.
    static inline bool Initialized = false;

    // The list Init runs. Reading it while it is empty puts the built-in action in first, so that
    // the manager is Initialized (and says so) before any queued action runs. Assigning through
    // the reference replaces the list.
    static engine::Event<>& OnInitialized() {
        if (onInitialized_.Empty()) onInitialized_.Add<&MarkInitialized::Run>(&markInitialized_);
        return onInitialized_;
    }

    static void ExecuteAfterInitialization(std::function<void()> action) {
        if (!Initialized) {
            OnInitialized().Add(std::move(action));
        } else if (action) {
            action();
        }
    }

    // Runs the built-in action and then every queued action, in queue order. The list is kept, so
    // a second Init (another manager of the same T starting) runs them all again. Overrides call
    // this first, so that their own set-up runs on an initialised manager.
    virtual void Init() { OnInitialized().Raise(); }

protected:
    // A manager that overrides Start without calling this one never initialises.
    void Start() override { Init(); }

private:
    struct MarkInitialized {
        void Run() {
            Initialized = true;
            engine::Log::Info(std::string(T::TypeName) + " initialized");
        }
    };

    static inline engine::Ref<T> instance_;
    static inline engine::Event<> onInitialized_;
    static inline MarkInitialized markInitialized_;
};

}  // namespace Pavoran::Manager
