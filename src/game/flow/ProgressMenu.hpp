#pragma once
// The menu's ways on for a player who has come further before: go on from the level reached
// (it starts at once, without the tutorial) or start again as a new player does (the tutorial
// first), over the map of the levels and their stars. Also the notice of a level table that
// cannot be played.

#include "host/Component.hpp"

namespace host {
class Element;
class Text;
}  // namespace host
class LevelMap;
class MainMenu;

class ProgressMenu : public host::Component {
public:
    // Scene data.
    MainMenu* menu = nullptr;
    host::Element* playButton = nullptr;  // the first player's way in
    host::Element* progress = nullptr;    // the map and the two ways on
    LevelMap* map = nullptr;
    host::Text* goOn = nullptr;
    host::Text* goOnLevel = nullptr;
    host::Text* startAgain = nullptr;
    host::Element* notice = nullptr;
    host::Text* noticeTitle = nullptr;
    host::Text* noticeTable = nullptr;
    host::Text* noticeFaults = nullptr;
    host::Text* noticeReplaced = nullptr;

    // Faults listed on the notice; the rest are counted.
    static constexpr int kFaultsShown = 4;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    // Reads the record and the game again: after a change of the level table.
    void Refresh();
    void GoOn();
    void StartAgain();
    void CloseNotice();
    void UpdateLanguage();

    // The level "go on" starts; 1 when there is nothing to go on from.
    int GoOnLevel() const { return goOnLevel_; }

private:
    int goOnLevel_ = 1;
};
