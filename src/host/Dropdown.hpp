#pragma once
// A choice among text options. A click (or Enter / Space) opens the list of options over
// everything else; a click on an option, or Enter on the one highlighted with the arrows,
// chooses it; Escape, Tab or a click beside the list closes it. The caption element's Text
// shows the chosen option.
//
// A dropdown with a placeholder can have nothing chosen, the value -1: it starts so, clearing
// its options brings it back there, and the placeholder's Text is drawn only then (the
// caption is empty). Without one the value never goes below 0.
//
// The open list is a tree of its own ("Dropdown List": a clear veil over the canvas, then a
// panel of rows "Item <i>" each with a "Label" Text) at the top of the dropdown's root, so it
// is drawn over everything and is the only thing the pointer reaches while it is open.

#include <cstdint>
#include <string>
#include <vector>

#include "host/Event.hpp"
#include "host/Math.hpp"
#include "host/Widget.hpp"

namespace host {

class Dropdown : public Widget {
public:
    const std::vector<std::string>& options() const { return options_; }
    // Keeps the value within the new options, quietly.
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    // Empties the list and puts the value back to 0 (-1 with a placeholder), quietly.
    void clearOptions();
    int value() const { return value_; }
    // Kept within the options (or -1 with a placeholder); raises onValueChanged when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);

    void setCaptionText(Element* element);
    Element* captionText() const { return elementFromId(caption_); }
    void setPlaceholder(Element* element);
    Element* placeholder() const { return elementFromId(placeholder_); }
    // Writes the chosen option into the caption (after someone else wrote over it).
    void refreshShownValue();

    bool isExpanded() const;
    void show();
    void hide();
    // The row the arrow keys point at while the list is open.
    int highlighted() const { return highlighted_; }

    Color listColor() const { return listColor_; }
    void setListColor(Color color) { listColor_ = color; }
    Color highlightColor() const { return highlightColor_; }
    void setHighlightColor(Color color) { highlightColor_ = color; }

    Event<int> onValueChanged;

    void onDisable() override { hide(); }

protected:
    void handleClick() override;
    void handleSubmit() override;
    bool handleKey(Key key, bool shift) override;
    void handleDeselect() override { hide(); }

private:
    void set(int index, bool notify);
    void choose(int index);
    void refreshHighlight();
    Element* list() const { return elementFromId(list_); }
    int nothingChosen() const { return placeholder_ ? -1 : 0; }

    std::vector<std::string> options_;
    int value_ = 0;
    int highlighted_ = 0;
    std::uint64_t caption_ = 0;
    std::uint64_t placeholder_ = 0;
    std::uint64_t list_ = 0;
    Color listColor_ = Color::white();
    Color highlightColor_ = Color::hex(0xBDE8F7);
};

}  // namespace host
