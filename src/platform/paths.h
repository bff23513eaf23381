// The one resolver for game-file paths. Game folders arrive DOS-style: upper case,
// backslashes, perhaps a trailing backslash ("/HOME/GM/GAME\PDATA.HST"). On Linux each
// component is matched case-insensitively against what exists; a component that does
// not exist is given its upper-case name, so new files get the upper-case 8.3 name.
#pragma once
#include <string>

namespace ox {

// The native path of a DOS-style path: the existing file or folder whatever the case
// of its components, or the upper-case name where nothing matches.
std::string ResolvePath(const std::string& dosPath);

// The path as messages show it: the names of what exists as they are, the rest as it
// was given (a folder that is missing keeps the spelling the user typed).
std::string ShownPath(const std::string& dosPath);

bool PathExists(const std::string& dosPath);
bool IsFolder(const std::string& dosPath);
// Whether the path leads to the root folder "/" (through links and ".." too).
bool IsRootFolder(const std::string& dosPath);

}  // namespace ox
