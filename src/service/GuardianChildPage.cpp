/*
 * Turns the stored sessions of one child into a CSV text or into the values and charts of a page.
 * Both data and csv start with load, which reads the name and the sessions in one transaction, and
 * hand the sessions to ProgressFigures, whose plays are then summed up or written out. A play
 * points back to its session by index, so the dates and the sessions that load fills must stay in
 * step. Nothing is written to the database and no figures are kept between calls.
 */
#include "service/GuardianChildPage.hpp"

#include <chrono>
#include <map>
#include <vector>

#include "service/ProgressFigures.hpp"
#include "service/SvgChart.hpp"

namespace service {

namespace {

using Data = GuardianPages::Data;

struct Orders {
    std::int64_t right = 0;
    std::int64_t wrong = 0;
};

std::string plain(std::int64_t value) { return std::to_string(value); }

// A text as one CSV field: quoted when it must be, and never read by a spreadsheet as a formula
// (the dates are the client's own texts).
std::string csvField(std::string_view text) {
    std::string field(text);
    // The apostrophe goes in before the quoting, so that it ends up inside the quotes: =1,2
    // becomes '=1,2 and then "'=1,2". The test for empty comes first because front() of an empty
    // string is undefined.
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos)
        field.insert(field.begin(), '\'');
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    // A quote inside a quoted CSV field is written twice, so a"b comes out as "a""b".
    for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The chart of orders right and wrong for each key, in key order.
template <class Key>
std::string ordersChart(std::string_view id, const std::string& title, const std::map<Key, Orders>& orders,
                        const std::function<SvgChart::Label(Key)>& label, const GuardianPages& pages,
                        std::string_view language) {
    // Labels and both series grow by one in each pass, so one index stands for the same key in all
    // three.
    std::vector<SvgChart::Label> labels;
    SvgChart::Series right{pages.text(language, "chart_right"), {}};
    SvgChart::Series wrong{pages.text(language, "chart_wrong"), {}};
    for (const auto& [key, counted] : orders) {
        labels.push_back(label(key));
        right.values.push_back(counted.right);
        wrong.values.push_back(counted.wrong);
    }
    return SvgChart::bars(id, title, labels, {right, wrong}, plain);
}

}  // namespace

GuardianChildPage::GuardianChildPage(Database& database, const GuardianPages& pages, const LevelFamilies& families)
    : database_(database), pages_(pages), families_(families) {}

std::string GuardianChildPage::clockTime(std::int64_t seconds) {
    // Left-over seconds are dropped and the hours never roll over into days: 3900 seconds are 65
    // minutes, so "1:05"; 59 seconds give "0:00" and 90000 give "25:00".
    const std::int64_t minutes = seconds / 60;
    const std::string tail = std::to_string(minutes % 60);
    return std::to_string(minutes / 60) + (tail.size() < 2 ? ":0" : ":") + tail;
}

std::string GuardianChildPage::dateOf(std::int64_t day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{day}}};
    // Month and day always take two digits; data relies on that when it cuts the year off by
    // position. Day 0 gives "1970-01-01".
    const auto two = [](unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return std::to_string(static_cast<int>(date.year())) + "-" + two(static_cast<unsigned>(date.month())) + "-" +
           two(static_cast<unsigned>(date.day()));
}

std::optional<GuardianChildPage::Child> GuardianChildPage::load(std::int64_t playerId) {
    std::optional<Child> child;
    database_.read([&](SqlTransaction& tx) {
        // Starting from nothing makes the result the same however often the lambda is run. It
        // stays empty when the player is not found, which is how both callers tell a missing
        // player from one without sessions.
        child.reset();
        const auto found = tx.value("SELECT username FROM players WHERE id = ?", {playerId});
        if (!found) return;
        child.emplace();
        child->name = std::get<std::string>(*found);
        // The columns after date_end_order settle ties, so sessions with the same end come in the
        // same order on each call.
        for (const SqlRow& row : tx.run("SELECT date_start, date_end, date_end_order, game_info FROM sessions WHERE "
                                        "player_id = ? ORDER BY date_end_order, received_at, content_hash",
                                        {playerId})) {
            // One push to each vector for each row: dates[i] and sessions[i] are the same session,
            // and plays are matched to their dates by that index.
            child->dates.push_back({row.text(0), row.text(1)});
            child->sessions.push_back({row.integer(2), row.text(3)});
        }
    });
    return child;
}

std::optional<std::string> GuardianChildPage::csv(std::int64_t playerId) {
    const auto child = load(playerId);
    if (!child) return std::nullopt;
    std::string out = "session_start,session_end,level,right_orders,wrong_orders,seconds,stars\r\n";
    const ProgressFigures figures(child->sessions);
    for (const ProgressFigures::Play& play : figures.plays()) {
        const Dates& dates = child->dates[play.session];
        // Only the dates need csvField, the rest being numbers. The stars stay an empty field when
        // the play carries none, which keeps that apart from a 0.
        out += csvField(dates.start) + "," + csvField(dates.end) + "," + plain(play.level) + "," + plain(play.right) +
               "," + plain(play.wrong) + "," + plain(play.seconds) + "," + (play.stars ? plain(*play.stars) : "") +
               "\r\n";
    }
    return out;
}

std::optional<GuardianPages::Data> GuardianChildPage::data(std::int64_t playerId, std::string_view language) {
    const auto child = load(playerId);
    if (!child) return std::nullopt;
    const std::vector<Dates>& stored = child->dates;
    const std::vector<ProgressFigures::Session>& sessions = child->sessions;
    const ProgressFigures figures(sessions);

    Data data;
    data.set("id", std::to_string(playerId));
    data.set("name", child->name);
    data.set("level", plain(figures.highestLevel()));
    data.set("stars", plain(figures.stars()));
    data.set("right", plain(figures.right()));
    data.set("wrong", plain(figures.wrong()));
    std::int64_t seconds = 0;
    std::map<std::int64_t, std::int64_t> levelOfDay;
    std::map<std::int64_t, std::int64_t> secondsOfDay;
    std::map<std::int64_t, Orders> perLevel;
    std::map<LevelFamilies::Family, Orders> perFamily;
    struct SessionLine {
        std::vector<std::int64_t> levels;
        Orders orders;
        std::int64_t seconds = 0;
    };
    // One line for each session, made up front: sessions without any play keep their zeros, and
    // the pointers taken into the vector below stay valid because it never grows.
    std::vector<SessionLine> lines(sessions.size());
    for (const ProgressFigures::Play& play : figures.plays()) {
        seconds += play.seconds;
        // A day not seen before starts at 0, so this keeps the highest level of the day. Both day
        // maps are filled for each play and so hold the same days.
        levelOfDay[play.day] = std::max(levelOfDay[play.day], play.level);
        secondsOfDay[play.day] += play.seconds;
        // The same play counts towards its level, its family and its session. Pointers into a
        // std::map survive later insertions, so collecting all three before adding is sound.
        for (Orders* counted :
             {&perLevel[play.level], &perFamily[families_.of(play.level)], &lines[play.session].orders}) {
            counted->right += play.right;
            counted->wrong += play.wrong;
        }
        SessionLine& line = lines[play.session];
        // Only repeats in a row are dropped, so the order of play is kept: 3, 3, 4, 3 is stored as
        // 3, 4, 3.
        if (line.levels.empty() || line.levels.back() != play.level) line.levels.push_back(play.level);
        line.seconds += play.seconds;
    }
    data.set("time", clockTime(seconds));
    const bool played = !figures.plays().empty();
    data.set("played", played);
    // The charts are built only when there is at least one play; without one their values are not
    // set at all and the page has "played" to go by.
    if (played) {
        std::vector<SvgChart::Label> days;
        SvgChart::Series levels{pages_.text(language, "chart_level"), {}};
        SvgChart::Series minutes{pages_.text(language, "chart_time"), {}};
        for (const auto& [day, level] : levelOfDay) {
            const std::string date = dateOf(day);
            // Five characters are the year and its hyphen, so "2027-01-31" gives the label "01-31"
            // beside the full date.
            days.push_back({date.substr(5), date});
            levels.values.push_back(level);
            // These values are seconds in spite of the series' name; clockTime, passed to the
            // chart below, turns them into hours and minutes.
            minutes.values.push_back(secondsOfDay[day]);
        }
        data.set("chart_levels",
                 SvgChart::bars("levels", pages_.text(language, "chart_levels_title"), days, {levels}, plain));
        data.set("chart_days",
                 SvgChart::bars("days", pages_.text(language, "chart_days_title"), days, {minutes}, clockTime));
        data.set(
            "chart_per_level",
            ordersChart<std::int64_t>(
                "per-level", pages_.text(language, "chart_per_level_title"), perLevel,
                [&](std::int64_t level) {
                    return SvgChart::Label{pages_.text(language, "chart_level") + " " + plain(level), plain(level)};
                },
                pages_, language));
        data.set("chart_per_family", ordersChart<LevelFamilies::Family>(
                                         "per-family", pages_.text(language, "chart_per_family_title"), perFamily,
                                         [&](LevelFamilies::Family family) {
                                             return SvgChart::Label{
                                                 pages_.text(language, LevelFamilies::textKey(family)),
                                                 std::string(LevelFamilies::name(family))};
                                         },
                                         pages_, language));
    }
    Data list(Data::type::list);
    // Newest first. The index is unsigned, so it is tested before it is lowered: three sessions
    // give 2, 1, 0, and none gives no pass.
    for (std::size_t s = stored.size(); s-- > 0;) {
        Data entry;
        entry.set("start", stored[s].start);
        entry.set("end", stored[s].end);
        // Runs of levels one after the other as "3–7".
        std::string levels;
        const std::vector<std::int64_t>& levelsPlayed = lines[s].levels;
        for (std::size_t i = 0; i < levelsPlayed.size();) {
            // From i, last moves on while each level is one above the level before it. Levels 3,
            // 4, 5, 9 give "3–5, 9", and 3, 4, 3 gives "3–4, 3".
            std::size_t last = i;
            while (last + 1 < levelsPlayed.size() && levelsPlayed[last + 1] == levelsPlayed[last] + 1) ++last;
            levels += (levels.empty() ? "" : ", ") + plain(levelsPlayed[i]) +
                      (last > i ? "–" + plain(levelsPlayed[last]) : "");
            i = last + 1;
        }
        entry.set("levels", levels.empty() ? std::string("–") : levels);
        entry.set("right", plain(lines[s].orders.right));
        entry.set("wrong", plain(lines[s].orders.wrong));
        entry.set("time", clockTime(lines[s].seconds));
        list.push_back(entry);
    }
    data.set("has_sessions", !stored.empty());
    data.set("sessions", list);
    return data;
}

}  // namespace service
