// Numbered texts. Console texts are built in and may be replaced by an ORBITAX.PLN
// language pack; player texts come only from LANG.PLN.
#pragma once
#include <string>

namespace ox {

struct RunState;

// Sets run.LanguagePackMode: 1 when GameFolder + ORBITAX.PLN exists, else 2 when
// ORBITAX.PLN exists in the current folder, else 0.
void SelectLanguagePack(RunState& run);

// Console text n: from the pack in use, else built in; empty when there is no such text.
// A bad pack entry switches the rest of the run to the built-in texts.
std::string ConsoleText(RunState& run, int n);

// Player-message text n from LANG.PLN (current folder first, then the game folder), or
// the visible error text that takes its place.
std::string PlayerText(RunState& run, int n);

}  // namespace ox
