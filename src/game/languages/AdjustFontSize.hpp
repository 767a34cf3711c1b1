#pragma once
// Gives its element's text a font size of its own in Tzeltal and in Nahuatl, whose words run long.

#include "host/Component.hpp"

namespace host {
class Text;
}

class AdjustFontSize : public host::Component {
public:
    int fontSizeInTzeltal = 0;  // scene data
    int fontSizeInNahuatl = 0;
    int fontSizeOriginal = 0;
    host::Text* textToModify = nullptr;

    void onEnable() override;
    void onDisable() override;
    void UpdateLanguage();
};
