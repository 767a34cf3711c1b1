#pragma once
// A run of UTF-8 text. With rich text on, the renderer reads <color=#RRGGBB>..</color> marks.
// Not a raycast target by default, so a label never steals a press from what it sits on.

#include <string>

#include "host/Graphic.hpp"

namespace host {

class Text : public Graphic {
public:
    Text() : Graphic(Color::black(), false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    bool richText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }

    void draw(DrawList& list) const override;

private:
    std::string text_;
    float fontSize_ = 24;
    TextAlign alignment_ = TextAlign::Center;
    bool wrap_ = true;
    bool bold_ = false;
    bool richText_ = false;
};

}  // namespace host
