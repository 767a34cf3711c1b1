#pragma once
// The maker's other games as the service recommends them: each entry shows a title and a
// downloaded picture, and a tap opens the game's store page. The offline view (PluginWrapper,
// the games installed on the device) sits on the same element and shares `onlyOne`.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "host/Component.hpp"
#include "host/Task.hpp"

namespace host {
class Button;
class Element;
class RawImage;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

class GameRecommendationsReceived : public host::Component {
public:
    struct Entry {
        host::Element* go = nullptr;
        host::Text* name = nullptr;
        host::RawImage* image = nullptr;
        host::Button* button = nullptr;
    };

    // The longest wait for one picture, in seconds of frame time.
    static constexpr float TIME_OUT_IMAGES = 10.0f;
    // After the panel closes, fresh recommendations are asked for this much later.
    static constexpr float kRefreshDelay = 2.0f;

    // ---- scene data
    std::vector<Entry> game;
    host::Element* onlyOne = nullptr;

    std::vector<std::string> downloadLink;  // one per entry
    bool available = false;

    void onCreate() override;

    // Fills the entries in order from the service's list and downloads their pictures. Entries
    // beyond the list are hidden and keep no link.
    void GetRecommendations(const Managers::ZemApp::RecommendationsOnlineData& loadedData);
    void UploadRecommendations();
    void UpdateRecommendations();
    bool AvailableRecommendationsOnline() const { return available; }
    // Shows the entries that hold a recommendation, and hides the offline view's.
    void ActiveObjects();
    // Hides every entry, so a later showing of the offline view stands alone.
    void HideObjects();
    // Only web addresses (http, https) are opened.
    void OpenLink(int i);

    host::Task DelayUpdateRecommendations();
    host::Task DownloadGameRecommendationImage(std::string imageLink, host::RawImage* image);

private:
    void Bind(host::Button& button, int index);

    std::size_t filled_ = 0;  // entries holding a recommendation of the last list
    std::vector<const host::Button*> bound_;
};

}  // namespace Orvex::Framework::UI
