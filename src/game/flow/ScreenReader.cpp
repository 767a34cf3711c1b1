/*
 * Works out which screen is on top and turns it, and the focused control, into sentences built
 * from the language's word lists. Screen tests the candidates from the top layer down and returns
 * a key; Describe looks that key up and adds what the screen itself holds, such as the order or an
 * alert's message. The game's state is read afresh at each call from singletons, named elements
 * and GameManager's static data. Only onUpdate keeps anything between frames: whether the player
 * has asked for speech, and which control was focused last.
 */
#include "game/flow/ScreenReader.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <numeric>
#include <utility>

#include "companion/ui/ActiveSessionPanel.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/PasswordResetMethod1Panel.hpp"
#include "companion/ui/PasswordResetMethod2Panel.hpp"
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "game/core/Fractions.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/languages/TextMarks.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Host.hpp"
#include "host/Input.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "host/Widget.hpp"

namespace {

using Orvex::Framework::UI::AlertPanel;
using Orvex::Framework::UI::ZemAppUI;
using Orvex::Framework::Utils::TextDictionary;

// Scans the entries in order, so the first match wins. A missing key gives an empty string, which
// DescribeControl takes as the sign to try its next source.
std::string lookUp(const TextDictionary& words, std::string_view key) {
    for (const auto& [k, v] : words)
        if (k == key) return v;
    return {};
}

bool active(const host::Element* e) { return e && e->activeInHierarchy(); }

// A panel counts as shown only if its whole chain of parents is active too; a null panel counts as
// hidden.
template <class Panel>
bool shown(const Panel* panel) {
    return panel && panel->element().activeInHierarchy();
}

// The screens from the top of the drawing down: the first that shows is the one on top.
std::string levelScreen(host::Host& host) {
    host::Element* e = host.findByName("UIController");
    const UIcontroller* ui = e ? e->get<UIcontroller>() : nullptr;
    if (!ui) return {};
    // The faces come before the sliders and the order because a boss's verdict is drawn over them.
    // Both entries must exist before either is read, hence the size test.
    if (ui->faces.size() > 1 && active(ui->faces[0])) return "bossHappy";
    if (ui->faces.size() > 1 && active(ui->faces[1])) return "bossAngry";
    if (host.findByTag("Sliders")) return "sliders";
    if (host.findByTag("Cloud")) return "order";
    // With nothing drawn over the bar, the controller's dispatching flag alone tells the last two
    // screens apart.
    return ui->dispatching ? "dispensing" : "bar";
}

// The boss faces are tested first; while the script lives and neither shows, the answer is the
// tutorial. Without an instance the empty key lets Screen go on to the menus.
std::string tutorialScreen() {
    const GamePlayTutorial* script = GamePlayTutorial::instance;
    if (!script) return {};
    if (active(script->happyBoss)) return "bossHappy";
    if (active(script->angryBoss)) return "bossAngry";
    return "tutorial";
}

std::string menuScreen(host::Host& host) {
    // clang-format off
    static constexpr std::array<std::pair<const char*, const char*>, 6> kViews{{
        {"LevelsNotice", "levelsNotice"}, {"LevelsCanvas", "levelTables"}, {"ConfCanvas", "options"},
        {"CreditsCanvas", "credits"},     {"MainMenuCanvas", "menu"},      {"IntroCanvas", "intro"},
    }};
    // clang-format on
    for (const auto& [name, key] : kViews)
        if (host.findByName(name)) return key;
    return {};
}

// Reads the first Text found in the named element or below it; a missing element or label gives an
// empty string, so Describe adds nothing.
std::string textOf(host::Host& host, std::string_view name) {
    host::Element* e = host.findByName(name);
    const host::Text* text = e ? e->getInChildren<host::Text>() : nullptr;
    return text ? text->text() : std::string();
}

// A hidden label yields an empty string even when it still holds words, so callers can treat empty
// as not on show.
std::string shownText(const host::Text* text) {
    return text && text->element().activeInHierarchy() ? text->text() : std::string();
}

// The message of the alert's kind on show: the other kinds keep their last words, hidden.
std::string alertMessage() {
    const AlertPanel* alert = ZemAppUI::instance ? ZemAppUI::instance->alertPanel : nullptr;
    if (!alert) return {};
    for (const host::Text* label : alert->labels)
        if (std::string said = shownText(label); !said.empty()) return said;
    return {};
}

std::string sessionUser() {
    const ZemAppUI* ui = ZemAppUI::instance;
    return ui && ui->activeSessionPanel ? shownText(ui->activeSessionPanel->userNameLabel) : std::string();
}

// The recovery's steps open over its first panel, which stays shown beneath them.
std::string recoveryScreen(const ZemAppUI& ui) {
    const auto* reset = ui.resetPasswordPanel;
    if (!reset) return {};
    // The steps are tested from the last back to the first panel, since testing the first panel
    // earlier would hide each step opened over it.
    if (shown(reset->newPasswordPanel)) return "newPassword";
    if (shown(reset->method2Panel)) return "recoveryLists";
    if (shown(reset->method1Panel)) return "recoveryQuestion";
    return shown(reset) ? "passwordReset" : std::string();
}

}  // namespace

std::string ScreenReader::Screen(host::Host& host) {
    // The account panels lie over the whole game, so they are tested before any game screen, and
    // the alert before the other panels.
    if (const ZemAppUI* ui = ZemAppUI::instance) {
        if (shown(ui->alertPanel)) return "alert";
        if (shown(ui->activeSessionPanel)) return "activeSession";
        if (std::string key = recoveryScreen(*ui); !key.empty()) return key;
        if (shown(ui->registerPanel)) return "register";
        if (shown(ui->loginPanel)) return "login";
        if (ui->splashScreen && ui->splashScreen->isActiveAndEnabled()) return "splash";
    }
    // clang-format off
    static constexpr std::array<std::pair<const char*, const char*>, 5> kOver{{
        {"FinishButton", "gameOver"}, {"PauseScreen", "pause"}, {"MenuCanvas", "pause"},
        {"CountdownScreen", "countdown"}, {"RestartButton", "restart"},
    }};
    // clang-format on
    for (const auto& [name, key] : kOver)
        if (host.findByName(name)) return key;
    if (host.findByName("NextLevelButton")) return "summary";
    // All three keys are worked out before the loop starts; the first that is not empty wins, so a
    // level outranks the tutorial and the tutorial outranks the menus.
    for (const std::string& key : {levelScreen(host), tutorialScreen(), menuScreen(host)})
        if (!key.empty()) return key;
    return "splash";
}

std::string ScreenReader::Describe(host::Host& host) {
    const std::string key = Screen(host);
    std::string said = lookUp(GameManager::Language.Screens, key);
    std::string more;
    if (key == "order" || key == "sliders")
        more = SayOrder();
    else if (key == "tutorial")
        more = textOf(host, "TutorialText");
    else if (key == "restart")
        more = textOf(host, "restart");
    else if (key == "alert")
        more = alertMessage();
    else if (key == "activeSession")
        more = sessionUser();
    // The extra words are joined only when there are some, so no stray space is left after the
    // screen's own sentence.
    if (!more.empty()) said += " " + more;
    return said;
}

// Splits the amount into a numerator and a denominator, finds a word for each, and fills the
// language's own pattern, so the word order stays with the translation.
std::string ScreenReader::SayAmount(float amount, bool litres) {
    const LanguageManager& words = GameManager::Language;
    const int den = Fractions::DenominatorOf(amount);
    const int num = Fractions::PartsIn(amount, den);
    std::string count = TextMarks::Item(words.NumberWords, num);
    // A number without a word in the list is said in digits.
    if (count.empty()) count = std::to_string(num);
    // A denominator of 1 is a whole number and needs no part word. In litres, 1 takes the first
    // litre word and other counts the second.
    if (den == 1) return litres ? count + " " + TextMarks::Item(words.LitreWords, num == 1 ? 0 : 1) : count;
    static constexpr std::array<int, 5> kParts{2, 3, 4, 6, 8};
    // The written fraction stays as the answer for a denominator that kParts does not hold.
    std::string said = Fractions::Text(num, den);
    for (std::size_t i = 0; i < kParts.size(); ++i)
        if (kParts[i] == den) {
            // PartWords holds singular and plural side by side in the order of kParts. Denominator
            // 8 is at i = 4, so 1/8 takes item 8 and 3/8 item 9.
            const std::string part = TextMarks::Item(words.PartWords, static_cast<int>(2 * i) + (num == 1 ? 0 : 1));
            const std::pair<const char*, std::string> marks[] = {{"count", count}, {"part", part}};
            said = TextMarks::Fill(words.Amount, marks);
        }
    if (!litres) return said;
    const std::pair<const char*, std::string> marks[] = {{"amount", said}};
    return TextMarks::Fill(words.OfALitre, marks);
}

std::string ScreenReader::SayOrder() {
    const LanguageManager& words = GameManager::Language;
    const std::vector<float>& order = GameManager::order;
    if (order.empty()) return {};
    std::string said;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const int at = static_cast<int>(j);
        // The first flavour opens the sentence and comes from Flavors; later ones use the forms
        // meant for the middle of a sentence.
        std::string flavour = TextMarks::Item(j == 0 ? words.Flavors : words.FlavorsInHints, at);
        // The asked-for amount is replaced by the word for unknown, so the order can be read aloud
        // without giving the answer.
        const std::string amount = at == GameManager::unknown ? words.Unknown : SayAmount(order[j]);
        said += (j > 0 ? ", " : "") + flavour + " " + amount;
    }
    // The total includes the unknown amount: 0.125, 0.5 and 0.375 give one litre, which leaves the
    // missing part to be worked out.
    const float goal = std::accumulate(order.begin(), order.end(), 0.0f);
    const std::pair<const char*, std::string> marks[] = {{"amount", SayAmount(goal, true)}};
    return said + ", " + TextMarks::Fill(words.GlassHolds, marks) + ".";
}

std::string ScreenReader::DescribeControl(const host::Widget& control) {
    const LanguageManager& words = GameManager::Language;
    const host::Element& e = control.element();
    const std::string& name = e.name();
    // Only a slider named Slider plus one character is an amount slider; other sliders fall
    // through to the general lookups.
    if (dynamic_cast<const host::Slider*>(&control) && name.starts_with("Slider") && name.size() == 7) {
        // The last character is the flavour's index: Slider2 gives 2. The value is read only if
        // that index lies within GameManager::values, else it is 0.
        const int j = name[6] - '0';
        const auto at = static_cast<std::size_t>(j);
        const float value = at < GameManager::values.size() ? GameManager::values[at] : 0;
        const std::pair<const char*, std::string> marks[] = {{"flavor", TextMarks::Item(words.FlavorsInHints, j)},
                                                             {"amount", SayAmount(value)}};
        return TextMarks::Fill(words.SliderAt, marks);
    }
    if (e.tag().starts_with("buttonC")) return lookUp(words.Controls, "Customer");
    // What follows the four letters of the tag is said after the word, so flag2 ends in 2.
    if (e.tag().starts_with("flag")) return lookUp(words.Controls, "Flag") + " " + e.tag().substr(4);
    // An entry under the element's own name goes before its caption, which suits controls whose
    // caption is missing or says too little.
    if (std::string said = lookUp(words.Controls, name); !said.empty()) return said;
    const host::Text* caption = e.getInChildren<host::Text>();
    if (caption && !caption->text().empty()) return caption->text();
    return lookUp(words.Controls, "Button");
}

void ScreenReader::onUpdate() {
    host::Host& h = host();
    const host::Widget* focused = h.eventSystem().selected();
    const std::uint64_t serial = focused ? focused->serial() : 0;
    if (h.input().keyPressedThisFrame(host::Key::F1)) {
        // From the first request on, each control is said as the keyboard reaches it.
        listening_ = true;
        // The focused control is part of this sentence, and said_ takes its serial below, so the
        // next frame does not say it again.
        h.announcer().say(Describe(h) + (focused ? " " + DescribeControl(*focused) : std::string()), true);
    } else if (listening_ && focused && serial != said_) {
        h.announcer().say(DescribeControl(*focused));
    }
    // Kept up to date even before the first F1. It falls to 0 when nothing is focused, so a
    // control that regains the focus is said again.
    said_ = serial;
}
