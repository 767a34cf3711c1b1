#include "app/DemoPlayer.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "companion/ui/ZemAppTemplate.hpp"
#include "game/core/CustomerButton.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace {

using Orvex::Framework::UI::ZemAppTemplate;

// What the screens offer, in the order the player looks for it: the companion's panels first
// (play offline, or as the player known on the device), then the game's own buttons.
const std::vector<std::string_view>& buttonsByPriority() {
    static const std::vector<std::string_view> names{
        ZemAppTemplate::kConfirmUserButton, ZemAppTemplate::kLoginCloseButton,
        "FinishButton",                     "AttendButton",
        "NextButton",                       MenuScene::kPlayButton,
        IntroScene::kStartButton,
    };
    return names;
}

}  // namespace

DemoPlayer& DemoPlayer::Start(host::Host& host) {
    host::Element& element = host.createElement("DemoPlayer");
    host.keepAcrossScenes(element);
    return element.add<DemoPlayer>();
}

void DemoPlayer::onStart() { startTask(Play()); }

host::Task DemoPlayer::Play() {
    for (;;) {
        co_await host::seconds(thinkingTime);
        if (gameOverSeen) {
            ReportGameOver();
            if (quitAtGameOver) host().requestQuit();
            co_return;
        }
        if (Pressable("Slider0")) {
            co_await ServeOrder();
            continue;
        }
        PressWhatTheScreenOffers();
    }
}

host::Task DemoPlayer::ServeOrder() {
    // The order's true amounts, the hidden one included: the player has worked it out.
    const std::vector<float> order = GameManager::order;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const host::Element* slider = Pressable("Slider" + std::to_string(j));
        if (!slider) co_return;  // the clock ran out meanwhile
        co_await Drag(*slider, order[j]);
    }
    co_await host::seconds(thinkingTime);
    if (const host::Element* send = Pressable("SendButton")) {
        Press(*send);
        ++ordersServed;
    }
}

host::Task DemoPlayer::Drag(const host::Element& slider, float amount) {
    const auto* widget = slider.get<host::Slider>();
    const host::Rect r = slider.worldRect();
    const float middle = r.y + r.h / 2;
    Pointer(host::InputEvent::Kind::PointerDown, {r.x + r.w * widget->normalizedValue(), middle});
    co_await host::nextFrame();
    Pointer(host::InputEvent::Kind::PointerMove, {r.x + r.w * amount, middle});
    co_await host::nextFrame();
    Pointer(host::InputEvent::Kind::PointerUp, {r.x + r.w * amount, middle});
    co_await host::seconds(thinkingTime / 2);
}

bool DemoPlayer::PressWhatTheScreenOffers() {
    if (auto* screen = host().findByName("UIController"))
        if (auto* ui = screen->get<UIcontroller>(); ui && ui->changeLevel)
            if (host::Element* next = Pressable("NextLevelButton")) {
                Press(*next);
                return true;
            }
    if (host::Element* customer = WaitingCustomer(host())) {
        Press(*customer);
        return true;
    }
    for (std::string_view name : buttonsByPriority())
        if (host::Element* button = Pressable(name)) {
            if (name == "FinishButton") gameOverSeen = true;
            if (name == MenuScene::kPlayButton) ReportBestScore();
            Press(*button);
            return true;
        }
    return false;
}

host::Element* DemoPlayer::Pressable(std::string_view name) const {
    host::Element* e = host().findByName(name);
    if (!e) return nullptr;
    if (auto* button = e->get<host::Button>()) return button->enabled() && button->interactable() ? e : nullptr;
    if (auto* slider = e->get<host::Slider>()) return slider->enabled() && slider->interactable() ? e : nullptr;
    return nullptr;
}

host::Element* DemoPlayer::WaitingCustomer(const host::Host& host) {
    for (int k = 0; k < TimeController::kCustomerTemplates; ++k)
        if (host::Element* tap = host.findByTag("buttonC" + std::to_string(k)))
            if (auto* button = tap->get<CustomerButton>(); button && button->customerButton) return tap;
    return nullptr;
}

void DemoPlayer::Press(const host::Element& element) {
    const host::Vec2 at = element.worldRect().center();
    Pointer(host::InputEvent::Kind::PointerMove, at);
    Pointer(host::InputEvent::Kind::PointerDown, at);
    Pointer(host::InputEvent::Kind::PointerUp, at);
}

void DemoPlayer::Pointer(host::InputEvent::Kind kind, host::Vec2 at) {
    host::InputEvent e;
    e.kind = kind;
    e.position = at;
    host().input().push(e);
}

void DemoPlayer::ReportBestScore() {
    const host::Element* label = host().findByName(MenuScene::kBestScore);
    const auto* text = label ? label->get<host::Text>() : nullptr;
    host().log().info("Demo: the menu shows the best score " + (text ? text->text() : std::string("(none)")) + ".");
}

void DemoPlayer::ReportGameOver() {
    const host::Element* holder = host().findByName("GameManager");
    const GameManager* game = holder ? holder->get<GameManager>() : nullptr;
    host().log().info("Demo: game over after " + std::to_string(ordersServed) + " orders, at level " +
                      std::to_string(game ? game->level : 0) + " with " + std::to_string(game ? game->score : 0) +
                      " points.");
}
