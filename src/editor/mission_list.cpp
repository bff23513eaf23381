/*
 * Builds the numbered mission lines and merges them into an existing MISSION.INI. MissionList
 * makes the new block with GeneratedMissionLines, keeps the previous file as MISSION.OLD, then
 * uses IsGeneratedMissionLine to carry over only the lines that do not come from the 27 texts.
 * Both files must pass the writable check before either is changed, and the copy must exist before
 * MISSION.INI is replaced, because the old lines are read back from it.
 */
#include "editor/mission_list.h"

#include "formats/numbers.h"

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
  // The numbers run without gaps in text order: a start of 20 gives 20 for the first text and 46
  // for the last.
  for (size_t i = 0; i < kMissionTexts.size(); ++i)
    lines.push_back(SignedText(start + static_cast<long>(i)) + kMissionTexts[i]);
  return lines;
}

// Only the text is compared, not the number before it, so lines made with another start value are
// recognised and do not pile up when the start changes.
bool IsGeneratedMissionLine(const std::string& line) {
  for (const char* text : kMissionTexts)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::string MissionOldSpelling(const std::string& iniName) {
  std::string old = iniName;
  // Keeps size() - 3 below from wrapping round on a shorter name.
  if (old.size() < 3) return "MISSION.OLD";
  const char* kOld = "OLD";
  for (size_t i = 0; i < 3; ++i) {
    char& c = old[old.size() - 3 + i];
    c = c >= 'a' && c <= 'z' ? static_cast<char>(kOld[i] - 'A' + 'a') : kOld[i];
  }
  return old;
}

void MissionList(GameFiles& files, const std::string& gameFolder, const ConfigBlock& c) {
  const GameFileId ini = FindGameFile(files, gameFolder + "MISSION.INI");
  const GameFileId old = FindGameFile(files, gameFolder + "MISSION.OLD");
  // 1. The start value.
  std::vector<std::string> lines = GeneratedMissionLines(c.ExtendedMissionsStartAt);
  // 2. No list yet: the generated lines alone.
  CheckGameFileWritable(files, ini);
  if (!GameFileExists(files, ini)) {
    WriteGameTextLines(files, ini, lines);
    return;
  }
  // 3.1 The previous list is kept as MISSION.OLD, byte for byte, named after it.
  CheckGameFileWritable(files, old);
  const std::string iniPath = GameFileNativePath(files, ini);
  // When the path has no slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is
  // taken as the name.
  NameNewGameFile(files, old, MissionOldSpelling(iniPath.substr(iniPath.rfind('/') + 1)));
  const std::vector<uint8_t> previous = GameFileBytes(files, ini);
  ReplaceGameFile(files, old, previous);
  // 3.2-3.4 The generated block first, then the old lines that are not generated ones.
  for (const std::string& line : ReadGameTextLines(files, old))
    if (!IsGeneratedMissionLine(line)) lines.push_back(line);
  WriteGameTextLines(files, ini, lines);
}

}  // namespace ox
