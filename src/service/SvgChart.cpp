/*
 * Draws grouped bar charts as inline SVG markup, with a hidden HTML table of the same numbers
 * after it. The public entry checks the series, finds the highest value, then works out the layout
 * in whole SVG units and appends legend, baseline, bars and captions to one string. Nothing is
 * kept between calls; the caller's id prefixes every element id, so charts sharing a page need
 * different ids. Text from outside goes through the escaping function just before it joins the
 * markup.
 */
#include "service/SvgChart.hpp"

#include <algorithm>
#include <stdexcept>

#include <kainjow/mustache.hpp>

namespace service {

namespace {

constexpr int kBarWidth = 22;
constexpr int kGap = 18;
constexpr int kLeft = 10;
constexpr int kTop = 46;  // the legend above the bars
constexpr int kPlotHeight = 150;
constexpr int kBottom = 40;  // the labels below

std::string number(int value) { return std::to_string(value); }

// The fill of series `index`: a pattern that tells it apart in black and white.
std::string patterns(const std::string& id) {
    // The id goes in as it is given, so it must already be escaped.
    return "<defs>"
           "<pattern id=\"" +
           id +
           "-p1\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
           "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#9b1c1c\" stroke-width=\"3\"/></pattern>"
           "<pattern id=\"" +
           id +
           "-p2\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
           "<rect width=\"6\" height=\"6\" fill=\"#fff\"/><circle cx=\"3\" cy=\"3\" r=\"1.6\" fill=\"#1b1b1b\"/>"
           "</pattern></defs>";
}

std::string fillOf(const std::string& id, std::size_t index) {
    // The first series is a solid colour; 1 and 2 refer to the -p1 and -p2 patterns, so a fourth
    // series would need a pattern of its own.
    if (index == 0) return "#1f5fa8";
    return "url(#" + id + "-p" + std::to_string(index) + ")";
}

std::string dataOf(std::string_view value, std::string_view text) {
    // The attribute keeps the machine-readable value beside the text shown. Both are escaped here,
    // so callers pass plain text.
    return "<data value=\"" + SvgChart::escaped(value) + "\">" + SvgChart::escaped(text) + "</data>";
}

// The chart's values as a table: a row a label, a column a series.
std::string tableOf(const std::string& id, std::string_view title, const std::vector<SvgChart::Label>& labels,
                    const std::vector<SvgChart::Series>& series, const SvgChart::Format& format) {
    // The id arrives escaped but the title does not; escaping the id again would make it differ
    // from the one in the drawing.
    std::string table = "<table class=\"visually-hidden\" id=\"" + id + "-data\"><caption>" + SvgChart::escaped(title) +
                        "</caption><thead><tr><td></td>";
    for (const SvgChart::Series& s : series) table += "<th scope=\"col\">" + SvgChart::escaped(s.name) + "</th>";
    table += "</tr></thead><tbody>";
    for (std::size_t l = 0; l < labels.size(); ++l) {
        table += "<tr><th scope=\"row\">" + dataOf(labels[l].value, labels[l].text) + "</th>";
        for (const SvgChart::Series& s : series)
            table += "<td>" + dataOf(std::to_string(s.values[l]), format(s.values[l])) + "</td>";
        table += "</tr>";
    }
    return table + "</tbody></table>";
}

}  // namespace

std::string SvgChart::escaped(std::string_view text) {
    // Used for attribute values as well as element text, so quotes must be escaped along with
    // angle brackets and ampersands.
    return kainjow::mustache::html_escape<std::string>(std::string(text));
}

std::string SvgChart::bars(std::string_view id, std::string_view title, const std::vector<Label>& labels,
                           const std::vector<Series>& series, const Format& format) {
    if (series.empty() || series.size() > 3) throw std::invalid_argument("a chart has one to three series");
    const std::string name = escaped(id);
    // Starting at 1 keeps the height division below from dividing by zero when all values are zero
    // or there are no labels.
    std::int64_t highest = 1;
    for (const Series& s : series) {
        // The drawing and the table both index the values by label position without a check, and
        // rely on this one.
        if (s.values.size() != labels.size()) throw std::invalid_argument("a value for every label");
        for (const std::int64_t v : s.values) highest = std::max(highest, v);
    }
    // Wide enough for the longest label under it, at about 7 units a character.
    std::size_t longest = 0;
    for (const Label& label : labels) longest = std::max(longest, label.text.size());
    // A group is as wide as its bars or its longest label, plus the gap. Two series and a 10-byte
    // label give max(44, 70) + 18 = 88.
    const int group = std::max(static_cast<int>(series.size()) * kBarWidth, static_cast<int>(longest) * 7) + kGap;
    const int width = std::max(320, kLeft * 2 + static_cast<int>(labels.size()) * group);
    const int height = kTop + kPlotHeight + kBottom;
    const int baseline = kTop + kPlotHeight;

    std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\" width=\"" +
                      number(width) + "\" role=\"img\" aria-labelledby=\"" + name + "-title\">";
    svg += "<title id=\"" + name + "-title\">" + escaped(title) + "</title>";
    svg += patterns(name);
    // The legend: a swatch of each pattern and its name.
    int x = kLeft;
    for (std::size_t i = 0; i < series.size(); ++i) {
        svg += "<rect x=\"" + number(x) + "\" y=\"8\" width=\"16\" height=\"16\" fill=\"" + fillOf(name, i) +
               "\" stroke=\"#1b1b1b\"/>";
        svg += "<text x=\"" + number(x + 22) + "\" y=\"21\">" + escaped(series[i].name) + "</text>";
        // Moves past the swatch and the name, at about 8 units a byte, with 8 units left before
        // the next swatch.
        x += 30 + static_cast<int>(series[i].name.size()) * 8;
    }
    svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(baseline) + "\" x2=\"" + number(width - kLeft) +
           "\" y2=\"" + number(baseline) + "\" stroke=\"#1b1b1b\"/>";
    for (std::size_t l = 0; l < labels.size(); ++l) {
        // Centres the bars in their group. With the group of 88 above, the first starts at 10 + 9
        // + 0 + (88 - 18 - 44) / 2 = 32, so its middle is 54, half a group from the left margin.
        const int left = kLeft + kGap / 2 + static_cast<int>(l) * group +
                         (group - kGap - static_cast<int>(series.size()) * kBarWidth) / 2;
        for (std::size_t i = 0; i < series.size(); ++i) {
            const std::int64_t value = series[i].values[l];
            // The highest bar takes 134 of the 150 units, which leaves room for the number above
            // it. Division truncates: 1 beside a highest of 200 gives height 0, and only its
            // number shows.
            const int barHeight = static_cast<int>(value * (kPlotHeight - 16) / highest);
            const int barX = left + static_cast<int>(i) * kBarWidth;
            svg += "<rect x=\"" + number(barX) + "\" y=\"" + number(baseline - barHeight) + "\" width=\"" +
                   number(kBarWidth - 2) + "\" height=\"" + number(barHeight) + "\" fill=\"" + fillOf(name, i) +
                   "\" stroke=\"#1b1b1b\"/>";
            // The drawn bar is 2 units narrower than its slot, so its middle is 10 units in, not
            // 11. The format's result is escaped, so it must return plain text.
            svg += "<text class=\"value\" x=\"" + number(barX + kBarWidth / 2 - 1) + "\" y=\"" +
                   number(baseline - barHeight - 4) + "\" text-anchor=\"middle\">" + escaped(format(value)) + "</text>";
        }
        svg += "<text x=\"" + number(left + static_cast<int>(series.size()) * kBarWidth / 2) + "\" y=\"" +
               number(baseline + 18) + "\" text-anchor=\"middle\">" + escaped(labels[l].text) + "</text>";
    }
    // The table follows the closed drawing because an element with the img role is read as one
    // image, and its numbers would not be reached one by one.
    return svg + "</svg>" + tableOf(name, title, labels, series, format);
}

}  // namespace service
