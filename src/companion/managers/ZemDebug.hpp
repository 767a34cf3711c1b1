#pragma once
// The on-screen debug console: the companion's console lines and the host log's lines, one
// text label each, under a scrolling view that the Up Arrow key shows and hides. It keeps its
// first maxLines lines; later ones are not shown.
//
// Scene data: deugTextPrefab (the template path of one line: an element with a Text),
// scrollView (shown and hidden; must not hold this component's own element, which has to stay
// active to see the key) and content (the lines' parent).

#include <string>

#include "companion/utils/OrvexMonoSingleton.hpp"
#include "host/Element.hpp"

namespace Orvex::Framework::Managers {

class ZemDebug : public Utils::OrvexMonoSingleton<ZemDebug> {
public:
    int maxLines = 25;
    std::string deugTextPrefab;
    host::Element* scrollView = nullptr;
    host::Element* content = nullptr;
    bool visible = false;
    float touchTimer = 0;

    // Adds a line at the end of the registered console; nothing when there is none or it is full.
    static void Log(const std::string& logString);
    // A new line element (not yet placed) showing `text`; null without a console or template.
    static host::Element* GetNewText(const std::string& text);

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    // Lines under content, those already on their way out not counted.
    std::size_t lineCount() const;

    // Placing a line can itself log (an unknown template); that line must not come back here.
    inline static bool logging_ = false;
};

}  // namespace Orvex::Framework::Managers
