#pragma once
// The companion's message box for progress, success and error messages. While it is up,
// every canvas group under its parent stops taking input.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "companion/ui/PanelBase.hpp"
#include "host/AudioClip.hpp"

namespace host {
class CanvasGroup;
class Element;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

enum class EAlertType { None = 0, Progress = 1, Success = 2, Error = 3 };

class AlertPanel : public PanelBase {
public:
    static constexpr std::size_t kAlertTypes = 4;
    static constexpr float kSpinDegreesPerSecond = 100.0f;

    // Indexed by EAlertType.
    std::array<std::shared_ptr<const host::AudioClip>, kAlertTypes> audioClips{};
    std::array<host::Element*, kAlertTypes> groups{};
    std::array<host::Text*, kAlertTypes> labels{};
    host::Element* progressIcon = nullptr;
    host::Element* panelAlert = nullptr;
    // Widgets of the password-recovery panel that must not show through the box.
    host::Element* titlePR = nullptr;
    host::Element* closePR = nullptr;
    host::Element* userNFPR = nullptr;
    host::Element* continuePR = nullptr;
    EAlertType curretAlertType = EAlertType::None;

    using PanelBase::Show;
    void Show(const std::string& message, EAlertType alertType, float delay);
    void SetMessage(const std::string& message, EAlertType alertType, bool playSFX);
    // Replaces whatever the box plays with the current type's sound; only progress loops.
    void PlayAlertSound();
    static void SetInteractableOnCanvasGroups(const std::vector<host::CanvasGroup*>& canvasGroups,
                                              bool interactableState);

    void OnShow() override;
    void OnHide() override;
    void onUpdate() override;

private:
    std::vector<host::CanvasGroup*> canvasGroupsAround() const;
};

}  // namespace Orvex::Framework::UI
