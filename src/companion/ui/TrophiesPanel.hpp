#pragma once
// Shows how many trophies the logged-in player holds. Closing it is the last step of an
// online start-up.

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Element;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

class TrophiesPanel : public PanelBase {
public:
    int trophiesToShow = 0;
    host::Text* trophiesAmount = nullptr;
    host::Element* panelTrophies = nullptr;

    void readTrophies(const Managers::ZemApp::TrophiesData& trophies);
    // Asks the manager for the player's trophies; its answer decides whether this panel shows.
    void UploadTrohpies();

    void OnShow() override;
    void Close();
    // Ends the start-up; a later showing (ZemApp::ShowTrophies) only closes.
    void OnHide() override;
};

}  // namespace Orvex::Framework::UI
