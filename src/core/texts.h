// Numbered texts. Console texts are built in and may be replaced by an ORBITAX.PLN
// language pack; player texts come from LANG.PLN, or from the built-in English pack
// when the game has none.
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

// The LANG.PLN that player texts come from: the current folder's, else the game
// folder's; empty when neither exists with at least one byte in it.
std::string PlayerTextPack(RunState& run);

// The first of the add-on's own player texts (900 up to the last, 984: the command
// receipts). A game's LANG.PLN made before them lacks them: each one it lacks is the
// built-in English text.
constexpr int kAddedPlayerTextsFrom = 900;

// Player-message text n from that LANG.PLN, or from the English pack built into the
// add-on when there is none; a bad entry gives the visible error text in its place
// (but for the add-on's own texts, see above). Nothing is created: a missing LANG.PLN
// stays missing. The text stays where it is for the whole run (a later lookup of the
// same number may only refresh it), so callers read it in place.
const std::string& PlayerText(RunState& run, int n);

}  // namespace ox
