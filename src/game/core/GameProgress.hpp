#pragma once
// The save data: best score and chosen language, in this member order.

#include <boost/describe.hpp>
#include <string>

struct GameProgress {
    int BestScore = 0;
    std::string SelectedLanguage;
};
BOOST_DESCRIBE_STRUCT(GameProgress, (), (BestScore, SelectedLanguage))
