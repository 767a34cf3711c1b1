/*
 * Turns a flag press into a language request: the choice goes into a static field of ReadLanguage,
 * which reloads its texts on the Changing event.
 */
#include "game/languages/ChangeLanguage.hpp"

void ChangeLanguage::ActiveSpanish() { request(ReadLanguage::Languages::Spanish); }
void ChangeLanguage::ActiveEnglish() { request(ReadLanguage::Languages::English); }
void ChangeLanguage::ActivePortugues() { request(ReadLanguage::Languages::Portuguese); }
void ChangeLanguage::ActiveFrances() { request(ReadLanguage::Languages::French); }
void ChangeLanguage::ActiveTzeltal() { request(ReadLanguage::Languages::Tzeltal); }
void ChangeLanguage::ActiveNahuatl() { request(ReadLanguage::Languages::Nahuatl); }

void ChangeLanguage::ActiveChangeLang() { Changing.raise(); }

void ChangeLanguage::request(ReadLanguage::Languages chosen) {
    // Stored before the event is raised, because Changing carries no argument and its listener
    // reads the choice from here.
    ReadLanguage::language = chosen;
    ActiveChangeLang();
}
