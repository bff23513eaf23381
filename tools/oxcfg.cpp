// oxcfg: the options of ORBITAX.HST from the shell (see editor/config_tool.h).
//   oxcfg GAMEDIR [list|get NAME...|set NAME=VALUE...|defaults [PAGE...]|diff] [--json]
#include <string>
#include <vector>

#include "editor/config_tool.h"

int main(int argc, char** argv) { return ox::RunOxcfg(std::vector<std::string>(argv + 1, argv + argc)); }
