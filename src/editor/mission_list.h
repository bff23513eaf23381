// MISSION.INI: the list of the add-on's 27 extended missions under the mission numbers
// that select them, numbered from ExtendedMissionsStartAt; the players' programs read
// it. The previous file is kept as MISSION.OLD.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "formats/config_block.h"
#include "platform/game_files.h"

namespace ox {

// The 27 mission texts, in mission order (each begins with a blank).
extern const std::array<const char*, 27> kMissionTexts;

// The 27 generated lines for start value s: mission number s + i - 1 in the usual
// signed form followed by text i.
std::vector<std::string> GeneratedMissionLines(long start);

// Whether a line of an old MISSION.INI is one the editor generated: it contains one
// of the 27 mission texts anywhere.
bool IsGeneratedMissionLine(const std::string& line);

// Writes gameFolder + MISSION.INI: the generated lines, then the lines of the previous
// file that are not generated ones, in their old order. An existing file is first
// copied byte for byte to MISSION.OLD. Both files are replaced whole through a
// temporary file and keep their spellings; a MISSION.OLD made new takes the spelling
// of MISSION.INI with OLD for INI, letter for letter in the same case ("mission.ini"
// gives "mission.old", "Mission.Ini" "Mission.Old"). A read-only MISSION.INI or
// MISSION.OLD is refused (Fault 70) and both are kept. Raises a Fault when a file cannot
// be read or written.
void MissionList(GameFiles& files, const std::string& gameFolder, const ConfigBlock& c);

// The name a new MISSION.OLD gets beside a MISSION.INI of that spelling.
std::string MissionOldSpelling(const std::string& iniName);

}  // namespace ox
