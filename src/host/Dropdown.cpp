/*
 * Keeps one chosen index over a list of strings and builds a temporary element tree to pick from.
 * New values go through set(), which clamps, stores, redraws the caption and then may raise the
 * event; clearOptions() alone writes the value directly. The open list is known only by the id in
 * list_, and its rows are built afresh by show(), so whatever changes the options closes it first.
 * Pointer picks and keyboard picks meet in choose().
 */
#include "host/Dropdown.hpp"

#include <algorithm>

#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Graphic.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"

namespace host {

namespace {

constexpr float kLabelPadding = 10;

}  // namespace

void Dropdown::setOptions(std::vector<std::string> options) {
    // Open rows carry fixed indices and copied texts, so a list left open would choose from the
    // new options by old positions.
    hide();
    options_ = std::move(options);
    set(value_, false);
    // set() returns early when the index stays the same, yet the text at that index may be new.
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    hide();
    // Appending leaves existing indices valid, so the value needs no clamping. With value 0 and no
    // options before, the caption now shows the first new one.
    options_.insert(options_.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    hide();
    options_.clear();
    value_ = nothingChosen();
    refreshShownValue();
}

void Dropdown::setValue(int index) { set(index, true); }

void Dropdown::setValueWithoutNotify(int index) { set(index, false); }

void Dropdown::set(int index, bool notify) {
    const int first = nothingChosen();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires: with no options and no placeholder it is max(0, -1) = 0. With three options, 5
    // becomes 2, and -7 becomes 0, or -1 with a placeholder.
    const int v = std::clamp(index, first, std::max(first, static_cast<int>(options_.size()) - 1));
    if (v == value_) return;
    value_ = v;
    // Value and caption are settled before the raise, so a callback may read them or set another
    // value.
    refreshShownValue();
    if (notify) onValueChanged.raise(value_);
}

void Dropdown::setCaptionText(Element* element) {
    caption_ = element ? element->id() : 0;
    refreshShownValue();
}

void Dropdown::setPlaceholder(Element* element) {
    // nothingChosen() tests this id, so it is stored before set() runs. Taking the placeholder
    // away then lifts -1 to 0, while adding one leaves a valid choice alone.
    placeholder_ = element ? element->id() : 0;
    set(value_, false);  // with no options yet, nothing is chosen
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    // The upper check matters too: without a placeholder the value is 0 even when there are no
    // options to index.
    const bool chosen = value_ >= 0 && static_cast<std::size_t>(value_) < options_.size();
    if (Element* caption = captionText())
        if (auto* text = caption->get<Text>())
            text->setText(chosen ? options_[static_cast<std::size_t>(value_)] : std::string{});
    if (Element* e = placeholder())
        if (auto* graphic = e->get<Graphic>()) graphic->setEnabled(value_ < 0);
}

bool Dropdown::isExpanded() const {
    const Element* l = list();
    return l && l->activeInHierarchy();
}

void Dropdown::show() {
    if (isExpanded() || options_.empty() || !isActiveAndEnabled()) return;
    Host& h = host();
    // Survivors are drawn over the scene, so a survivor's list must live among them.
    Element& top = element().root().parent() == &h.survivorRoot() ? h.survivorRoot() : h.sceneRoot();
    Element& veil = h.createElement("Dropdown List", &top);
    list_ = veil.id();
    veil.setPivot({0, 0});
    veil.setSize({Host::kCanvasWidth, Host::kCanvasHeight});
    veil.add<Image>().setColor(Color::clear());
    auto& closer = veil.add<Button>();
    // A focusable veil would take the focus on the press, and handleDeselect() would close the
    // list before the release could count as a click.
    closer.setFocusable(false);
    closer.setTransition(Transition::None);
    // hide() destroys the very button whose click is running; this works because destroy() only
    // deactivates it until the end of the frame step.
    closer.onClick.join(this, [this] { hide(); });

    const Rect box = element().worldRect();
    const float rowHeight = box.h;
    const float height = rowHeight * static_cast<float>(options_.size());
    // For example, on a canvas 720 high, a box at y 600 with height 40 and five options needs 200:
    // 640 + 200 is too low, so the panel starts at 400. With twenty options it needs 800, fits
    // neither way and starts at 0.
    float y = box.y + box.h;
    // Below the box if it fits, else above it, else as low as the canvas allows.
    if (y + height > Host::kCanvasHeight)
        y = box.y - height >= 0 ? box.y - height : std::max(0.0f, Host::kCanvasHeight - height);
    Element& panel = veil.addChild("Panel");
    panel.setPivot({0, 0});
    panel.setLocalPosition({box.x, y});
    panel.setSize({box.w, height});
    panel.add<Image>().setColor(listColor_);

    const Text* caption = captionText() ? captionText()->get<Text>() : nullptr;
    // With nothing chosen this is -1, which matches no row, so none is lit.
    highlighted_ = value_;
    // Row order must equal option order, and the panel must hold nothing but rows:
    // refreshHighlight() compares child positions with highlighted_.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        Element& row = panel.addChild("Item " + std::to_string(i));
        row.setPivot({0, 0});
        row.setLocalPosition({0, rowHeight * static_cast<float>(i)});
        row.setSize({box.w, rowHeight});
        row.add<Image>();
        auto& button = row.add<Button>();
        // As with the veil, the focus has to stay on the dropdown or the press would destroy the
        // row before its click.
        button.setFocusable(false);
        const int index = static_cast<int>(i);
        button.onClick.join(this, [this, index] { choose(index); });
        Element& labelElement = row.addChild("Label");
        labelElement.setPivot({0, 0});
        labelElement.setLocalPosition({kLabelPadding, 0});
        labelElement.setSize({std::max(0.0f, box.w - 2 * kLabelPadding), rowHeight});
        auto& label = labelElement.add<Text>();
        label.setText(options_[i]);
        label.setAlignment(TextAlign::Left);
        label.setWrap(false);
        label.setBold(index == value_);
        if (caption) {
            label.setFontSize(caption->fontSize());
            label.setColor(caption->color());
        }
    }
    refreshHighlight();
}

void Dropdown::hide() {
    if (Element* l = list()) l->destroy();
    list_ = 0;
}

void Dropdown::choose(int index) {
    // Closing first lets onValueChanged callbacks run with the list already gone. Picking the
    // current value closes the list but raises nothing.
    hide();
    if (index >= 0) setValue(index);  // Enter with no row highlighted chooses nothing
}

void Dropdown::refreshHighlight() {
    Element* l = list();
    Element* panel = l ? l->find("Panel") : nullptr;
    if (!panel) return;
    for (std::size_t i = 0; i < panel->childCount(); ++i)
        if (auto* image = panel->child(i).get<Image>())
            image->setColor(static_cast<int>(i) == highlighted_ ? highlightColor_ : listColor_);
}

void Dropdown::handleClick() {
    if (!isExpanded()) show();
}

void Dropdown::handleSubmit() {
    if (!isExpanded()) show();
}

bool Dropdown::handleKey(Key key, bool /*shift*/) {
    // While closed, Enter and Space fall through to handleSubmit(), which opens the list, and the
    // arrows move the focus as usual.
    if (!isExpanded()) return false;
    const int last = static_cast<int>(options_.size()) - 1;
    switch (key) {
        // From -1, Up gives max(0, -2) = 0 and Down gives 0, so either key starts at the first
        // row.
        case Key::Up: highlighted_ = std::max(0, highlighted_ - 1); break;
        case Key::Down: highlighted_ = std::min(last, highlighted_ + 1); break;
        case Key::Home: highlighted_ = 0; break;
        case Key::End: highlighted_ = last; break;
        case Key::Enter:
        // Returning true matters: otherwise the EventSystem would go on to handleSubmit() and open
        // the list again.
        case Key::Space: choose(highlighted_); return true;
        case Key::Escape: hide(); return true;
        case Key::Tab: hide(); return false;  // closes, and the focus moves on
        // Swallowed, so that sideways arrows don't move the focus away and close the list.
        case Key::Left:
        case Key::Right: return true;
        default: return false;
    }
    refreshHighlight();
    return true;
}

}  // namespace host
