// The icon file of the window library, read from a game path.
#pragma once
#include <string>

#include "winlib/winlib.h"

namespace ox {

// The icon file becomes path (a DOS-style game path, see paths.h) when that file
// exists, else there is none.
void LoadIconFile(Ui& ui, const std::string& path);

}  // namespace ox
