#pragma once
// Tells the player that a newer version exists and opens its store page. It has no way to be
// dismissed: the start-up does not go on past it.

#include <string>

#include "companion/ui/PanelBase.hpp"
#include "host/Sprite.hpp"

namespace host {
class Button;
class Element;
}  // namespace host

namespace Orvex::Framework::UI {

class VersionUpdatePanel : public PanelBase {
public:
    host::Sprite image;  // the game's icon, taken from the manager when shown
    host::Button* button = nullptr;
    host::Element* panelUpdate = nullptr;
    std::string link;  // the store address for this platform

    void OnShow() override;
    void getLink(const std::string& linkObtained);
    // Only web addresses (http, https) are opened.
    void openStore();
};

}  // namespace Orvex::Framework::UI
