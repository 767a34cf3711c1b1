/*
 * Loads the templates, the style sheet, the icon and the texts of all languages at construction,
 * then renders pages from memory. The constructor throws on anything unreadable or inconsistent,
 * and the lookups lean on what it has checked: the default language exists and each language has
 * the same keys. language picks a language from the browser's header, text fetches a single line,
 * and render fills a page's template and then puts the result into the layout. Nothing changes
 * after construction.
 */
#include "service/GuardianPages.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace service {

namespace {

// These names are both the file names and the keys render looks up. A new page has to be added
// here, because render does not check that its template was found.
constexpr const char* kPages[] = {"layout", "signin",        "signup", "home",   "class",
                                  "child",  "confirm-erase", "erased", "refused"};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // The result points into the caller's text and is valid only as long as that is.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The weight of an Accept-Language entry's "q=" in thousandths; 1000 without one.
int weightOf(std::string_view parameters) {
    const auto q = parameters.find("q=");
    if (q == std::string_view::npos) return 1000;
    const std::string_view value = trimmedView(parameters.substr(q + 2));
    // A weight that does not start with 0 or 1 counts as 0, and language never picks an entry of
    // weight 0.
    if (value.empty() || (value[0] != '0' && value[0] != '1')) return 0;
    int thousandths = (value[0] - '0') * 1000;
    if (value.size() > 1 && value[1] == '.') {
        int scale = 100;
        // At most three decimals are read, each worth a tenth of the one before: "0.85" gives 0 +
        // 800 + 50 = 850. Something like "1.5" comes to 1500 and is cut to 1000 at the end.
        for (const char c : value.substr(2, 3)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) break;
            thousandths += (c - '0') * scale;
            scale /= 10;
        }
    }
    return std::min(thousandths, 1000);
}

}  // namespace

GuardianPages::GuardianPages(const std::filesystem::path& folder) {
    for (const char* page : kPages) {
        std::string text = fileText(folder / (std::string(page) + ".mustache"));
        // Parsed here only to find a broken template at start; what is kept is the source text,
        // which render parses again.
        const kainjow::mustache::mustache parsed(text);
        if (!parsed.is_valid()) throw std::runtime_error(std::string(page) + ".mustache: " + parsed.error_message());
        templates_.emplace(page, std::move(text));
    }
    styleSheet_ = fileText(folder / "style.css");
    icon_ = fileText(folder / "icon.svg");
    boost::json::value texts;
    // Wrapped so that the message names the file, whether reading or parsing failed.
    try {
        texts = boost::json::parse(fileText(folder / "texts.json"));
    } catch (const std::exception& e) {
        throw std::runtime_error("texts.json: " + std::string(e.what()));
    }
    if (!texts.is_object()) throw std::runtime_error("texts.json holds no languages");
    std::vector<std::string> keys;
    for (const auto& [language, lines] : texts.as_object()) {
        if (!lines.is_object()) throw std::runtime_error("texts.json: " + std::string(language) + " is not an object");
        Lines table;
        std::vector<std::string> own;
        for (const auto& [key, line] : lines.as_object()) {
            if (!line.is_string()) throw std::runtime_error("texts.json: " + std::string(key) + " is not a text");
            table.emplace(std::string(key), std::string(line.as_string()));
            own.emplace_back(key);
        }
        // Sorted so that languages may list their lines in different orders and still compare
        // equal. The first language has nothing to compare with and sets the keys for the rest.
        std::sort(own.begin(), own.end());
        // Every language says everything: a page never shows a blank where a line is missing.
        if (!keys.empty() && own != keys)
            throw std::runtime_error("texts.json: " + std::string(language) + " has other lines than the rest");
        keys = std::move(own);
        texts_.emplace(std::string(language), std::move(table));
    }
    if (!texts_.contains(kDefaultLanguage)) throw std::runtime_error("texts.json has no English");
}

std::string GuardianPages::language(std::string_view acceptLanguage) const {
    std::string best(kDefaultLanguage);
    int bestWeight = 0;
    while (!acceptLanguage.empty()) {
        const auto comma = acceptLanguage.find(',');
        const std::string_view entry = acceptLanguage.substr(0, comma);
        acceptLanguage = comma == std::string_view::npos ? std::string_view{} : acceptLanguage.substr(comma + 1);
        const auto semicolon = entry.find(';');
        const std::string tag = lowered(trimmedView(entry.substr(0, semicolon)));
        const int weight = semicolon == std::string_view::npos ? 1000 : weightOf(entry.substr(semicolon + 1));
        // "es-MX" is served in Spanish; the first of equal weights wins, as the browser lists them.
        const std::string primary = tag.substr(0, tag.find('-'));
        // Strictly greater, so an equal weight later in the header does not replace an earlier
        // one. "fr;q=0.5, es-MX;q=0.9" picks "es" with 900 if the texts have it, even when they
        // have "fr" too.
        if (weight > bestWeight && texts_.contains(primary)) {
            best = primary;
            bestWeight = weight;
        }
    }
    return best;
}

const GuardianPages::Lines& GuardianPages::linesOf(std::string_view language) const {
    const auto found = texts_.find(language);
    // The fallback can be dereferenced unchecked because the constructor refuses texts without the
    // default language.
    return found != texts_.end() ? found->second : texts_.find(kDefaultLanguage)->second;
}

const std::string& GuardianPages::text(std::string_view language, std::string_view key) const {
    const Lines& lines = linesOf(language);
    const auto found = lines.find(key);
    // A missing key is a mistake in the program, not in the input, hence the logic_error. The
    // reference returned otherwise points into this object.
    if (found == lines.end()) throw std::logic_error("no text " + std::string(key));
    return found->second;
}

std::string GuardianPages::render(std::string_view page, Data data, std::string_view language) const {
    Data texts(Data::type::object);
    // All lines of the language go under "t", so a template can name any of them without the
    // caller passing it.
    for (const auto& [key, line] : linesOf(language)) texts.set(key, line);
    data.set("t", texts);
    kainjow::mustache::mustache body(templates_.find(page)->second);
    // The layout gets the page's own values as well as the rendered body, so it can use the same
    // names as the page does.
    Data whole = data;
    whole.set("body", body.render(data));
    whole.set("lang", std::string(language));
    kainjow::mustache::mustache layout(templates_.find("layout")->second);
    return layout.render(whole);
}

}  // namespace service
