#pragma once
// One component of class T as the class-wide single instance, found or created on demand.
//
//   class ZemApp : public OrvexMonoSingleton<ZemApp> { void Init() override; ... };
//   ZemApp::Instance()->...

#include <memory>
#include <string>
#include <vector>

#include "companion/utils/TypeName.hpp"
#include "host/Component.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::Utils {

// Every single-instance class used so far, so that a new start in the same process (each test
// case's) can forget them all at once.
class OrvexSingletons {
public:
    static void ResetAll() {
        for (void (*reset)() : resets()) reset();
    }
    static void Add(void (*reset)()) { resets().push_back(reset); }

private:
    static std::vector<void (*)()>& resets() {
        static std::vector<void (*)()> list;
        return list;
    }
};

template <class T>
class OrvexMonoSingleton : public host::Component {
public:
    inline static T* instance = nullptr;
    inline static bool applicationIsQuitting = false;

    // The single instance; none once the application quits (or when no host runs).
    static T* Instance() {
        Register();
        host::Host* h = host::Host::current();
        if (applicationIsQuitting) {
            if (h)
                h->log().warning("[Singleton] Instance '" + TypeName<T>() +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        if (instance) return instance;
        if (!h) return nullptr;
        const auto found = h->findComponents<T>();
        instance = found.empty() ? nullptr : found.front();
        if (found.size() >= 2) {
            h->log().error("[Singleton " + TypeName<T>() + "] Something went wrong, more than 1 instance found!");
            return instance;
        }
        if (!instance) {
            // Its creation hook registers it and runs Init (at once, or when a scene being
            // built is complete).
            T& made = h->createElement("Instance of " + FullTypeName<T>()).template add<T>();
            if (!instance) instance = &made;
        } else {
            instance->Init();
        }
        return instance;
    }

    // The derived class's one-time set-up, run when an instance is registered.
    virtual void Init() {}

    // Forgets the instance and the application's end.
    static void Reset() {
        instance = nullptr;
        applicationIsQuitting = false;
    }

    void onCreate() override {
        Register();
        if (instance && instance != this) return;  // a newcomer is neither registered nor removed
        instance = static_cast<T*>(this);
        instance->Init();
    }
    void onDestroy() override { instance = nullptr; }
    void onQuit() override { applicationIsQuitting = true; }

private:
    static void Register() { [[maybe_unused]] static const bool once = (OrvexSingletons::Add(&Reset), true); }
};

// The same for plain objects made with their argument-less constructor.
template <class T>
class OrvexSingleton {
public:
    inline static std::unique_ptr<T> instance;

    static T* Instance() {
        [[maybe_unused]] static const bool once = (OrvexSingletons::Add(&Destroy), true);
        if (!instance) instance = std::make_unique<T>();
        return instance.get();
    }
    static void Destroy() { instance.reset(); }
};

}  // namespace Orvex::Framework::Utils
