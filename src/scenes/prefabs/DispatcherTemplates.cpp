/*
 * Builds the dispensing screen for three or four flavours: a row of machines above a track, and
 * glasses of 1, 2 and 3 litres. Register ties each template path to Build, which makes the
 * machines, then the finish, then the glasses it hands to the DispatcherController. The layout
 * turns on one height: each machine's pour area, the finish and each glass's trigger are centred
 * on kTrackY, so a glass moving level along the track meets them in turn. Positions are relative
 * to the canvas centre, with y growing downwards.
 */
#include "scenes/prefabs/DispatcherTemplates.hpp"

#include <array>
#include <string>
#include <vector>

#include "game/core/DispatcherController.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/GlassGoal.hpp"
#include "game/core/MachineController.hpp"
#include "game/core/Marquee.hpp"
#include "host/Animation.hpp"
#include "host/AnimationClip.hpp"
#include "host/BoxTrigger.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "scenes/parts/GlassPicture.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::Element;
using host::Vec2;
using namespace ScreenParts;

constexpr Vec2 kPourArea{20, 40};

// Every eighth and every sixth from 0 to 1, in rising order. A value that is both is listed once
// in lowest terms: 4/8 and 3/6 share the entry 0.5, "1/2".
std::vector<MachineController::Fraction> amountTexts() {
    return {{0.0f, "0"},          {0.125f, "1/8"}, {1.0f / 6.0f, "1/6"}, {0.25f, "1/4"},       {1.0f / 3.0f, "1/3"},
            {0.375f, "3/8"},      {0.5f, "1/2"},   {0.625f, "5/8"},      {2.0f / 3.0f, "2/3"}, {0.75f, "3/4"},
            {5.0f / 6.0f, "5/6"}, {0.875f, "7/8"}, {1.0f, "1"}};
}

void buildMachine(Element& parent, int n, float x) {
    const std::string flavour = kFlavourNames[static_cast<std::size_t>(n)];
    Element& e = place(parent, "Machine" + std::to_string(n), {x, -150}, {200, 260});
    picture(e, "machine_" + flavour);
    auto& machine = e.add<MachineController>();
    machine.numMachine = n;
    machine.fraction = amountTexts();

    Element& display = place(e, "Marquee", {0, -70}, {150, 60});
    auto& marquee = display.add<Marquee>();
    auto& label = display.add<host::Text>();
    label.setFontSize(34);
    label.setBold(true);
    marquee.marquee = &label;
    machine.marquee = &marquee;

    Element& malt = place(e, "Malt", {0, 200}, {40, 160});
    picture(malt, "malt_" + flavour, Fit::Stretch);
    malt.setActive(false);
    machine.maltOfFlavor = &malt;

    // The machine stands at y -150, so a local y of kTrackY + 150 = 300 brings this area to 150,
    // level with the glasses' triggers. The tag's last digit tells the flavours' areas apart.
    Element& pour = place(e, "Pour", {0, DispatcherTemplates::kTrackY + 150}, kPourArea);
    pour.setTag(std::string(GlassController::kPourTag) + std::to_string(n));
    pour.add<host::BoxTrigger>();

    // The display pops up with the amount as the machine opens and empties as it closes.
    auto& anim = e.add<host::Animation>();
    machine.anim = &anim;
    host::AnimationClip open("openMarqueeFlavor" + std::to_string(n));
    open.addScale({{0.0f, {0.6f, 0.6f}}, {0.25f, {1.15f, 1.15f}}, {0.4f, {1, 1}}}, "Marquee");
    open.addEvent(0.0f, [&marquee] { marquee.showAmount(); });
    anim.addClip(std::move(open));
    // The amount goes only at 0.4 s, once the dip to 0.8 is over; in the opening clip it comes at
    // 0 s, so it is there for the whole pop.
    host::AnimationClip close("closeMarqueeFlavor" + std::to_string(n));
    close.addScale({{0.0f, {1, 1}}, {0.3f, {0.8f, 0.8f}}, {0.4f, {1, 1}}}, "Marquee");
    close.addEvent(0.4f, [&marquee] { marquee.hideAmount(); });
    anim.addClip(std::move(close));
}

Element& buildGlass(Element& parent, int litres, int flavours) {
    const float height = GlassPicture::HeightOf(litres);
    // Room above the rim for what spills over the goal, up to the machines' spouts.
    const GlassPicture parts =
        GlassPicture::Build(parent, "Glass" + std::to_string(litres) + "L",
                            {DispatcherTemplates::kGlassStartX, DispatcherTemplates::kTrackY + 60 - height / 2}, litres,
                            flavours, {.room = 110});
    Element& glass = *parts.glass;
    auto& controller = glass.add<GlassController>();
    auto& trigger = glass.add<host::BoxTrigger>();
    trigger.size = kPourArea;
    // Cancels the glass's height, so large and small glasses meet the streams alike. At a height
    // of 200 the centre lies at 150 + 60 - 100 = 110, and the offset of 100 - 60 = 40 brings the
    // trigger to 150, which is kTrackY.
    trigger.offset = {0, height / 2 - 60};
    controller.glassesOfFlavors = parts.layers;
    for (int f = 0; f < flavours; ++f) {
        const std::string flavour = kFlavourNames[static_cast<std::size_t>(f)];
        Element& spill = place(glass, "Spilled" + std::to_string(f), {0, -height / 2 - 10}, {150, 60});
        picture(spill, "spill_" + flavour, Fit::Stretch);
        spill.setActive(false);
        controller.spilledOfFlavor.push_back(&spill);
    }
    controller.measure = parts.measure;
    auto& goal = glass.add<GlassGoal>();
    goal.glass = &controller;
    goal.marks = parts.marks;
    // The three glasses share one start position, so each begins hidden.
    glass.setActive(false);
    return glass;
}

}  // namespace

void DispatcherTemplates::Register(host::Host& host) {
    host.registerTemplate(std::string(kThree), [](Element& root) { Build(root, 3); });
    host.registerTemplate(std::string(kFour), [](Element& root) { Build(root, 4); });
}

void DispatcherTemplates::Build(Element& root, int flavours) {
    root.setTag("Dispatchers");
    fillCanvas(root);
    picture(place(root, "Track", {0, kTrackY + 70}, {1280, 40}), "glass_track", Fit::Stretch);

    // Machines spread evenly between the glass's start and the end of the track.
    const float first = flavours == 4 ? -380.0f : -330.0f;
    // Three machines stand at x -330, -40 and 250, four at -380, -150, 80 and 310, between the
    // glasses' start at -590 and the finish at 590.
    const float spacing = flavours == 4 ? 230.0f : 290.0f;
    for (int n = 0; n < flavours; ++n) buildMachine(root, n, first + spacing * static_cast<float>(n));

    Element& finish = place(root, "Finish", {590, kTrackY}, kPourArea);
    finish.setTag(std::string(GlassController::kFinishTag));
    finish.add<host::BoxTrigger>();

    auto& dispatcher = root.add<DispatcherController>();
    dispatcher.glass1L = &buildGlass(root, 1, flavours);
    dispatcher.glass2L = &buildGlass(root, 2, flavours);
    dispatcher.glass3L = &buildGlass(root, 3, flavours);
}
