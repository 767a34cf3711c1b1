#pragma once
// Bar charts drawn by the service as SVG, for pages without script. Readable without colour:
// each series has a pattern of its own (solid, hatched, dotted) named in a legend, every bar
// carries its value as text, and the chart is an image whose name a screen reader says. Its
// values follow it as a table seen only by screen readers, each label and value with its
// machine-readable form (<data value>), as a drawing's texts tell neither their order nor their
// series.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

class SvgChart {
public:
    struct Label {
        std::string text;   // under its bars
        std::string value;  // the machine-readable form: a date, a level, a key
    };
    struct Series {
        std::string name;
        std::vector<std::int64_t> values;  // one a label
    };
    using Format = std::function<std::string(std::int64_t)>;

    // `id` is unique in the page (the patterns, the title and the table, "ID-data", are named
    // after it). At most three series; labels and series' names are escaped here.
    static std::string bars(std::string_view id, std::string_view title, const std::vector<Label>& labels,
                            const std::vector<Series>& series, const Format& format);

    static std::string escaped(std::string_view text);
};

}  // namespace service
