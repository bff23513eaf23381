// The About box of the Config Pad.
#pragma once
#include <string>

namespace ox {

struct EditorState;

std::string AboutBoxTitle(const EditorState& st);
// The five lines joined by "|"; freeMemory is the figure of the last line.
std::string AboutBoxBody(const EditorState& st, long long freeMemory);
// Shows the box (standard scheme) until Enter, Esc or O.
void ShowAboutBox(EditorState& st);

}  // namespace ox
