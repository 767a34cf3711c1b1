#pragma once
// A long text in a scroll view, shown one page of lines at a time: the page its vertical
// scroll bar points at (value 1 at the top, 0 at the bottom). The host clips nothing, so the
// lines are laid out here, with character widths estimated on the wide side so that no line
// runs past the view.

#include <string>
#include <vector>

#include "host/Text.hpp"

namespace host {
class Scrollbar;
}

namespace Orvex::Framework::UI {

class ScrollingText : public host::Text {
public:
    // Shares of the font size: a line's height (Andika's line skip is about 1.6) and a character's width.
    static constexpr float kLineHeight = 1.65f;
    static constexpr float kCharacterWidth = 0.56f;

    host::Scrollbar* scrollbar = nullptr;

    // The whole text broken into lines that fit the element's width.
    const std::vector<std::string>& lines() const;
    std::size_t linesPerPage() const;
    std::size_t firstShownLine() const;
    // The lines shown now, one under the other.
    std::string shownPage() const;

    // Sizes the bar's handle to the page's share of the text.
    void onUpdate() override;
    void draw(host::DrawList& list) const override;

private:
    mutable std::string laidOut_;
    mutable float laidOutWidth_ = -1;
    mutable float laidOutFontSize_ = -1;
    mutable std::vector<std::string> lines_;
};

}  // namespace Orvex::Framework::UI
