#pragma once
// The grown-ups' pages as Mustache templates (service/pages), each inside the layout, with the
// texts of one language as `t`. Every {{value}} is escaped for HTML; only the layout's
// {{{body}}}, the page already rendered, is not.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <kainjow/mustache.hpp>

namespace service {

class GuardianPages {
public:
    using Data = kainjow::mustache::data;

    // Reads every template and the texts; throws std::runtime_error for one missing or broken.
    explicit GuardianPages(const std::filesystem::path& folder);

    std::string render(std::string_view page, Data data, std::string_view language) const;
    // The first language of an Accept-Language header the pages have, else the default.
    std::string language(std::string_view acceptLanguage) const;
    // One line of the language's texts (the default language's for a language it lacks).
    const std::string& text(std::string_view language, std::string_view key) const;
    const std::string& styleSheet() const { return styleSheet_; }
    const std::string& icon() const { return icon_; }

    static constexpr std::string_view kDefaultLanguage = "en";

private:
    std::map<std::string, std::string, std::less<>> templates_;
    using Lines = std::map<std::string, std::string, std::less<>>;
    const Lines& linesOf(std::string_view language) const;

    std::map<std::string, Lines, std::less<>> texts_;
    std::string styleSheet_;
    std::string icon_;
};

}  // namespace service
