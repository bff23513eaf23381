/*
 * Runs MissionList on temporary game folders and compares the files it leaves there, byte for
 * byte. The expected list is made with GeneratedMissionLines, and Joined gives each line its CR LF
 * as in the file. Three things are covered: the numbered list itself, the copy of the previous
 * list, and the Fault raised on failure.
 */
#include "editor/mission_list.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "platform/fault.h"

namespace ox {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using test::WriteText;

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string FileText(const std::string& path) {
  const auto b = ReadBytes(path);
  return {b.begin(), b.end()};
}

TEST(MissionList, FreshListNumberedFromTheStart) {
  TempFolder game;
  GameFiles files;
  ConfigBlock c = NewConfig();
  MissionList(files, game.Path + "/", c);
  const std::string text = FileText(game / "MISSION.INI");
  const auto lines = GeneratedMissionLines(20);
  // 27 lines numbered from 20 end at 20 + 27 - 1 = 46.
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines.front(), " 20 Build Torpedoes from Cargo (I:MaxTorps)*");
  EXPECT_EQ(lines.back(), " 46 Transfer Fighters To Starbase (T:MaxFighters)#");
  EXPECT_EQ(text, Joined(lines));
  EXPECT_FALSE(test::Exists(game / "MISSION.OLD"));
}

TEST(MissionList, RenumbersAndKeepsTheUsersLines) {
  TempFolder game;
  GameFiles files;
  std::vector<std::string> old = GeneratedMissionLines(20);
  // Put between generated lines and naming a mission number, yet it must be kept with its 23
  // unchanged.
  old.insert(old.begin() + 3, "My own notes: mission 23 is handy");
  old.push_back("Stealth Cloak");  // contains " Cloak": taken for a generated line
  old.push_back(" 7 Lay Web Mine (I:TorpCount T:OwnerRace)*#/7 from an older list");
  old.push_back("");
  old.push_back("Last line without an end");
  // Cuts the final CR LF, so the old list ends in the middle of a line. The new list must end that
  // line, while the copy must not.
  const std::string oldText = Joined(old).substr(0, Joined(old).size() - 2);
  WriteText(game / "mission.ini", oldText);
  ConfigBlock c = NewConfig();
  c.ExtendedMissionsStartAt = 100;
  MissionList(files, game.Path + "/", c);
  std::vector<std::string> expected = GeneratedMissionLines(100);
  EXPECT_EQ(expected.front().substr(0, 4), " 100");
  // The user's lines come after all the generated ones, in their old order and with the blank line
  // kept.
  expected.push_back("My own notes: mission 23 is handy");
  expected.push_back("");
  expected.push_back("Last line without an end");
  EXPECT_EQ(FileText(game / "mission.ini"), Joined(expected));
  // The copy is named after the list: "mission.old" beside "mission.ini".
  EXPECT_EQ(FileText(game / "mission.old"), oldText);
}

TEST(MissionList, OldCopyIsByteIdentical) {
  // An empty file, both sides of 32768 bytes, and a size above twice that.
  for (size_t size : {size_t{0}, size_t{32767}, size_t{32768}, size_t{70000}}) {
    TempFolder game;
    GameFiles files;
    std::vector<uint8_t> bytes(size);
    // i * 7 alone would repeat every 256 bytes. The i / 251 part makes stretches 32768 bytes apart
    // differ, so a repeated or swapped block would show.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    WriteBytes(game / "MISSION.INI", bytes);
    WriteText(game / "MISSION.OLD", "an older copy, overwritten");
    MissionList(files, game.Path + "/", NewConfig());
    EXPECT_EQ(ReadBytes(game / "MISSION.OLD"), bytes) << size;
  }
}

TEST(MissionList, FileThatCannotBeWrittenRaises) {
  TempFolder game;
  GameFiles files;
  // A folder holding the list's name cannot be opened as a file.
  std::filesystem::create_directory(game / "MISSION.INI");
  EXPECT_THROW(MissionList(files, game.Path + "/", NewConfig()), Fault);
}

}  // namespace
}  // namespace ox
