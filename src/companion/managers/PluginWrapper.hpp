#pragma once
// The offline recommendations: the maker's other games installed on this device, laid out in
// the recommendations view's slots with name and icon, and launched on a tap. On Android they
// come from the package manager and the maker's icon plugin; on a Linux desktop from the
// application entries (DesktopGames), which are never launched from here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/Button.hpp"
#include "host/Component.hpp"
#include "host/Element.hpp"
#include "host/Picture.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::Managers {

class PluginWrapper : public host::Component {
public:
    // One slot of the view; the button's element also carries the RawImage of the icon.
    struct Game {
        host::Element* go = nullptr;
        host::Text* name = nullptr;
        host::Button* button = nullptr;
    };

    struct AppData {
        std::string gameName;
        std::string paqName;
        std::shared_ptr<const host::Picture> icon;

        AppData(std::string n, std::string p, std::shared_ptr<const host::Picture> s)
            : gameName(std::move(n)), paqName(std::move(p)), icon(std::move(s)) {}
    };

    inline static const std::string kIconPluginClass = "mx.orvex.zemapp.gamesicons.ZemAppAndroidPlugin";
    // Only the maker's packages are recommended.
    inline static const std::string kMakerPackagePrefix = "mx.orvex";

    // ---- scene data
    std::vector<Game> game;
    Game onlyOne;
    // Package name shown in each slot of `game` (grown to one per slot when laid out).
    std::vector<std::string> downloadLink;

    std::vector<AppData> appData;
    bool dataCollected = false;
    bool recommendationsAvailable = false;

    // Searches the device once and lays out what it found.
    void GetRecommendationsOffline();
    void LoadRecommendationsOffline();
    // Launches the game of slot i; a failure only writes the two error lines (when debugging).
    void ShowApps(int i);
    bool DataCollected() const { return dataCollected; }
    bool AvailableRecommendationsOffline() const { return recommendationsAvailable; }
    void RecommendationsNotAvailable() { recommendationsAvailable = false; }

    void onDestroy() override;

private:
    void CollectFromAndroid();
    void CollectFromDesktop();
    void ShowInSlot(const Game& slot, const AppData& app, int index);
    void Bind(const Game& slot, int index);

    struct Binding {
        host::Button* button;
        std::uint64_t elementId;  // to tell whether the button still exists
        host::Subscription subscription;
    };
    std::vector<Binding> bindings_;
};

}  // namespace Orvex::Framework::Managers
