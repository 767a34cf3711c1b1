#include "host/Host.hpp"

#include <algorithm>

#include "host/AudioMixer.hpp"
#include "host/CanvasGroup.hpp"
#include "host/EventSystem.hpp"
#include "host/Files.hpp"
#include "host/FocusRing.hpp"
#include "host/Http.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Random.hpp"
#include "host/Resources.hpp"
#include "host/Settings.hpp"
#include "host/TriggerWorld.hpp"
#include "host/Widget.hpp"

namespace host {

namespace {

constexpr std::size_t kLookAhead = 8;  // components, in the walks of the update hooks

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {
    log_ = std::make_unique<Log>();
    log_->setEcho(options_.echoLog);
    files_ = std::make_unique<Files>(options_.dataFolder, log_.get());
    files_->removeLeftoverTemporaries();
    settings_ = std::make_unique<Settings>(*files_);
    resources_ =
        std::make_unique<Resources>(options_.assetsRoot.empty() ? Resources::defaultAssetsRoot() : options_.assetsRoot);
    platform_ = std::make_unique<Platform>();
    random_ = options_.seed ? std::make_unique<Random>(*options_.seed) : std::make_unique<Random>();
    http_ = std::make_unique<Http>(log_.get());
    if (!options_.caFile.empty()) http_->setCaFile(options_.caFile.string());
    tasks_ = std::make_unique<TaskScheduler>([this] { return time_.time(); }, [this] { return time_.unscaledTime(); });
    eventSystem_ = std::make_unique<EventSystem>();
    triggers_ = std::make_unique<TriggerWorld>();
    audio_ = std::make_unique<AudioMixer>();

    sceneRoot_ = std::make_unique<Element>(*this, "Scene");
    survivorRoot_ = std::make_unique<Element>(*this, "DontDestroyOnLoad");
    for (Element* r : {sceneRoot_.get(), survivorRoot_.get()}) {
        r->isRoot_ = true;
        r->activeInHierarchy_ = true;
    }
    current_ = this;
}

Host::~Host() {
    tasks_->stopEverything();
    timers_.clear();
    // Everything is disabled, then destroyed, while the services still stand.
    inFrame_ = true;
    destroyChildrenOf(*sceneRoot_);
    destroyChildrenOf(*survivorRoot_);
    inFrame_ = false;
    flushDestroys();
    sceneRoot_.reset();
    survivorRoot_.reset();
    if (current_ == this) current_ = nullptr;
}

Host::BuildScope::~BuildScope() {
    if (host_.buildDepth_ > 1) {
        --host_.buildDepth_;
        return;
    }
    // Hooks may build more (a template instantiated in onCreate): take the queue in turns. The
    // depth stays raised meanwhile, so a destroy waits and nothing queued is freed under us.
    while (!host_.pendingAwaken_.empty()) {
        std::vector<Component*> batch;
        batch.swap(host_.pendingAwaken_);
        for (Component* c : batch)
            if (!c->destroyed_) host_.awaken(*c);
    }
    --host_.buildDepth_;
}

// ---- elements and components -------------------------------------------------------------

void Host::registerElement(Element& element) {
    element.id_ = nextId_++;
    elements_[element.id_] = &element;
}

void Host::unregisterElement(Element& element) { elements_.erase(element.id_); }

Element* Host::elementById(std::uint64_t elementId) const {
    auto it = elements_.find(elementId);
    return it == elements_.end() ? nullptr : it->second;
}

Element& Host::createElement(std::string name, Element* parent) {
    Element* p = parent ? parent : sceneRoot_.get();
    auto owned = std::make_unique<Element>(*this, std::move(name));
    Element& e = *owned;
    e.parent_ = p;
    e.activeInHierarchy_ = p->activeInHierarchy_;
    p->children_.push_back(std::move(owned));
    return e;
}

void Host::componentAttached(Component& component) {
    component.id_ = nextId_++;
    components_.push_back(&component);
    if (component.updates_) updaters_.push_back(&component);
    if (component.fixedUpdates_) fixedUpdaters_.push_back(&component);
    componentsById_[component.id_] = &component;
    pendingStart_.push_back(&component);
    if (auto* widget = dynamic_cast<Widget*>(&component)) eventSystem_->track(*widget);
    if (auto* group = dynamic_cast<CanvasGroup*>(&component); group && !component.element_->canvasGroup_)
        component.element_->canvasGroup_ = group;
    if (buildDepth_ > 0)
        pendingAwaken_.push_back(&component);
    else
        awaken(component);
}

void Host::awaken(Component& c) {
    if (c.destroyed_ || !c.element_->activeInHierarchy()) return;
    if (buildDepth_ > 0 && std::find(pendingAwaken_.begin(), pendingAwaken_.end(), &c) != pendingAwaken_.end())
        return;  // its turn comes when the build completes
    const HookScope hooks(*this);
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (c.destroyed_ || !c.element_->activeInHierarchy()) return;
    }
    enableHooks(c);
}

void Host::enableHooks(Component& c) {
    if (!c.enabled_ || c.onEnableCalled_ || !c.created_) return;
    c.onEnableCalled_ = true;
    c.onEnable();
}

void Host::disableHooks(Component& c) {
    if (!c.onEnableCalled_) return;
    const HookScope hooks(*this);
    c.onEnableCalled_ = false;
    // Tasks end with the element's activity, as a hidden element has nothing to animate.
    if (!c.element_->activeInHierarchy()) tasks_->stopAll(&c);
    c.onDisable();
}

void Host::destroy(Element& element) {
    if (element.destroying_ || element.isRoot_) return;
    element.destroying_ = true;
    element.refreshActive(false);
    pendingDestroyElements_.push_back(element.id_);
    // Outside a frame plain code sees the element go at once; a destroy from inside a hook or a
    // build waits for the end of the next frame step, since the caller may still be walking
    // (or about to be handed) what would be freed.
    if (!inFrame_ && buildDepth_ == 0 && hookDepth_ == 0) flushDestroys();
}

void Host::destroy(Element& element, float delaySeconds) {
    if (delaySeconds <= 0) return destroy(element);
    addTimer({time_.time() + delaySeconds, 0, element.id_, {}});
}

void Host::destroyChildrenOf(Element& parent) {
    // By id: a hook may destroy (and, outside a frame, free) other children meanwhile.
    std::vector<std::uint64_t> ids;
    for (auto& child : parent.children_) ids.push_back(child->id_);
    for (std::uint64_t id : ids)
        if (Element* e = elementById(id)) destroy(*e);
}

void Host::keepAcrossScenes(Element& element) {
    Element& top = element.root();
    if (top.parent_ == survivorRoot_.get()) return;
    top.setParent(*survivorRoot_);
}

void Host::flushDestroys() {
    if (pendingDestroyElements_.empty() && pendingDestroyComponents_.empty()) return;
    const HookScope hooks(*this);  // onDestroy hooks that destroy more add to this round
    // All hooks first (they may destroy more), then one sweep of the lists, then the freeing, so
    // nothing freed is still listed anywhere and the cost stays linear in what was destroyed.
    std::vector<Component*> singles;
    std::vector<std::uint64_t> trees;
    while (!pendingDestroyElements_.empty() || !pendingDestroyComponents_.empty()) {
        for (Component* c : std::exchange(pendingDestroyComponents_, {})) {
            finishComponent(*c);
            singles.push_back(c);
        }
        for (std::uint64_t id : std::exchange(pendingDestroyElements_, {}))
            if (Element* e = elementById(id)) {
                finishTree(*e);
                trees.push_back(id);
            }
    }
    const auto gone = [](const Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(pendingStart_, gone);
    std::erase_if(pendingAwaken_, gone);
    for (Component* c : singles) std::erase_if(c->element_->components_, [&](auto& p) { return p.get() == c; });
    for (std::uint64_t id : trees)
        if (Element* e = elementById(id); e && e->parent_) e->detach();  // frees the element's tree
}

void Host::finishComponent(Component& c) {
    if (!componentsById_.contains(c.id_)) return;
    c.destroyed_ = true;
    tasks_->stopAll(&c);
    if (c.created_) c.onDestroy();
    c.leaveAll();
    if (auto* widget = dynamic_cast<Widget*>(&c)) eventSystem_->untrack(*widget);
    if (c.element_->canvasGroup_ == &c) c.element_->canvasGroup_ = c.element_->get<CanvasGroup>();
    componentsById_.erase(c.id_);  // its pending delayed calls will find it gone
}

void Host::finishTree(Element& element) {
    // Deepest first, so a component's onDestroy can still reach its parent's.
    for (std::size_t i = element.children_.size(); i-- > 0;) finishTree(*element.children_[i]);
    for (auto& c : element.components_) finishComponent(*c);
}

// ---- finding -----------------------------------------------------------------------------

void Host::visitActive(const std::function<bool(Element&)>& visitor) const {
    std::vector<Element*> stack;
    for (Element* root : {survivorRoot_.get(), sceneRoot_.get()}) stack.push_back(root);
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        if (!e->activeInHierarchy_) continue;
        if (!e->isRoot_ && !visitor(*e)) return;
        for (std::size_t i = e->children_.size(); i-- > 0;) stack.push_back(e->children_[i].get());
    }
}

Element* Host::findFirst(const std::function<bool(const Element&)>& matches) const {
    Element* found = nullptr;
    visitActive([&](Element& e) {
        if (matches(e)) found = &e;
        return found == nullptr;
    });
    return found;
}

Element* Host::findByName(std::string_view name) const {
    return findFirst([name](const Element& e) { return e.name_ == name; });
}

Element* Host::findByTag(std::string_view tag) const {
    return findFirst([tag](const Element& e) { return e.tag_ == tag; });
}

std::vector<Element*> Host::findAllByTag(std::string_view tag) const {
    std::vector<Element*> out;
    visitActive([&](Element& e) {
        if (e.tag_ == tag) out.push_back(&e);
        return true;
    });
    return out;
}

// ---- scenes and templates ----------------------------------------------------------------

void Host::registerScene(int index, std::string name, SceneBuilder builder) {
    scenes_[index] = {std::move(name), std::move(builder)};
}

const std::string& Host::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
}

void Host::loadScene(int index) {
    if (!scenes_.contains(index)) {
        log_->error("There is no scene with build index " + std::to_string(index));
        return;
    }
    pendingScene_ = index;
    if (!inFrame_) performSceneLoad();
}

std::shared_ptr<SceneLoad> Host::loadSceneAsync(int index) {
    auto load = std::make_shared<SceneLoad>();
    load->index = index;
    if (!scenes_.contains(index)) {
        log_->error("There is no scene with build index " + std::to_string(index));
        load->done = true;
        return load;
    }
    // The load happens at the end of the next frame step, so the caller sees it in progress.
    asyncLoadsDueNextFrame_.push_back(load);
    return load;
}

void Host::performSceneLoad() {
    if (!pendingScene_) return;
    const int index = *pendingScene_;
    pendingScene_.reset();
    destroyChildrenOf(*sceneRoot_);
    flushDestroys();
    activeScene_ = index;
    {
        BuildScope scope(*this);
        scenes_.at(index).builder(*this);
    }
    sceneLoaded.raise(index, 0);
}

void Host::registerTemplate(std::string path, TemplateBuilder builder, bool storedHidden) {
    templates_[std::move(path)] = {std::move(builder), storedHidden};
}

bool Host::hasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

std::vector<std::string> Host::templatePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : templates_) paths.push_back(path);
    return paths;
}

Element* Host::instantiate(std::string_view path, Element* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        log_->error("There is no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    const auto slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    BuildScope scope(*this);
    Element& root = createElement(name, parent);
    if (it->second.storedHidden) root.setActive(false);
    it->second.builder(root);
    return &root;
}

// ---- timers ------------------------------------------------------------------------------

void Host::addTimer(Timer timer) { timers_.push_back(std::move(timer)); }

void Host::cancelTimersOf(std::uint64_t componentId) {
    std::erase_if(timers_, [&](const Timer& t) { return t.componentId == componentId; });
}

void Host::runDueTimers() {
    const double now = time_.time() + Time::kClockSlack;
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->dueAt <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.dueAt < b.dueAt; });
    for (Timer& t : due) {
        if (t.componentId != 0 && !componentsById_.contains(t.componentId)) continue;
        if (t.action) {
            t.action();
        } else if (Element* e = elementById(t.elementId)) {
            destroy(*e);
        }
    }
}

// ---- the frame ---------------------------------------------------------------------------

void Host::forEachLiveComponent(const std::vector<Component*>& list, const std::function<void(Component&)>& action) {
    // Components added during the walk wait for the next frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // In a big scene the components and their elements are out of the cache and apart in
        // memory: asked for a few steps ahead, their loads overlap instead of each waiting.
        if (i + kLookAhead < n) __builtin_prefetch(list[i + kLookAhead]);
        if (i + kLookAhead / 2 < n) __builtin_prefetch(list[i + kLookAhead / 2]->element_);
        // onEnable ran and onDisable has not: the same as isActiveAndEnabled(), without a
        // look at the element, which matters in big scenes.
        Component* c = list[i];
        if (c->onEnableCalled_ && !c->destroyed_) action(*c);
    }
}

void Host::runStarts() {
    std::vector<Component*> due;
    for (Component* c : pendingStart_)
        if (c->isActiveAndEnabled()) due.push_back(c);
    if (due.empty()) return;
    std::erase_if(pendingStart_, [](Component* c) { return c->isActiveAndEnabled(); });
    for (Component* c : due) {
        if (!c->isActiveAndEnabled() || c->started_) continue;
        c->started_ = true;
        c->onStart();
    }
}

void Host::step(float unscaledDelta) {
    inFrame_ = true;
    time_.beginFrame(unscaledDelta);

    eventSystem_->process(*this, input_.beginFrame());
    http_->poll();

    time_.inFixedStep_ = true;
    for (int steps = 0; steps < 10 && time_.takeFixedStep(); ++steps) {
        triggers_->step(*this);
        forEachLiveComponent(fixedUpdaters_, [](Component& c) { c.onFixedUpdate(); });
    }
    time_.inFixedStep_ = false;

    runStarts();
    forEachLiveComponent(updaters_, [](Component& c) { c.onUpdate(); });
    tasks_->resumeDue();
    runDueTimers();
    audio_->update(*this);

    inFrame_ = false;
    flushDestroys();
    for (auto& load : pendingAsyncLoads_) {
        pendingScene_ = load->index;
        performSceneLoad();
        load->done = true;
    }
    pendingAsyncLoads_.clear();
    pendingAsyncLoads_.swap(asyncLoadsDueNextFrame_);
    performSceneLoad();
    buildDrawList();
}

void Host::buildDrawList() {
    drawList_.restart();
    for (Element* root : {sceneRoot_.get(), survivorRoot_.get()})
        for (auto& child : root->children_) drawElement(*child, Affine{}, 1.0f);
    // Last, so nothing drawn later hides where the keyboard is.
    if (const Widget* focused = eventSystem_->showsFocus()) FocusRing::draw(drawList_, focused->element());
    drawList_.finish();
}

void Host::drawElement(const Element& element, const Affine& parentWorld, float parentAlpha) {
    if (!element.activeInHierarchy_) return;
    const Affine world = parentWorld * element.localMatrix();
    float alpha = parentAlpha;
    if (const CanvasGroup* group = element.canvasGroup_; group && group->isActiveAndEnabled())
        alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    drawList_.beginElement(element, world, alpha);
    for (auto& c : element.components_)
        if (c->draws_ && c->onEnableCalled_ && !c->destroyed_) c->draw(drawList_);
    for (auto& child : element.children_) drawElement(*child, world, alpha);
}

// ---- application life --------------------------------------------------------------------

void Host::applicationPause(bool paused) {
    applicationPaused_ = paused;
    forEachLiveComponent(components_, [paused](Component& c) { c.onApplicationPause(paused); });
}

void Host::quit() {
    if (quitDone_) return;
    quitDone_ = true;
    quitRequested_ = true;
    // An application may end without the platform pausing it first; whatever is kept on a
    // pause (a running play session) must be kept then as well.
    if (!applicationPaused_) applicationPause(true);
    forEachLiveComponent(components_, [](Component& c) { c.onQuit(); });
}

}  // namespace host
