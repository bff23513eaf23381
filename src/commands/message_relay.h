// MESSAGE and RUMOUR: a command message becomes a message for other races, RUMOUR
// without the sender's name.
#pragma once
#include <string>

namespace ox {

struct RunState;

// MESSAGE (MESS, M) or RUMOUR (RUMOR, RU) by player. The targets are one group word,
// UNIVERSAL (U), ALLIES (A) or ENEMIES (E), or up to 11 race numbers (a race named
// twice gets two copies). Every copy is the message without its command line, with the
// addressee line naming the recipient; RUMOUR also hides the sender. The message text
// is rewritten on the way; the caller withdraws the command message afterwards.
void RelayMessage(RunState& run, std::string& messageText, const std::string& keyword, std::string& argumentText,
                  int player);

}  // namespace ox
