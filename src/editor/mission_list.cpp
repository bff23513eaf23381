#include "editor/mission_list.h"

#include "formats/numbers.h"
#include "platform/binfile.h"
#include "platform/textfile.h"

namespace ox {

const std::array<const char*, 27> kMissionTexts = {
    " Build Torpedoes from Cargo (I:MaxTorps)*",
    " Lay Minefield (I:TorpCount T:OwnerRace)*#",
    " Lay Web Mine (I:TorpCount T:OwnerRace)*#/7",
    " Scoop Torpedoes (I:MaxTorps T:Minefield)*#",
    " Gather-Build Torpedoes (I:MaxTorps)*",
    " Beam Down Credits (I:MaxCredits)*",
    " Transfer Torpedoes (I:Ship T:MaxTorps)*#",
    " Transfer Fighters (I:Ship T:MaxFighters)*#",
    " Transfer Credits (I:Ship T:MaxCredits)*#",
    " Standard Super Spy",
    " Cloak",
    " Special Mission",
    " Gather-Build Fighters (I:MaxFighters)*",
    " Beam Up Credits (I:MaxCredits)*",
    " Beam Up Clans (I:MaxClans)*",
    " Beam Up Multiple (I:MaxResorce T:MaxFuel)*#",
    " Lay Mines In (I:TorpCount T:Minefield)*#",
    " Lay Web Mines In (I:TorpCount T:Minefield)*#/7",
    " Transfer Crew (I:Ship T:MaxCrew)*#",
    " Hyperjump (I:JumpDistance)*",
    " Sweep Minefield (I:Race T:Minefield)*#",
    " Maintain (I:Ship)*",
    " Drill!",
    " Autodestruct",
    " Decommiss",
    " Transfer Torpedoes To Starbase (T:MaxTorps)#",
    " Transfer Fighters To Starbase (T:MaxFighters)#",
};

std::vector<std::string> GeneratedMissionLines(long start) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < kMissionTexts.size(); ++i)
    lines.push_back(SignedText(start + static_cast<long>(i)) + kMissionTexts[i]);
  return lines;
}

bool IsGeneratedMissionLine(const std::string& line) {
  for (const char* text : kMissionTexts)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void MissionList(const std::string& gameFolder, const ConfigBlock& c) {
  const std::string ini = gameFolder + "MISSION.INI";
  const std::string old = gameFolder + "MISSION.OLD";
  // 1. The start value.
  std::vector<std::string> lines = GeneratedMissionLines(c.ExtendedMissionsStartAt);
  // 2. No list yet: the generated lines alone.
  CheckWritable(ini);
  if (!FileExists(ini)) {
    ReplaceTextLines(ini, lines);
    return;
  }
  // 3.1 The previous list is kept as MISSION.OLD, byte for byte.
  CopyFile(ini, old);
  // 3.2-3.4 The generated block first, then the old lines that are not generated ones.
  for (const std::string& line : ReadTextLines(old))
    if (!IsGeneratedMissionLine(line)) lines.push_back(line);
  ReplaceTextLines(ini, lines);
}

}  // namespace ox
