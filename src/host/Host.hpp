#pragma once
// The engine layer: owns the element tree, runs the components' hooks and tasks frame by
// frame, loads scenes and templates, and holds the services (time, files, settings, HTTP...).
//
// One frame: input -> fixed steps (trigger contacts, onFixedUpdate) -> onStart of new
// components -> onUpdate -> tasks and delayed calls -> deferred destroys and scene loads ->
// draw list.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Announcer.hpp"
#include "host/DrawList.hpp"
#include "host/Element.hpp"
#include "host/Event.hpp"
#include "host/Input.hpp"
#include "host/Task.hpp"
#include "host/Time.hpp"

namespace host {

class AudioMixer;
class EventSystem;
class Files;
class Http;
class Log;
class Platform;
class Random;
class Resources;
class Settings;
class TriggerWorld;

struct HostOptions {
    std::filesystem::path dataFolder;   // persistent data (caches, settings)
    std::filesystem::path assetsRoot;   // empty: the default assets folder
    std::filesystem::path caFile;       // extra certificate authorities for HTTPS, beside the system's
    std::optional<std::uint32_t> seed;  // random source seed; empty: from the system
    bool echoLog = true;                // copy log lines to stderr
};

// A scene load started with loadSceneAsync; done once the new scene is built.
struct SceneLoad {
    int index = -1;
    bool done = false;
    bool isDone() const { return done; }
};

class Host {
public:
    using SceneBuilder = std::function<void(Host&)>;
    using TemplateBuilder = std::function<void(Element& root)>;
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;
    static constexpr float kPixelsPerUnit = 100;

    explicit Host(HostOptions options);
    ~Host();
    // The host now running, for class-wide operations that find their single instance
    // (there is one host per program; tests make one at a time). Null when there is none.
    static Host* current() { return current_; }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // One frame step of `unscaledDelta` seconds of real (or virtual) time.
    void step(float unscaledDelta);

    // Elements. New elements go to the scene being built (the current scene).
    Element& createElement(std::string name, Element* parent = nullptr);
    void destroy(Element& element);
    void destroy(Element& element, float delaySeconds);
    // Moves a top-level element (or the top of the element's tree) to the root that survives
    // scene changes.
    void keepAcrossScenes(Element& element);
    Element& sceneRoot() { return *sceneRoot_; }
    Element& survivorRoot() { return *survivorRoot_; }
    bool isAlive(std::uint64_t elementId) const { return elements_.contains(elementId); }
    Element* elementById(std::uint64_t elementId) const;

    // Finding among active elements, in hierarchy order (the scene first, then the survivors).
    Element* findByName(std::string_view name) const;
    Element* findByTag(std::string_view tag) const;
    std::vector<Element*> findAllByTag(std::string_view tag) const;
    template <class C>
    C* findComponent() const {
        C* found = nullptr;
        visitActive([&](Element& e) {
            if (!found) found = e.get<C>();
            return found == nullptr;
        });
        return found;
    }
    template <class C>
    std::vector<C*> findComponents() const {
        std::vector<C*> out;
        visitActive([&](Element& e) {
            for (C* c : e.getAll<C>()) out.push_back(c);
            return true;
        });
        return out;
    }
    // Pre-order walk of active elements; the visitor returns false to stop.
    void visitActive(const std::function<bool(Element&)>& visitor) const;

    // Scenes by build index and templates by path.
    void registerScene(int index, std::string name, SceneBuilder builder);
    // Replaces the scene at the end of this frame step (at once when no frame is running).
    void loadScene(int index);
    std::shared_ptr<SceneLoad> loadSceneAsync(int index);
    int activeSceneIndex() const { return activeScene_; }
    // Raised once a loaded scene is built and its components are awake: (build index, mode);
    // the mode is always 0, a single load that replaced the scene.
    Event<int, int> sceneLoaded;
    const std::string& activeSceneName() const;
    bool hasScene(int index) const { return scenes_.contains(index); }
    void registerTemplate(std::string path, TemplateBuilder builder, bool storedHidden = false);
    bool hasTemplate(std::string_view path) const;
    // Every registered template's path, in path order.
    std::vector<std::string> templatePaths() const;
    // Builds a template's elements under `parent` (the scene when null); null for an unknown path.
    Element* instantiate(std::string_view path, Element* parent = nullptr);

    // Application life. Quitting reports a pause first unless the application is paused already.
    void applicationPause(bool paused);
    void quit();
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    TaskScheduler& tasks() { return *tasks_; }
    Input& input() { return input_; }
    DrawList& drawList() { return drawList_; }
    const DrawList& drawList() const { return drawList_; }
    EventSystem& eventSystem() { return *eventSystem_; }
    TriggerWorld& triggers() { return *triggers_; }
    AudioMixer& audio() { return *audio_; }
    Log& log() { return *log_; }
    Files& files() { return *files_; }
    Settings& settings() { return *settings_; }
    Resources& resources() { return *resources_; }
    Platform& platform() { return *platform_; }
    Random& random() { return *random_; }
    Http& http() { return *http_; }
    Announcer& announcer() { return announcer_; }

    // Hooks of components added while a scene or template is built run once it is complete,
    // so they see their scene data.
    class BuildScope {
    public:
        explicit BuildScope(Host& host) : host_(host) { ++host_.buildDepth_; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Host& host_;
    };

private:
    friend class Component;
    friend class Element;

    // Counts the hooks running, so destroys they ask for outside a frame wait until it is safe.
    struct HookScope {
        Host& host;
        explicit HookScope(Host& h) : host(h) { ++host.hookDepth_; }
        ~HookScope() { --host.hookDepth_; }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
    };

    struct Timer {
        double dueAt;
        std::uint64_t componentId;  // 0 for host-owned timers
        std::uint64_t elementId;    // the element to destroy, for delayed destroys
        std::function<void()> action;
    };

    Element* findFirst(const std::function<bool(const Element&)>& matches) const;
    void registerElement(Element& element);
    void unregisterElement(Element& element);
    void componentAttached(Component& component);
    // onCreate (once) and onEnable, if the element is active in the hierarchy.
    void awaken(Component& component);
    void enableHooks(Component& component);
    void disableHooks(Component& component);
    void addTimer(Timer timer);
    void runDueTimers();
    void cancelTimersOf(std::uint64_t componentId);
    void runStarts();
    static void forEachLiveComponent(const std::vector<Component*>& list,
                                     const std::function<void(Component&)>& action);
    void flushDestroys();
    void finishTree(Element& element);
    void destroyChildrenOf(Element& parent);
    void finishComponent(Component& component);
    void performSceneLoad();
    void buildDrawList();
    void drawElement(const Element& element, const Affine& parentWorld, float parentAlpha);

    inline static Host* current_ = nullptr;
    HostOptions options_;
    Time time_;
    Input input_;
    DrawList drawList_;
    Announcer announcer_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<TriggerWorld> triggers_;
    std::unique_ptr<AudioMixer> audio_;

    std::unique_ptr<Element> sceneRoot_;
    std::unique_ptr<Element> survivorRoot_;
    std::unordered_map<std::uint64_t, Element*> elements_;
    std::vector<Component*> components_;  // every live component in creation order
    std::vector<Component*> updaters_;    // those of them with an onUpdate, likewise
    std::vector<Component*> fixedUpdaters_;
    std::unordered_map<std::uint64_t, Component*> componentsById_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwaken_;
    std::vector<std::uint64_t> pendingDestroyElements_;
    std::vector<Component*> pendingDestroyComponents_;
    std::vector<Timer> timers_;
    std::uint64_t nextId_ = 1;
    int buildDepth_ = 0;
    int hookDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool applicationPaused_ = false;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct TemplateEntry {
        TemplateBuilder builder;
        bool storedHidden;
    };
    std::map<int, SceneEntry> scenes_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    int activeScene_ = -1;
    std::optional<int> pendingScene_;
    std::vector<std::shared_ptr<SceneLoad>> pendingAsyncLoads_;
    std::vector<std::shared_ptr<SceneLoad>> asyncLoadsDueNextFrame_;
};

}  // namespace host
