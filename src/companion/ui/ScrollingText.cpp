/*
 * Breaks a long string into lines and draws the one page of them that the scroll bar selects.
 * Paging, drawing and the handle's size all go through lines(), so they count the same lines, and
 * it lays the text out again only when the text, the width or the font size has changed. Data
 * passes both ways with the bar: onUpdate writes the handle's size to it, and drawing reads its
 * value to find the first line. Lengths are counted in UTF-8 characters and not in bytes, so
 * accented letters take one column and are never cut in half.
 */
#include "companion/ui/ScrollingText.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "host/DrawList.hpp"
#include "host/Element.hpp"
#include "host/Scrollbar.hpp"

namespace Orvex::Framework::UI {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9) the first byte counts and the
// second does not, which makes one character.
bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u; }

std::size_t characters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), startsCharacter));
}

// The byte where the first `n` characters of `s` end.
std::size_t bytesOf(std::string_view s, std::size_t n) {
    // With n = 1, "éa" gives 2: the byte where the second character starts. A string of n
    // characters or fewer gives its whole size.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (startsCharacter(s[i]) && seen++ == n) return i;
    return s.size();
}

// One paragraph broken between words into lines of at most `columns` characters; a word longer
// than a line is cut.
void breakParagraph(std::string_view paragraph, std::size_t columns, std::vector<std::string>& out) {
    std::string line;
    // Counted apart from line.size(), which would give bytes.
    std::size_t lineLength = 0;
    auto flush = [&] {
        out.push_back(std::move(line));
        line.clear();
        lineLength = 0;
    };
    std::size_t at = 0;
    while (at < paragraph.size()) {
        const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        std::string_view word = paragraph.substr(at, end - at);
        at = end + 1;
        // Leading and repeated spaces give empty words; skipping them reduces a run of spaces to
        // one and drops indentation.
        if (word.empty()) continue;
        std::size_t length = characters(word);
        // The 1 is the joining space: with 10 columns, "hello" and "world" need 11, so "world"
        // starts a new line.
        if (lineLength > 0 && lineLength + 1 + length > columns) flush();
        // With 4 columns, "abcdefghij" gives the lines "abcd" and "efgh", and "ij" begins a line
        // that later words may join. columns must be at least 1, or nothing would be cut and the
        // loop would not end.
        while (length > columns) {
            if (lineLength > 0) flush();
            const std::size_t cut = bytesOf(word, columns);
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
            length -= columns;
        }
        if (word.empty()) continue;
        if (lineLength > 0) {
            line += ' ';
            ++lineLength;
        }
        line += word;
        lineLength += length;
    }
    // Runs for an empty paragraph too, which keeps blank lines between paragraphs.
    flush();
}

}  // namespace

// The returned reference is to the kept lines, whose contents change at the next call after the
// text, width or font size has changed.
const std::vector<std::string>& ScrollingText::lines() const {
    const float width = element().size().x;
    if (laidOut_ == text() && laidOutWidth_ == width && laidOutFontSize_ == fontSize()) return lines_;
    laidOut_ = text();
    laidOutWidth_ = width;
    laidOutFontSize_ = fontSize();
    lines_.clear();
    if (laidOut_.empty()) return lines_;
    // At width 912 and font size 26 a character takes 14.56, which gives 62 columns. The lower
    // bound of 1 is what breakParagraph relies on.
    const auto columns = static_cast<std::size_t>(std::max(1.0f, std::floor(width / (fontSize() * kCharacterWidth))));
    std::string_view rest = laidOut_;
    while (true) {
        const std::size_t end = rest.find('\n');
        std::string_view paragraph = rest.substr(0, end);
        // Texts with Windows line ends would otherwise carry a stray carriage return on each
        // paragraph's last line.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        breakParagraph(paragraph, columns, lines_);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return lines_;
}

std::size_t ScrollingText::linesPerPage() const {
    // A height of 306 at font size 26 holds 306 / 42.9, rounded down to 7 lines; even a very low
    // view shows one.
    return static_cast<std::size_t>(std::max(1.0f, std::floor(element().size().y / (fontSize() * kLineHeight))));
}

std::size_t ScrollingText::firstShownLine() const {
    const std::size_t total = lines().size();
    const std::size_t page = linesPerPage();
    if (total <= page) return 0;
    const float fromTop = 1.0f - (scrollbar ? scrollbar->value() : 1.0f);
    return static_cast<std::size_t>(std::lround(fromTop * static_cast<float>(total - page)));
}

std::string ScrollingText::shownPage() const {
    const auto& all = lines();
    const std::size_t first = firstShownLine();
    const std::size_t last = std::min(all.size(), first + linesPerPage());
    std::string page;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) page += '\n';
        page += all[i];
    }
    return page;
}

void ScrollingText::onUpdate() {
    if (!scrollbar) return;
    const std::size_t total = lines().size();
    const std::size_t page = linesPerPage();
    // 7 lines of 28 give a handle of 0.25. The first case also covers an empty text, which would
    // divide by zero.
    scrollbar->setSize(total <= page ? 1.0f : static_cast<float>(page) / static_cast<float>(total));
}

void ScrollingText::draw(host::DrawList& list) const {
    const std::string page = shownPage();
    if (page.empty()) return;
    host::DrawItem& item = addItem(list, host::DrawItem::Kind::Text);
    item.text = page;
    item.fontSize = fontSize();
    item.align = alignment();
    // The lines are already broken; wrapping them again would make the page taller than counted.
    item.wrap = false;
    item.bold = bold();
    item.richText = false;
    // The page hangs from the top of the view: the renderer centres a text in its rectangle.
    const std::size_t shown = static_cast<std::size_t>(std::count(page.begin(), page.end(), '\n')) + 1;
    // Three lines at font size 26 take 128.7, so centring within that height puts them at the top.
    // The minimum keeps the rectangle from growing past the view.
    item.rect.h = std::min(item.rect.h, static_cast<float>(shown) * fontSize() * kLineHeight);
}

}  // namespace Orvex::Framework::UI
