#pragma once
// Every text of the game's own screens; a language file is its JSON form.

#include <boost/describe.hpp>
#include <string>
#include <vector>

struct LanguageManager {
    std::string Language;
    std::string Sound;
    std::string Options;
    std::string Credits;
    std::string Menu;
    std::string Pause;
    std::string Summary;
    std::string BestScore;
    std::string Level;
    std::string StartsAt;
    std::string Customer;
    std::vector<std::string> Flavors;
    std::string Goal;
    std::string Score;
    std::string CorrectOrders;
    std::string WrongOrders;
    std::string RestartLevel;
    std::string RestartMessage;
    std::string TimeIsMoney;
    std::string MoneyMoneyMoney;
    std::string GameOver;
    std::vector<std::string> Welcome;
    std::string GoodBye;
    std::vector<std::string> Tutorial;
    // The menu's way on and the level tables.
    std::string GoOn;
    std::string StartAgain;
    std::string Fractions;
    std::vector<std::string> TableNames;  // LevelTables::kShipped order
    std::string TableFromFile;
    std::string TableRefused;
    std::string TableReplaced;
};
BOOST_DESCRIBE_STRUCT(LanguageManager, (),
                      (Language, Sound, Options, Credits, Menu, Pause, Summary, BestScore, Level, StartsAt, Customer,
                       Flavors, Goal, Score, CorrectOrders, WrongOrders, RestartLevel, RestartMessage, TimeIsMoney,
                       MoneyMoneyMoney, GameOver, Welcome, GoodBye, Tutorial, GoOn, StartAgain, Fractions, TableNames,
                       TableFromFile, TableRefused, TableReplaced))
