#pragma once
// A one-line text field. Focused (by a press, Tab or code) it takes typed text at its end;
// Backspace removes the last character (one whole UTF-8 code point). Enter or losing the
// focus ends the edit (onEndEdit).
//
// It shows itself through two optional Text elements: the text component, which gets the
// shown text (passwords and PINs as one '*' per character: the real text is never written
// there), and the placeholder, whose Text is enabled only while the field is empty.

#include <cstdint>
#include <string>

#include "host/Event.hpp"
#include "host/Widget.hpp"

namespace host {

class InputField : public Widget {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password, Pin };

    const std::string& text() const { return text_; }
    // Cut to the character limit; raises onValueChanged when the text changes.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // In characters (code points); 0 is no limit.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType type);
    // What the text component shows: the text, or its mask for passwords and PINs.
    std::string shownText() const;

    void setTextComponent(Element* element);
    Element* textComponent() const { return elementFromId(textComponent_); }
    void setPlaceholder(Element* element);
    Element* placeholder() const { return elementFromId(placeholder_); }

    bool isFocused() const { return isSelected(); }

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    void onEnable() override { refreshShown(); }
    void onDisable() override { editing_ = false; }

protected:
    bool handleKey(Key key, bool shift) override;
    void handleText(std::string_view utf8) override;
    void handleSelect() override { editing_ = true; }
    void handleDeselect() override { endEdit(); }
    bool alwaysShowsSelection() const override { return true; }

private:
    void set(std::string text, bool notify);
    void endEdit();
    void refreshShown();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    std::uint64_t textComponent_ = 0;
    std::uint64_t placeholder_ = 0;
    bool editing_ = false;
};

}  // namespace host
