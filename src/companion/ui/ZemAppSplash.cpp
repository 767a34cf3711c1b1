/*
 * Runs the splash as two tasks started together: one moves the wiper, plays the sounds and fades
 * the veil, the other fades in the text. They share no state and keep in step only through their
 * delays, so changing a wait in one may call for a change in the other. donePlaying turns true at
 * the very end of the first task.
 */
#include "companion/ui/ZemAppSplash.hpp"

#include <algorithm>

#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

void ZemAppSplash::onStart() {
    startTask(AnimateCoroutine());
    startTask(FadeText());
}

void ZemAppSplash::setWiperOffsetMin(host::Vec2 offset) {
    if (!wiper) return;
    host::Element& e = wiper->element();
    // The rest layout is read once, on the first call, so each offset counts from the original
    // place and not from the previous step.
    if (!wiperRestKnown_) {
        wiperRestKnown_ = true;
        wiperRestPosition_ = e.localPosition();
        wiperRestSize_ = e.size();
    }
    const host::Vec2 pivot = e.pivot();
    const host::Vec2 size{std::max(0.0f, wiperRestSize_.x - offset.x), std::max(0.0f, wiperRestSize_.y - offset.y)};
    // Left edge right by x; bottom edge (the larger y on the canvas) up by y.
    e.setSize(size);
    // Shifting by the pivot's share keeps the right edge still. With a width of 320 and a pivot of
    // 0.5, an offset of 170 leaves a width of 150 and moves the centre by 85.
    e.setLocalPosition({wiperRestPosition_.x + offset.x * (1 - pivot.x), wiperRestPosition_.y - offset.y * pivot.y});
}

void ZemAppSplash::playAudioOn(host::Element* element) {
    if (!element) return;
    if (auto* source = element->get<host::AudioSource>()) source->play();
}

host::Task ZemAppSplash::AnimateCoroutine() {
    startTask(FadeIn());
    setWiperOffsetMin({0, 0});
    co_await host::seconds(0.5f);
    playAudioOn(&element());
    co_await host::seconds(0.14f);
    setWiperOffsetMin({170, 0});
    co_await host::seconds(0.49f);
    setWiperOffsetMin({311, 0});
    co_await host::seconds(0.33f);
    if (wiper) wiper->element().setActive(false);
    playAudioOn(fader ? &fader->element() : nullptr);
    co_await host::seconds(3.0f);
    // Reached about 4.46 seconds in, well after the text is complete at about 2.5.
    co_await FadeOut();
    donePlaying = true;
    element().setActive(false);
}

host::Task ZemAppSplash::FadeIn() {
    if (!fader) co_return;
    float t = 0;
    while (t <= 1) {
        fader->setColor({0, 0, 0, 1 - t});
        // Twice the frame time, so the veil takes half a second.
        t += 2 * host().time().deltaTime();
        co_await host::nextFrame();
    }
}

host::Task ZemAppSplash::FadeOut() {
    if (!fader) co_return;
    float t = 0;
    while (t <= 1) {
        fader->setColor({0, 0, 0, t});
        t += 2 * host().time().deltaTime();
        co_await host::nextFrame();
    }
}

host::Task ZemAppSplash::FadeText() {
    if (!text) co_return;
    host::Color color = kTextColor;
    color.a = 0;
    text->setColor(color);
    co_await host::seconds(1.5f);
    float t = 0;
    while (t <= 1) {
        color.a = t;
        text->setColor(color);
        t += host().time().deltaTime();
        co_await host::nextFrame();
    }
    // The loop ends once t has passed 1, usually without having drawn exactly 1, so full opacity
    // is set here.
    color.a = 1;
    text->setColor(color);
}

}  // namespace Orvex::Framework::UI
