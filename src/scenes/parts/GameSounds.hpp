#pragma once
// The game's effects and music themes, synthesized once, when first played (the effects player
// makes its own earlier, a frame apart), and handed to the audio element as its scene data.
// Made for children: round tones, no harsh buzz, nothing loud.

#include <memory>

#include "host/AudioClip.hpp"

class GameSounds {
public:
    using Clip = std::shared_ptr<const host::AudioClip>;

    static Clip Click();         // a plain button
    static Clip Close();         // a button that closes: a falling pop
    static Clip OK();            // a button that confirms: a rising two-note pop
    static Clip Filled();        // a flavour pouring: bubbles over a soft stream; loops
    static Clip Star();          // a summary star: a sparkle
    static Clip CashRegister();  // the game-over screen: "ka-ching"
    static Clip Correct();       // a right order: a happy rising chime
    static Clip Wrong();         // a wrong order: a soft low "uh-oh"

    // Loops of a few bars of tune that end where they begin.
    static Clip MenuTheme();      // bright and bouncy
    static Clip TutorialTheme();  // calm and friendly
    static Clip GameplayTheme();  // lively, a little faster
};
