/*
 * Edits one line of UTF-8 text and keeps the elements that show it up to date. Typed text is
 * filtered by content type in handleText(), while text set by code is not; both end in set(),
 * which applies the character limit, updates the shown elements and then raises onValueChanged.
 * The editing_ flag spans one edit, from focus or a keystroke to endEdit(), so that onEndEdit is
 * raised once for it.
 */
#include "host/InputField.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "host/Element.hpp"
#include "host/Graphic.hpp"
#include "host/Text.hpp"

namespace host {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The whole code points of a UTF-8 text; malformed bytes are dropped.
std::vector<std::string_view> codePoints(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell the length: 0xC3 is 11000011, and shifted by 5 it gives
        // 6, so two bytes. A stray continuation byte gets 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        bool whole = length > 0 && i + length <= s.size();
        for (std::size_t k = 1; whole && k < length; ++k) whole = isContinuation(static_cast<unsigned char>(s[i + k]));
        if (whole) out.push_back(s.substr(i, length));
        // After a malformed byte only that byte is skipped, so a good character behind it
        // survives: C3 41 loses the C3 and keeps the "A".
        i += whole ? length : 1;
    }
    return out;
}

std::size_t countCodePoints(std::string_view s) { return codePoints(s).size(); }

std::string cutToCodePoints(const std::string& s, std::size_t limit) {
    const auto points = codePoints(s);
    // Text within the limit comes back untouched, malformed bytes included; only a cut drops them.
    if (points.size() <= limit) return s;
    std::string out;
    for (std::size_t i = 0; i < limit; ++i) out += points[i];
    return out;
}

void removeLastCodePoint(std::string& s) {
    if (s.empty()) return;
    // Steps back from the last byte over at most three continuation bytes to the lead. In "aé", 61
    // C3 A9, it moves from index 2 to 1 and leaves "a".
    std::size_t at = s.size() - 1;
    while (at > 0 && s.size() - at < 4 && isContinuation(static_cast<unsigned char>(s[at]))) --at;
    s.erase(at);
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Typing always goes at the end of the text, so that is where a character is judged.
bool accepts(InputField::ContentType type, const std::string& text, std::string_view cp) {
    using ContentType = InputField::ContentType;
    const auto first = static_cast<unsigned char>(cp[0]);
    if (first < 0x20 || first == 0x7F) return false;  // control characters: one line only
    // A character of several bytes becomes '\0', which fails the digit and letter tests, so the
    // restricted types refuse it.
    const char c = cp.size() == 1 ? cp[0] : '\0';
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::Pin: return isAsciiDigit(c);
        case ContentType::IntegerNumber: return isAsciiDigit(c) || (c == '-' && text.empty());
        case ContentType::DecimalNumber:
            return isAsciiDigit(c) || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return isAsciiDigit(c) || isAsciiLetter(c);
        case ContentType::EmailAddress: {
            if (c == '\0') return false;
            if (c == '@') return text.find('@') == std::string::npos;
            // Two dots in a row are refused; the empty check comes first because back() needs a
            // character.
            if (c == '.') return text.empty() || text.back() != '.';
            static constexpr std::string_view kSpecials = "!#$%&'*+-/=?^_`{|}~";
            return isAsciiDigit(c) || isAsciiLetter(c) || kSpecials.find(c) != std::string_view::npos;
        }
    }
    return false;
}

}  // namespace

void InputField::setText(std::string text) { set(std::move(text), true); }

void InputField::setTextWithoutNotify(std::string text) { set(std::move(text), false); }

void InputField::set(std::string text, bool notify) {
    if (characterLimit_ > 0) text = cutToCodePoints(text, static_cast<std::size_t>(characterLimit_));
    // Setting the same text again stops here, so it raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    refreshShown();
    // Raised last, so that a handler finds text() and the shown elements already updated.
    if (notify) onValueChanged.raise(text_);
}

void InputField::setCharacterLimit(int limit) {
    // A negative limit becomes 0, which means no limit; the current text is then cut to the new
    // one at once.
    characterLimit_ = std::max(0, limit);
    set(text_, true);
}

void InputField::setContentType(ContentType type) {
    contentType_ = type;
    // Text already entered is not judged again by the new type; only its masking can change.
    refreshShown();
}

std::string InputField::shownText() const {
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin)
        return std::string(countCodePoints(text_), '*');
    return text_;
}

void InputField::setTextComponent(Element* element) {
    // The element is remembered by id, with 0 for none, and looked up again at each refresh
    // instead of being held by pointer.
    textComponent_ = element ? element->id() : 0;
    refreshShown();
}

void InputField::setPlaceholder(Element* element) {
    placeholder_ = element ? element->id() : 0;
    refreshShown();
}

void InputField::refreshShown() {
    if (Element* e = textComponent())
        if (auto* t = e->get<Text>()) t->setText(shownText());
    if (Element* e = placeholder())
        if (auto* g = e->get<Graphic>()) g->setEnabled(text_.empty());
}

void InputField::handleText(std::string_view utf8) {
    std::string next = text_;
    std::size_t count = countCodePoints(next);
    // With no limit set, the largest size stands in, so the loop needs just one comparison.
    const std::size_t limit =
        characterLimit_ > 0 ? static_cast<std::size_t>(characterLimit_) : std::numeric_limits<std::size_t>::max();
    for (std::string_view cp : codePoints(utf8)) {
        if (count >= limit) break;
        // Judged against the text as it grows, so "1-" is refused in an integer field.
        if (!accepts(contentType_, next, cp)) continue;
        // With a limit of 4 and "123" in an integer field, typing "a45" skips the "a", adds the
        // "4" and stops before the "5".
        next += cp;
        ++count;
    }
    // Typing after Enter starts a new edit, as the field can still have the focus.
    editing_ = true;
    set(std::move(next), true);
}

bool InputField::handleKey(Key key, bool /*shift*/) {
    switch (key) {
        case Key::Backspace: {
            editing_ = true;
            std::string next = text_;
            removeLastCodePoint(next);
            set(std::move(next), true);
            // The key counts as handled even when there was nothing to remove.
            return true;
        }
        case Key::Enter: endEdit(); return true;
        // The caret stays at the end; these keys are the field's, not the focus's.
        case Key::Space:
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
        case Key::Delete: return true;
        default: return false;
    }
}

void InputField::endEdit() {
    if (!editing_) return;
    // Cleared before the event, so a handler that takes the focus away and so comes back here does
    // not raise it twice.
    editing_ = false;
    onEndEdit.raise(text_);
}

}  // namespace host
