// The recommendations panel: no words, only the games' own names under big pictures that a
// child taps to reach the game. The online entries and the device's games take the same places;
// one view shows at a time.

#include <string>

#include "companion/managers/PluginWrapper.hpp"
#include "companion/ui/GameRecommendationsPanel.hpp"
#include "companion/ui/GameRecommendationsReceived.hpp"
#include "companion/ui/TemplateParts.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/RawImage.hpp"

namespace Orvex::Framework::UI {

namespace {

using namespace TemplateParts;

constexpr Vec2 kRecommendationsPanelSize{1040, 600};
constexpr int kEntries = 3;
constexpr float kEntrySpacing = 330;
constexpr float kEntriesTop = 45;
constexpr Vec2 kCardSize{300, 380};
constexpr Vec2 kPictureSize{240, 240};

// A card with the game's picture as its button and its name beneath, hidden until laid out.
GameRecommendationsReceived::Entry card(Element& parent, const std::string& name, Vec2 at, float scale = 1) {
    Element& go = place(parent, name, at, kCardSize * scale);
    picture(go, "panel_frame", Color::white()).setPreserveAspect(false);

    Element& face = place(go, name + " Picture", Vec2{0, -40} * scale, kPictureSize * scale);
    auto& image = face.add<host::RawImage>();
    image.setColor(Color::clear());  // no picture yet
    auto& pressed = face.add<host::Button>();
    face.add<ButtonScale>();
    face.add<ButtonSound>().audioClip = CompanionSounds::Click();
    picture(place(face, "Download Icon", kPictureSize * scale * 0.5f - Vec2{30, 30}, {70, 70}), "icon_download")
        .setRaycastTarget(false);

    Element& label = place(go, name + " Name", Vec2{0, 135} * scale, Vec2{kCardSize.x - 24, 80} * scale);
    auto& title = text(label, 30, kOutline, host::TextAlign::Center, true);
    go.setActive(false);
    return {&go, &title, &image, &pressed};
}

}  // namespace

void buildRecommendations(Element& canvas, ZemAppUI& ui) {
    // The views keep working (picture downloads, the refresh after a close) while the panel is
    // hidden, so they live beside it.
    Element& views = place(canvas, "Game Recommendations", {0, 0}, {0, 0});
    auto& received = views.add<GameRecommendationsReceived>();
    auto& offline = views.add<Managers::PluginWrapper>();

    const Vec2 size = kRecommendationsPanelSize;
    auto& recommendations = panel<GameRecommendationsPanel>(canvas, "Game Recommendations Panel", size);
    Element& content = place(recommendations.element(), "panelRecomendations", {0, 0}, size);
    recommendations.panelRecomendations = &content;
    picture(place(content, "Games Icon", {0, -size.y / 2 + 75}, {130, 130}), "icon_games");
    auto& close = button(content, ZemAppTemplate::kRecommendationsCloseButton, {size.x / 2 - 45, -size.y / 2 + 45},
                         {76, 76}, "button_close", {});
    onClick(close, recommendations, &GameRecommendationsPanel::Close);
    close.setCancels(true);

    for (int i = 0; i < kEntries; ++i) {
        const Vec2 at{kEntrySpacing * static_cast<float>(i - 1), kEntriesTop};
        received.game.push_back(card(content, "Recommended Game " + std::to_string(i), at));
        const auto installed = card(content, "Installed Game " + std::to_string(i), at);
        offline.game.push_back({installed.go, installed.name, installed.button});
    }
    const auto single = card(content, "Installed Game Only", {0, kEntriesTop - 10}, 1.1f);
    received.onlyOne = single.go;
    offline.onlyOne = {single.go, single.name, single.button};
    offline.downloadLink.resize(offline.game.size());

    ui.gameRecommendationsReceived = &received;
    ui.gameRecommendationsPanel = &recommendations;
}

}  // namespace Orvex::Framework::UI
