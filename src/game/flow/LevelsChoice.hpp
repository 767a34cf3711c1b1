#pragma once
// The options' choice of the level table, for a teacher: one card per shipped table, the one
// played marked, and a line naming the teacher's own file when it is the one played.

#include <array>
#include <cstddef>

#include "game/core/LevelTables.hpp"
#include "host/Component.hpp"

namespace host {
class Element;
class Image;
class Text;
}  // namespace host
class ProgressMenu;

class LevelsChoice : public host::Component {
public:
    static constexpr const char* kCard = "card_choice";
    static constexpr const char* kChosenCard = "card_choice_chosen";
    static constexpr std::size_t kTables = LevelTables::kShipped.size();

    // Scene data.
    host::Element* view = nullptr;
    host::Element* options = nullptr;  // the options view it opens from
    host::Text* title = nullptr;
    std::array<host::Image*, kTables> cards{};
    std::array<host::Text*, kTables> names{};
    host::Text* fileLine = nullptr;
    ProgressMenu* progressMenu = nullptr;

    void onEnable() override;
    void onDisable() override;

    // Opens the view over the options, or goes back to them.
    void Open(bool open);
    void Choose(std::size_t table);
    void UpdateLanguage();
};
