/*
 * Builds small element trees in a host without a display, steps it frame by frame and checks what
 * components were told and in which order. Probe components append their hooks to one shared
 * journal, which the tests compare as a whole, so an extra or missing call fails as surely as a
 * wrong order. Much of it turns on when things happen: inside a frame or outside one, during a
 * build or after it. Tests often clear the journal once their elements are set up, to leave out
 * the hooks of creation.
 */
#include "host/Element.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/BoxTrigger.hpp"
#include "host/DrawList.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using host::headless::HeadlessHost;

// At namespace scope, so components of different hosts can write to it and it outlives them. The
// fixture empties it before each test, as it would otherwise carry lines over.
std::vector<std::string> journal;

// Writes every hook it hears into the journal, with its label.
struct Probe : host::Component {
    // Hooks that run before a test sets its own label are written under this one, as in
    // probe.create.
    std::string label = "probe";
    int configured = 0;  // scene data, set after add<>()
    // Tells three cases apart: -1 when onCreate has not run, 0 when it ran before the scene data
    // was set, and the data itself when it ran after.
    int seenInCreate = -1;

    void note(const std::string& hook) { journal.push_back(label + "." + hook); }
    void onCreate() override {
        seenInCreate = configured;
        note("create");
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onTrigger(host::Element& other) override { note("trigger " + other.name()); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onQuit() override { note("quit"); }
};

struct ElementTest : ::testing::Test {
    HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    void SetUp() override { journal.clear(); }
    // On an active element outside a build, add() runs create and enable before it returns. Those
    // two lines then carry the default label and later ones the given label.
    Probe& probe(host::Element& e, std::string label) {
        auto& p = e.add<Probe>();
        p.label = std::move(label);
        return p;
    }
};

TEST_F(ElementTest, HooksRunInLifeOrder) {
    auto& e = h.createElement("e");
    probe(e, "p");  // outside a build the hooks run at once (label set after create)
    journal.clear();
    headless.frame();
    headless.frame();
    e.setActive(false);
    headless.frame();
    e.setActive(true);
    e.destroy();
    // The first frame starts and updates, the second just updates, and the one spent hidden adds
    // nothing. Showing the element again enables it without a second start, and a destroy outside
    // a frame disables and destroys at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.start", "p.update", "p.update", "p.disable", "p.enable",
                                                 "p.disable", "p.destroy"}));
}

TEST_F(ElementTest, ComponentsBuiltInATemplateSeeTheirSceneDataWhenCreated) {
    // The builder fills in label and data after add() has returned, yet onCreate must see them.
    // The hooks therefore wait until the builder is done.
    h.registerTemplate("Prefabs/Thing", [](host::Element& root) {
        auto& p = root.add<Probe>();
        p.label = "thing";
        p.configured = 42;
    });
    host::Element* thing = h.instantiate("Prefabs/Thing");
    ASSERT_NE(thing, nullptr);
    // The element is named after the last part of the template's path.
    EXPECT_EQ(thing->name(), "Thing");
    EXPECT_EQ(thing->get<Probe>()->seenInCreate, 42);
    EXPECT_EQ(journal, (std::vector<std::string>{"thing.create", "thing.enable"}));
    EXPECT_EQ(h.instantiate("Prefabs/Missing"), nullptr);
}

TEST_F(ElementTest, ATemplateStoredHiddenIsInstantiatedInactiveAndCreatedOnlyWhenShown) {
    // The final argument, true, marks the template as stored hidden.
    h.registerTemplate(
        "Prefabs/Hidden",
        [](host::Element& root) {
            root.add<Probe>().label = "hidden";
            root.addChild("Inner");
        },
        true);
    host::Element* e = h.instantiate("Prefabs/Hidden");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->activeSelf());
    EXPECT_EQ(h.findByName("Hidden"), nullptr);
    EXPECT_EQ(h.findByName("Inner"), nullptr);
    // Not even create has run, though the component exists. It comes together with enable when the
    // element is first shown.
    EXPECT_TRUE(journal.empty());
    e->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden.create", "hidden.enable"}));
    EXPECT_EQ(h.findByName("Inner"), e->find("Inner"));
}

TEST_F(ElementTest, DestroyInAFrameIsDeferredButTheElementGoesInactiveAtOnce) {
    struct Killer : host::Component {
        host::Element* victim = nullptr;
        // Both flags start at the opposite of what is expected, so the test cannot pass if the
        // update never ran.
        bool victimWasActive = true;
        bool victimStillFindable = false;
        void onUpdate() override {
            if (!victim) return;
            victim->destroy();
            // Read inside the same update as the destroy: the victim must be inactive already but
            // still alive, as other code in the frame may hold a pointer to it.
            victimWasActive = victim->activeInHierarchy();
            victimStillFindable = host().isAlive(victim->id());
            // The victim is freed when the frame ends, so the pointer must not be used in a later
            // update.
            victim = nullptr;
        }
    };
    auto& victim = h.createElement("victim");
    probe(victim, "v");
    auto& child = victim.addChild("child");
    probe(child, "c");
    // Ids are copied now because the references are no longer valid after the frame. An id can
    // still be asked about once its element is gone.
    const auto victimId = victim.id(), childId = child.id();
    auto& killer = h.createElement("killer").add<Killer>();
    killer.victim = &victim;
    journal.clear();

    headless.frame();
    EXPECT_FALSE(killer.victimWasActive);
    EXPECT_TRUE(killer.victimStillFindable);
    EXPECT_FALSE(h.isAlive(victimId));
    EXPECT_FALSE(h.isAlive(childId));
    // The victim was created before its killer, so it and its child still get their update.
    // Disabling goes from parent to child, while destroying goes from child to parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"v.start", "c.start", "v.update", "c.update", "v.disable", "c.disable",
                                                 "c.destroy", "v.destroy"}));
}

TEST_F(ElementTest, DestroyAfterADelayUsesScaledTime) {
    auto& e = h.createElement("later");
    const auto id = e.id();
    h.destroy(e, 1.0f);
    headless.advance(0.9f);
    EXPECT_TRUE(h.isAlive(id));
    // A second passes with the scale at 0 and adds nothing to the 0.9 s waited. The later 0.2 s
    // brings the wait to 1.1 s, past the delay.
    h.time().setTimeScale(0);
    headless.advance(1.0f);
    EXPECT_TRUE(h.isAlive(id));
    h.time().setTimeScale(1);
    headless.advance(0.2f);
    EXPECT_FALSE(h.isAlive(id));
}

TEST_F(ElementTest, FindingSkipsInactiveElementsAndKeepsHierarchyOrder) {
    auto& a = h.createElement("a");
    a.setTag("T");
    auto& hiddenParent = h.createElement("hiddenParent");
    auto& underHidden = hiddenParent.addChild("b");
    underHidden.setTag("T");
    // The child stays active itself, but a hidden parent is enough to keep it out of look-ups by
    // name and tag.
    hiddenParent.setActive(false);
    auto& b = a.addChild("b");
    b.setTag("T");
    auto& c = h.createElement("c");
    c.setTag("T");

    EXPECT_EQ(h.findByName("b"), &b);
    EXPECT_EQ(h.findAllByTag("T"), (std::vector<host::Element*>{&a, &b, &c}));
    c.setActive(false);
    // Elements come in hierarchy order, so the first match is a.
    EXPECT_EQ(h.findByTag("T"), &a);
    EXPECT_EQ(h.findAllByTag("T").size(), 2u);
    EXPECT_EQ(h.findByName("nobody"), nullptr);
    EXPECT_EQ(hiddenParent.find("b"), &underHidden);  // a path look-up sees inactive children
}

TEST_F(ElementTest, FindComponentByType) {
    auto& hidden = h.createElement("hidden");
    probe(hidden, "hidden");
    // This probe comes first in the hierarchy, so a search that did not skip hidden elements would
    // return it.
    hidden.setActive(false);
    auto& shown = h.createElement("shown");
    auto& p = probe(shown.addChild("deep"), "deep");
    EXPECT_EQ(h.findComponent<Probe>(), &p);
    EXPECT_EQ(h.findComponents<Probe>().size(), 1u);
    EXPECT_EQ(shown.getInChildren<Probe>(), &p);
    // The search upwards begins at the element itself, not at its parent.
    EXPECT_EQ(p.element().getInParent<Probe>(), &p);
}

TEST_F(ElementTest, GetOrAddFindsTheOwnComponentOrAddsOneOnlyOnce) {
    auto& e = h.createElement("e");
    auto& own = probe(e, "own");
    EXPECT_EQ(&e.getOrAdd<Probe>(), &own);
    auto& bare = h.createElement("bare");
    auto& added = bare.getOrAdd<Probe>();
    added.label = "first";
    EXPECT_EQ(&bare.getOrAdd<Probe>(), &added);
    EXPECT_EQ(bare.componentCount(), 1u);
    // No frame has passed when the next getOrAdd runs, so a destroyed component must be ignored
    // from the moment it is destroyed. The default label shows that a new one was made.
    bare.destroyComponent(added);
    EXPECT_EQ(bare.getOrAdd<Probe>().label, "probe") << "a destroyed component is not found again";
    headless.frame();
    // One probe remains after the frame: the old one is gone and the look-ups added no further
    // copy.
    EXPECT_EQ(bare.getAll<Probe>().size(), 1u);

    Probe* cache = nullptr;
    // An empty cache is filled with the component the element already has.
    Probe& first = e.getOrAdd(cache);
    EXPECT_EQ(&first, &own);
    EXPECT_EQ(cache, &own);
    // The cache still points at the component destroyed here. The next call has to notice that,
    // add another and store it in the cache.
    e.destroyComponent(own);
    EXPECT_EQ(e.getOrAdd(cache).label, "probe") << "a destroyed one is replaced, not handed out";
    EXPECT_EQ(cache, e.get<Probe>());
}

TEST_F(ElementTest, ASceneLoadReplacesTheSceneButKeepsTheSurvivors) {
    h.registerScene(0, "First", [](host::Host& host) {
        host.createElement("menu").add<Probe>().label = "menu";
        auto& keeper = host.createElement("GameManager");
        keeper.add<Probe>().label = "keeper";
        // Moves the element out of the scene's life: loading another scene leaves it alone, and
        // the journal shows no hook for it.
        host.keepAcrossScenes(keeper);
    });
    h.registerScene(1, "Second", [](host::Host& host) { host.createElement("level").add<Probe>().label = "level"; });
    h.loadScene(0);
    EXPECT_EQ(h.activeSceneName(), "First");
    headless.frame();
    journal.clear();

    h.loadScene(1);
    EXPECT_EQ(h.activeSceneIndex(), 1);
    EXPECT_EQ(h.findByName("menu"), nullptr);
    ASSERT_NE(h.findByName("GameManager"), nullptr);
    ASSERT_NE(h.findByName("level"), nullptr);
    // The old scene is taken down completely before the first component of the new one is created.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.disable", "menu.destroy", "level.create", "level.enable"}));

    // Loading the first scene again builds a second keeper beside the survivor.
    h.loadScene(0);
    // The survivor, a new menu and a new keeper make three. The level went with its scene.
    EXPECT_EQ(h.findAllByTag("").size(), 3u);
}

TEST_F(ElementTest, AnAsyncLoadFinishesAFrameLater) {
    h.registerScene(3, "Level", [](host::Host& host) { host.createElement("level"); });
    auto load = h.loadSceneAsync(3);
    EXPECT_FALSE(load->isDone());
    // The first frame after the request leaves the load pending, and the second completes it.
    headless.frame();
    EXPECT_FALSE(load->isDone());
    headless.frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(h.findByName("level"), nullptr);
    EXPECT_TRUE(h.loadSceneAsync(99)->isDone());  // unknown index: nothing to wait for
}

TEST_F(ElementTest, TransformsComposeThroughTheTree) {
    auto& parent = h.createElement("parent");
    parent.setLocalPosition({100, 100});
    parent.setLocalScale({2, 2});
    auto& child = parent.addChild("child");
    child.setLocalPosition({10, 0});
    child.setSize({20, 10});
    EXPECT_EQ(child.worldPosition(), (host::Vec2{120, 100}));
    // The parent's scale doubles the 20 by 10 size to 40 by 20. Centred on (120, 100), the
    // rectangle starts at (100, 90).
    EXPECT_EQ(child.worldRect(), (host::Rect{100, 90, 40, 20}));
    // The parent's place and scale are undone to get the local position: (200 - 100) / 2 = 50.
    child.setWorldPosition({200, 100});
    EXPECT_FLOAT_EQ(child.localPosition().x, 50);
    // The child lies 50 x 2 = 100 to the right of its parent. A quarter turn carries that offset
    // to (0, 100), so the child ends at (100, 200).
    parent.setLocalRotation(90);
    EXPECT_NEAR(child.worldPosition().x, 100, 1e-3);
    EXPECT_NEAR(child.worldPosition().y, 200, 1e-3);
}

// Draws one item of its kind, with its text if it has one.
struct Drawer : host::Component {
    host::DrawItem::Kind kind = host::DrawItem::Kind::Rectangle;
    std::string text;
    void draw(host::DrawList& list) const override {
        auto& item = list.add(kind);
        if (!text.empty()) item.text = text;
    }
};

// The draw list is rewritten in place frame after frame: a shorter frame keeps nothing of the
// longer one before it, and an item in a reused place keeps nothing of the one it replaces.
TEST_F(ElementTest, EachFrameDrawsOnlyWhatItsElementsDrawNow) {
    auto& label = h.createElement("label");
    auto& text = label.add<Drawer>();
    text.kind = host::DrawItem::Kind::Text;
    text.text = "hello";
    auto& box = h.createElement("box");
    box.add<Drawer>();
    // Reads the list afresh at each call and gives name, kind number and text. Text left over in a
    // reused place would show up at the end.
    const auto drawn = [&] {
        std::vector<std::string> out;
        for (const auto& item : h.drawList().items())
            out.push_back(item.element->name() + ":" + std::to_string(static_cast<int>(item.kind)) + ":" + item.text);
        return out;
    };
    headless.frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"label:2:hello", "box:1:"}));
    // The box now moves into the place that held the label, which must not leave it the word
    // hello.
    label.setActive(false);
    headless.frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"box:1:"}));
    // Showing the label again restores the old order, since that comes from the hierarchy and not
    // from when an element was shown.
    label.setActive(true);
    headless.frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"label:2:hello", "box:1:"}));
}

TEST_F(ElementTest, TriggerContactsReachBothSidesOnceWhenTheyBegin) {
    auto& glass = h.createElement("glass");
    glass.setSize({50, 50});
    glass.add<host::BoxTrigger>();
    probe(glass, "glass");
    auto& spout = h.createElement("spout");
    spout.setSize({20, 20});
    // The half widths are 25 and 10, so the two touch when their centres are less than 35 apart.
    // At 300 they are clear of each other.
    spout.setLocalPosition({300, 0});
    spout.add<host::BoxTrigger>();
    probe(spout, "spout");
    // Lets the start hooks and a first look at contacts pass before the journal is cleared.
    headless.frame();
    journal.clear();

    glass.setLocalPosition({290, 0});
    headless.advance(0.5f);  // stays inside: one contact only
    std::vector<std::string> triggers;
    for (auto& line : journal)
        if (line.find("trigger") != std::string::npos) triggers.push_back(line);
    EXPECT_EQ(triggers, (std::vector<std::string>{"glass.trigger spout", "spout.trigger glass"}));

    journal.clear();
    glass.setLocalPosition({0, 0});
    // A frame spent apart ends the first contact. Without it, silence later on could just mean
    // that the contact was still going on.
    headless.frame();
    glass.setLocalPosition({300, 0});
    // The two overlap again, but one of them is hidden, so no contact may begin.
    spout.setActive(false);
    headless.advance(0.1f);
    EXPECT_EQ(
        std::count_if(journal.begin(), journal.end(), [](auto& l) { return l.find("trigger") != std::string::npos; }),
        0);
}

// A duplicate that removes itself while it is being created, outside any frame.
struct SelfRemover : host::Component {
    void onCreate() override { element().destroy(); }
    void onDestroy() override { journal.push_back("removed"); }
};

TEST_F(ElementTest, AComponentDestroyingItsElementWhileCreatedWaitsUntilItIsSafe) {
    h.registerTemplate("Prefabs/Duplicate", [](host::Element& root) {
        root.add<SelfRemover>();
        root.addChild("Child").add<Probe>().label = "child";
    });
    host::Element* made = h.instantiate("Prefabs/Duplicate");
    ASSERT_NE(made, nullptr);  // still there for the caller, on its way out
    const auto id = made->id();
    EXPECT_TRUE(made->isDestroyed());
    EXPECT_FALSE(made->activeInHierarchy());
    // The child belongs to an element on its way out, so it cannot be found either.
    EXPECT_EQ(h.findByName("Child"), nullptr);

    auto& plain = h.createElement("plain");
    // Outside a build onCreate runs within add(), so the element is marked destroyed while its
    // component is still being added. Freeing it there would pull the ground from under that call.
    plain.add<SelfRemover>();
    const auto plainId = plain.id();
    EXPECT_TRUE(h.isAlive(plainId));
    headless.frame();  // both freed at the end of the next frame step
    EXPECT_FALSE(h.isAlive(id));
    EXPECT_FALSE(h.isAlive(plainId));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "removed"), 2);
}

// Components join a class-wide event while enabled, as the game's screens do.
struct Listener : host::Component {
    // One event for the class, shared by its objects and by tests, so a listener that failed to
    // leave would be called in a later test.
    inline static host::Event<int> Announce;
    std::string label;
    void onEnable() override {
        // The callback holds this, so the component must leave before it dies, which onDisable
        // sees to. The label is read when the event is raised, so it may be set after joining.
        join(Announce, [this](int v) { journal.push_back(label + " heard " + std::to_string(v)); });
    }
    void onDisable() override { leaveAll(); }
};

TEST_F(ElementTest, ComponentsHearAnEventWhileEnabledInTheOrderTheyWereEnabled) {
    auto& second = h.createElement("second");
    // Hidden before the listener is added, so that it does not join yet.
    second.setActive(false);
    auto& b = second.add<Listener>();
    b.label = "second";
    auto& first = h.createElement("first").add<Listener>();
    first.label = "first";
    second.setActive(true);  // enabled after the first, though created before it
    Listener::Announce.raise(1);

    first.setEnabled(false);
    Listener::Announce.raise(2);
    // Destroying disables first, and that is what takes the listener out of the event.
    second.destroy();
    Listener::Announce.raise(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"first heard 1", "second heard 1", "second heard 2"}));
    EXPECT_TRUE(Listener::Announce.empty());
}

// A session kept on pause must be kept by a quit that no pause preceded, and only once.
TEST_F(ElementTest, QuittingReportsAPauseFirstUnlessAlreadyPaused) {
    h.createElement("probe").add<Probe>();
    h.applicationPause(true);
    h.applicationPause(false);
    h.quit();
    h.quit();
    // The resume means that quitting has to report a new pause before the quit. The second call to
    // quit adds nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.create", "probe.enable", "probe.pause", "probe.resume",
                                                 "probe.pause", "probe.quit"}));

    journal.clear();
    HeadlessHost other{host::HostOptions{.echoLog = false}};
    other.host().createElement("probe").add<Probe>();
    // Already paused, so quitting goes straight to the quit hook.
    other.host().applicationPause(true);
    other.host().quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.create", "probe.enable", "probe.pause", "probe.quit"}));
}

}  // namespace
