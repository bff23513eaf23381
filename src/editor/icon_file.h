// The icon file of the window library, read from a game path.
#pragma once
#include <string>

#include "winlib/winlib.h"

namespace ox {

// The icon file becomes path (a game path, found as game_files.h finds it) when that file
// exists, else there is none.
void LoadIconFile(Ui& ui, const std::string& path);

}  // namespace ox
