// OXCONFIG: the Config Pad, the game master's editor for ORBITAX.HST.
#include <string>
#include <vector>

#include "editor/editor_program.h"

int main(int argc, char** argv) { return ox::RunOxconfig(std::vector<std::string>(argv + 1, argv + argc)); }
