/*
 * Builds the summary's star and the game-over screen, each registered under its template path. The
 * star is an Animator whose states are driven by the flags StarOne, StarTwo and StarIdle, with the
 * clips made by the helpers below. The game-over screen is a backdrop, a board and a banner; its
 * labels are handed to the GameOver component, and its one button calls FinishGame.
 */
#include "scenes/prefabs/SummaryTemplates.hpp"

#include <string>

#include "game/flow/GameOver.hpp"
#include "game/flow/Star.hpp"
#include "host/AnimationClip.hpp"
#include "host/Animator.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"
#include "host/SpriteRenderer.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::AnimationClip;
using host::Animator;
using host::Element;
using host::Vec2;

AnimationClip appear() {
    AnimationClip clip("Appear");
    clip.addScale({{0.0f, {0.2f, 0.2f}}, {0.1f, {1, 1}}});
    return clip;
}

// A full turn a second while StarOne is up.
AnimationClip spin() {
    AnimationClip clip("Spin", host::WrapMode::Loop);
    clip.addRotation({{0.0f, 0.0f}, {1.0f, 360.0f}});
    // A steady scale of 1, so a star coming back from Shine, which swells to 1.4, turns at its
    // plain size again.
    clip.addScale({{0.0f, {1, 1}}, {1.0f, {1, 1}}});
    return clip;
}

// Faster and bigger while StarTwo is up too.
AnimationClip shine() {
    AnimationClip clip("Shine", host::WrapMode::Loop);
    clip.addRotation({{0.0f, 0.0f}, {0.5f, 360.0f}});
    // Starts and ends at 1.15, so the loop has no jump; one turn takes 0.5 s, twice the pace of
    // Spin.
    clip.addScale({{0.0f, {1.15f, 1.15f}}, {0.25f, {1.4f, 1.4f}}, {0.5f, {1.15f, 1.15f}}});
    return clip;
}

AnimationClip settle() {
    AnimationClip clip("Settle");
    // Holds the angle at 0, so the star comes to rest upright wherever its turn was broken off.
    clip.addRotation({{0.0f, 0.0f}, {0.1f, 0.0f}});
    clip.addScale({{0.0f, {1.25f, 1.25f}}, {0.1f, {1, 1}}});
    return clip;
}

AnimationClip idle() {
    AnimationClip clip("Idle", host::WrapMode::Loop);
    clip.addScale({{0.0f, {1, 1}}, {0.75f, {1.06f, 1.06f}}, {1.5f, {1, 1}}});
    return clip;
}

}  // namespace

void SummaryTemplates::Register(host::Host& host) {
    host.registerTemplate(std::string(kStar), [](Element& root) { BuildStar(root); });
    host.registerTemplate(std::string(kGameOver), [](Element& root) { BuildGameOver(root); });
}

void SummaryTemplates::BuildStar(Element& root) {
    root.setSize({150, 150});
    auto& picture = root.add<host::SpriteRenderer>();
    picture.setSprite(root.host().resources().sprite("star_empty"));

    auto& anim = root.add<Animator>();
    anim.addState("Appear", appear());
    anim.addState("Spin", spin(), true);
    anim.addState("Shine", shine(), true);
    anim.addState("Settle", settle());
    anim.addState("Idle", idle(), true);
    // The path is Appear, Spin, Settle, Idle, with Shine as a side trip from Spin. A shining star
    // can settle only through Spin, so StarTwo must go false as well as StarOne. Nothing leads out
    // of Idle.
    anim.addTransition(Animator::Transition{"Appear", "Spin"}.whenTrue("StarOne"));
    anim.addTransition(Animator::Transition{"Spin", "Shine"}.whenTrue("StarTwo"));
    anim.addTransition(Animator::Transition{"Shine", "Spin"}.whenFalse("StarTwo"));
    anim.addTransition(Animator::Transition{"Spin", "Settle"}.whenFalse("StarOne"));
    anim.addTransition(Animator::Transition{"Settle", "Idle"}.whenTrue("StarIdle"));

    root.add<Star>();
}

void SummaryTemplates::BuildGameOver(Element& root) {
    using namespace ScreenParts;
    fillCanvas(root);
    // The backdrop takes every press, so nothing of the level behind it can be worked.
    picture(root, "panel_green", Fit::Stretch, Presses::Stop);
    auto& screen = root.add<GameOver>();

    Element& board = place(root, "Board", {0, 30}, {860, 560});
    picture(board, "panel_board", Fit::Stretch);
    // Placed after the board, whose top edge at y -250 runs through the banner's middle.
    Element& banner = place(root, "Banner", {0, -250}, {820, 200});
    picture(banner, "gameover_banner", Fit::Stretch);
    // Within the ribbon's band, between its stars.
    screen.gameOver = &label(banner, "gameOver", {0, -18}, {450, 84}, 72, {.bold = true, .colour = kCream});
    screen.goodBye = &label(board, "goodBye", {0, -10}, {740, 280}, 46);

    auto& finish = button(board, "FinishButton", {0, 150}, {180, 180}, "button_menu", "Close");
    finish.onClick.join(&screen, [&screen] { screen.FinishGame(); });
    finish.setFocusOnAppear(true);
}
