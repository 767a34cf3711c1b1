#pragma once
// The end-of-level summary on the level scene's "FinalPanelCanvas": counts the score up, lists the
// right and wrong orders and turns three stars, lighting the ones the level earned.

#include <array>

#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Math.hpp"
#include "host/Sprite.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class Text;
}  // namespace host

class FinalPanel : public host::Component {
public:
    using DelegateFinalPanel = void();

    inline static host::Event<> changeLevel;

    static constexpr const char* kStarTemplate = "Prefabs/Star";

    // ---- scene data
    host::Text* score = nullptr;
    host::Text* correctOrder = nullptr;
    host::Text* wrongOrder = nullptr;
    host::Text* summary = nullptr;
    std::array<host::Vec2, 3> position{};  // where star i goes, relative to this element
    host::Sprite star;                     // an earned star
    host::Element* finalPanel = nullptr;   // the summary panel

    // The stars of the summary on show, and the pause menu found when it opened.
    std::array<host::Element*, 3> starsPrefab{};
    host::Element* pausePanel = nullptr;

    // Write-only summary numbers set by the game controller.
    void AuxScore(int value) { auxScore_ = value; }
    void AuxPreviousScore(int value) { auxPreviousScore_ = value; }
    void AuxStarsByLevel(int value) { auxStarsByLevel_ = value; }
    void AuxCorrectOrder(int value) { auxCorrectOrder_ = value; }
    void AuxWrongOrder(int value) { auxWrongOrder_ = value; }

    void onEnable() override;
    void onDisable() override;

    void ActiveFinalPanel();
    void DesactiveFinalPanel();
    void FinishRotate();
    // Hides the summary and its stars while the pause menu is up, and shows them again after.
    void ActivatePause(bool type);

    host::Task efectoPuntuacion();

protected:
    int auxScore_ = 0;
    int auxPreviousScore_ = 0;
    int auxStarsByLevel_ = 0;
    int auxCorrectOrder_ = 0;
    int auxWrongOrder_ = 0;

private:
    void ShowPauseButton(bool on) const;
};
