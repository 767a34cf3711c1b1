#pragma once
// Every text of the game's own screens; a language file is its JSON form.

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "companion/utils/OrvexSerialization.hpp"

struct LanguageManager {
    std::string Language;
    std::string Sound;
    std::string Options;
    std::string Credits;
    // The credits view's line, and the word before the version number in the menu's corner.
    std::string CreditsLine;
    std::string Version;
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
    // What a wrong order asked and what was poured, flavour by flavour, on the restart screen.
    // The hints hold {flavor}, {poured} and {asked}; {flavor} is taken from FlavorsInHints,
    // the flavour names as they stand inside a sentence.
    std::string Asked;
    std::string Poured;
    std::string TooMuch;
    std::string TooLittle;
    std::string JustRight;
    std::vector<std::string> FlavorsInHints;
    // The menu's way on and the level tables.
    std::string GoOn;
    std::string StartAgain;
    std::string Fractions;
    std::vector<std::string> TableNames;  // LevelTables::kShipped order
    std::string TableFromFile;
    std::string TableRefused;
    std::string TableReplaced;
    // What the screen reader says (ScreenReader): each screen and control by its key, and the
    // words of an amount: "{count} {part}" from NumberWords (zero to eight) and PartWords (one
    // and many of halves, thirds, quarters, sixths, eighths), a litre's "{amount} of a litre".
    Orvex::Framework::Utils::TextDictionary Screens;
    Orvex::Framework::Utils::TextDictionary Controls;
    std::vector<std::string> NumberWords;
    std::vector<std::string> PartWords;
    std::vector<std::string> LitreWords;
    std::string Amount;
    std::string OfALitre;
    std::string GlassHolds;
    std::string Unknown;
    std::string SliderAt;
};
BOOST_DESCRIBE_STRUCT(LanguageManager, (),
                      (Language, Sound, Options, Credits, CreditsLine, Version, Menu, Pause, Summary, BestScore, Level,
                       StartsAt, Customer, Flavors, Goal, Score, CorrectOrders, WrongOrders, RestartLevel,
                       RestartMessage, TimeIsMoney, MoneyMoneyMoney, GameOver, Welcome, GoodBye, Tutorial, Asked,
                       Poured, TooMuch, TooLittle, JustRight, FlavorsInHints, GoOn, StartAgain, Fractions, TableNames,
                       TableFromFile, TableRefused, TableReplaced, Screens, Controls, NumberWords, PartWords,
                       LitreWords, Amount, OfALitre, GlassHolds, Unknown, SliderAt))
