/*
 * Cuts the runs into words, stretches of spaces and newlines, and feeds them in order to a builder
 * that fills the lines. Spaces wait in the builder until the next word decides their fate: kept if
 * it joins the line, dropped if it wraps. Spaces before a newline or at the end of the text are
 * dropped too.
 */
#include "host/sdl/TextLayout.hpp"

namespace host::sdl {

namespace {

// Only a view into the caller's runs, which must outlive the builder; add() copies the text.
struct Fragment {
    std::string_view text;
    Color color;
};

class Builder {
public:
    Builder(int wrapWidth, const TextLayout::Measure& measure) : wrap_(wrapWidth), measure_(measure) {
        // There is a line from the start, so lines_.back() is valid and an empty text gives one
        // empty line.
        lines_.emplace_back();
    }

    void newline() {
        lines_.emplace_back();
        spaces_.clear();
    }
    void space(Fragment f) { spaces_.push_back(f); }
    // A word may come in several colours; it is never broken between them.
    void word(const std::vector<Fragment>& parts) {
        int wordWidth = 0, spaceWidth = 0;
        for (const auto& p : parts) wordWidth += measure_(p.text);
        for (const auto& s : spaces_) spaceWidth += measure_(s.text);
        TextLine& line = lines_.back();
        // With a wrap of 100, a line of 60 and a space of 5, a word of 35 still fits and one of 40
        // wraps. On an empty line nothing wraps, so leading spaces stay as indentation.
        if (wrap_ > 0 && !line.pieces.empty() && line.width + spaceWidth + wordWidth > wrap_) {
            newline();
        } else {
            for (const auto& s : spaces_) add(s);
        }
        spaces_.clear();
        for (const auto& p : parts) add(p);
    }
    std::vector<TextLine> take() { return std::move(lines_); }

private:
    void add(Fragment f) {
        TextLine& line = lines_.back();
        if (line.pieces.empty() || !(line.pieces.back().color == f.color)) line.pieces.push_back({"", f.color, 0});
        TextPiece& piece = line.pieces.back();
        // The grown piece replaces its old width: a line of 50 whose piece goes from 30 to 42
        // becomes 62.
        line.width -= piece.width;
        piece.text.append(f.text);
        piece.width = measure_(piece.text);  // measured whole, so kerning across the join counts
        line.width += piece.width;
    }

    int wrap_;
    const TextLayout::Measure& measure_;
    std::vector<TextLine> lines_;
    std::vector<Fragment> spaces_;
};

}  // namespace

std::vector<TextLine> TextLayout::lines(const std::vector<TextRun>& runs, int wrapWidth, const Measure& measure) {
    Builder builder(wrapWidth, measure);
    std::vector<Fragment> word;
    const auto endWord = [&] {
        if (!word.empty()) builder.word(word);
        word.clear();
    };
    for (const auto& run : runs) {
        const std::string_view text = run.text;
        std::size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                endWord();
                builder.newline();
                ++at;
                continue;
            }
            const bool isSpace = c == ' ' || c == '\t';
            std::size_t end = at;
            while (end < text.size() && text[end] != '\n' && ((text[end] == ' ' || text[end] == '\t') == isSpace))
                ++end;
            if (isSpace) {
                // The word must go first, because placing it uses up the waiting spaces; these
                // ones belong after it.
                endWord();
                builder.space({text.substr(at, end - at), run.color});
            } else {
                // The word stays open at the end of a run, so the next run can continue it in
                // another colour.
                word.push_back({text.substr(at, end - at), run.color});
            }
            at = end;
        }
    }
    endWord();
    return builder.take();
}

}  // namespace host::sdl
