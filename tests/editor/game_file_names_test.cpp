// The Config Pad (headless, on a key script) and oxcfg on real folders: the game's
// files keep their names when saved, reading creates nothing, a replaced file keeps its
// permission bits and its link, and of two spellings of one file the newer is used and
// the game master is told.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/key_loop.h"
#include "editor_fixture.h"
#include "formats/config_block.h"
#include "platform/game_files.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "winlib/font.h"
#include "winlib/message_box.h"

namespace ox {
namespace {

using test::BarLines;
using test::FolderContents;
using test::LivedInMissionText;
using test::Quoted;
using test::ReadBytes;
using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;
using test::WriteText;

// The names in a folder (hidden ones too).
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// A RACE.NM whose third race has the adjective "Zorgon".
std::vector<uint8_t> RaceNames() {
  std::vector<uint8_t> bytes(682, ' ');
  const std::string adjective = "Zorgon";
  std::copy(adjective.begin(), adjective.end(), bytes.begin() + 550 + 2 * 12);
  return bytes;
}

// An ORBITAX.HST of an older version with three bytes after the 282.
std::vector<uint8_t> LivedInConfig(int16_t hyperjumpMax) {
  ConfigBlock c = NewConfig();
  c.HyperjumpMax = hyperjumpMax;
  return test::LivedInConfig(c);
}

// What saving that file with race 3's engine fee at 150 writes.
std::vector<uint8_t> SavedWithFee150(const std::vector<uint8_t>& before) {
  std::vector<uint8_t> first(before.begin(), before.begin() + kConfigBytes);
  ConfigBlock c = DecodeConfig(first.data());
  c.RefitEngineFee[2] = 150;
  std::vector<uint8_t> saved = SavedBytes(c);
  saved.insert(saved.end(), before.begin() + kConfigBytes, before.end());
  return saved;
}

// The two ways to save a change from the shell's side: the Config Pad's keys and Ok,
// and oxcfg set. Both run in the working folder on the game folder as typed; the
// Config Pad's run leaves its key script and its output in the working folder.
// (boxFirst: the Config Pad shows a box before its main screen, which Enter closes.)
struct Saver {
  const char* Name;
  std::function<int(const std::string& work, const std::string& typed, bool boxFirst)> SaveFee150;
};

const Saver kSavers[] = {
    {"the Config Pad's Ok",
     [](const std::string& work, const std::string& typed, bool boxFirst) {
       std::vector<std::string> keys = {"Tab", "Tab", "Enter", "1", "5", "0", "Enter", "O"};
       if (boxFirst) keys.insert(keys.begin(), "Enter");
       return test::RunOxconfigScript(work, Quoted(typed), keys);
     }},
    {"oxcfg set",
     [](const std::string& work, const std::string& typed, bool) {
       // The race by its adjective in RACE.NM: the lower-case race.nm is read.
       return test::RunProgramIn(
                  work, "-u DISPLAY",
                  Quoted(OX_BINARY_DIR "/oxcfg") + " " + Quoted(typed) + " set RefitEngineFee[Zorgon]=150")
           .Status;
     }},
};

const std::set<std::string> kHarnessFiles = {"keys.script", "oxconfig.out"};

// A game folder whose files were all written in lower case: each keeps its name, the
// copy of the mission list is named after it, and no file appears in upper case, in the
// game folder or in the current folder. The folder is found as typed, else without
// regard to case; beside a folder of the same name in capitals, the one typed is used.
TEST(EditorFileNames, ALowerCaseGameKeepsItsNamesWhenSaved) {
  struct Layout {
    const char* What;
    const char* Typed;    // the game folder as given, in the working folder
    bool CapitalsBeside;  // a folder GAME with files of its own beside game
  };
  const Layout layouts[] = {
      {"typed as it is", "game", false},
      {"typed in capitals", "GAME", false},
      {"beside GAME", "game", true},
  };
  for (const Saver& saver : kSavers) {
    for (const Layout& l : layouts) {
      SCOPED_TRACE(std::string(saver.Name) + ", " + l.What);
      TempFolder work;
      const std::string game = work / "game";
      std::filesystem::create_directory(game);
      const std::vector<uint8_t> hst = LivedInConfig(450);
      WriteBytes(game + "/orbitax.hst", hst);
      WriteText(game + "/mission.ini", LivedInMissionText());
      WriteBytes(game + "/race.nm", RaceNames());
      std::map<std::string, std::vector<uint8_t>> capitalsWere;
      if (l.CapitalsBeside) {
        std::filesystem::create_directory(work / "GAME");
        WriteBytes(work / "GAME/ORBITAX.HST", LivedInConfig(400));
        WriteText(work / "GAME/MISSION.INI", "another game's list\r\n");
        WriteBytes(work / "GAME/RACE.NM", std::vector<uint8_t>(682, 'x'));
        capitalsWere = FolderContents(work / "GAME");
      }
      ASSERT_EQ(saver.SaveFee150(work.Path, work / l.Typed, false), 0);
      EXPECT_EQ(NamesIn(game),
                (std::set<std::string>{".orbitax", "mission.ini", "mission.old", "orbitax.hst", "race.nm"}));
      EXPECT_EQ(ReadBytes(game + "/orbitax.hst"), SavedWithFee150(hst));
      const std::vector<uint8_t> oldList = ReadBytes(game + "/mission.old");
      EXPECT_EQ(std::string(oldList.begin(), oldList.end()), LivedInMissionText());
      const std::vector<uint8_t> list = ReadBytes(game + "/mission.ini");
      EXPECT_EQ(std::string(list.begin(), list.end()), LivedInMissionText()) << "renumbered from 20 again";
      EXPECT_EQ(ReadBytes(game + "/race.nm"), RaceNames());
      std::set<std::string> inWork = NamesIn(work.Path);
      for (const std::string& harness : kHarnessFiles) inWork.erase(harness);
      const std::set<std::string> folders =
          l.CapitalsBeside ? std::set<std::string>{"GAME", "game"} : std::set<std::string>{"game"};
      EXPECT_EQ(inWork, folders);
      if (l.CapitalsBeside) {
        EXPECT_EQ(FolderContents(work / "GAME"), capitalsWere) << "the other folder";
      }
    }
  }
}

// Starting the Config Pad (and leaving it with Esc) and every oxcfg command that only
// shows reads the files and creates none: no RACE.NM, no ORBITAX.PLN, no lock folder,
// in the game folder or in the current folder.
TEST(EditorFileNames, ReadingCreatesNothing) {
  struct Reader {
    const char* What;
    std::function<int(const std::string& work)> Run;
  };
  const Reader readers[] = {
      {"the Config Pad left with Esc",
       [](const std::string& work) {
         return test::RunOxconfigScript(work, "game", {"Tab", "Esc"});
       }},
      {"the Config Pad left with Cancel",
       [](const std::string& work) { return test::RunOxconfigScript(work, "GAME", {"Alt+C"}); }},
      {"oxcfg list",
       [](const std::string& work) {
         return test::RunProgramIn(work, "-u DISPLAY", Quoted(OX_BINARY_DIR "/oxcfg") + " game list").Status;
       }},
      {"oxcfg get and a race by name",
       [](const std::string& work) {
         return test::RunProgramIn(work, "-u DISPLAY", Quoted(OX_BINARY_DIR "/oxcfg") + " game get AntiScan[Fed]")
             .Status;
       }},
      {"oxcfg diff --json",
       [](const std::string& work) {
         return test::RunProgramIn(work, "-u DISPLAY", Quoted(OX_BINARY_DIR "/oxcfg") + " game diff --json").Status;
       }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.What);
    TempFolder work;
    std::filesystem::create_directory(work / "game");
    WriteBytes(work / "game/orbitax.hst", LivedInConfig(450));
    const auto gameWas = FolderContents(work / "game");
    EXPECT_EQ(r.Run(work.Path), 0);
    EXPECT_EQ(FolderContents(work / "game"), gameWas);
    std::set<std::string> inWork = NamesIn(work.Path);
    for (const std::string& harness : kHarnessFiles) inWork.erase(harness);
    EXPECT_EQ(inWork, std::set<std::string>{"game"});
  }
}

// Saving replaces each file through a temporary file renamed over it: a file that is a
// link stays a link and its target gets the new bytes, the permission bits stay, and no
// temporary file is left.
TEST(EditorFileNames, ASavedFileKeepsItsLinkAndItsPermissions) {
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.Name);
    TempFolder work;
    const std::string game = work / "game";
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(work / "shared");
    const std::vector<uint8_t> hst = LivedInConfig(450);
    WriteBytes(work / "shared/orbitax.hst", hst);
    ::chmod((work / "shared/orbitax.hst").c_str(), 0604);
    std::filesystem::create_symlink("../shared/orbitax.hst", game + "/orbitax.hst");
    WriteText(game + "/mission.ini", LivedInMissionText());
    ::chmod((game + "/mission.ini").c_str(), 0640);
    WriteBytes(game + "/RACE.NM", RaceNames());
    ASSERT_EQ(saver.SaveFee150(work.Path, game, false), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(game + "/orbitax.hst"));
    EXPECT_EQ(ReadBytes(work / "shared/orbitax.hst"), SavedWithFee150(hst));
    struct stat st {};
    ASSERT_EQ(::stat((work / "shared/orbitax.hst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    ASSERT_EQ(::stat((game + "/mission.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(NamesIn(game),
              (std::set<std::string>{".orbitax", "RACE.NM", "mission.ini", "mission.old", "orbitax.hst"}));
    EXPECT_EQ(NamesIn(work / "shared"), std::set<std::string>{"orbitax.hst"});
  }
}

// ORBITAX.HST and orbitax.hst side by side: the newer one is read and saved, the other
// stays as it was, and the game master is told which was used: oxcfg on standard error,
// the Config Pad in a message box before its main screen.
TEST(EditorFileNames, OfTwoSpellingsTheNewerIsUsedAndTold) {
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.Name);
    TempFolder work;
    const std::string game = work / "game";
    std::filesystem::create_directory(game);
    const std::vector<uint8_t> older = LivedInConfig(400), newer = LivedInConfig(450);
    WriteBytes(game + "/ORBITAX.HST", older);
    WriteBytes(game + "/orbitax.hst", newer);
    WriteBytes(game + "/RACE.NM", RaceNames());
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(game + "/ORBITAX.HST", anHourAgo);
    // What the game-file layer says about it, word for word.
    GameFiles files;
    GameFileExists(files, FindGameFile(files, game + "/ORBITAX.HST"));
    ASSERT_EQ(files.Notices.size(), 1u);
    const std::string notice = files.Notices[0];
    EXPECT_NE(notice.find("ORBITAX.HST, orbitax.hst; orbitax.hst, the newest, is used."), std::string::npos) << notice;

    const test::ProgramRun shown = test::RunProgramIn(
        work.Path, "-u DISPLAY", Quoted(OX_BINARY_DIR "/oxcfg") + " " + Quoted(game) + " get HyperjumpMax");
    EXPECT_EQ(shown.Status, 0);
    EXPECT_EQ(shown.Out, "450\n");
    EXPECT_NE(shown.Err.find("oxcfg: " + notice + "\n"), std::string::npos) << shown.Err;

    ASSERT_EQ(saver.SaveFee150(work.Path, game, true), 0);
    EXPECT_EQ(ReadBytes(game + "/orbitax.hst"), SavedWithFee150(newer));
    EXPECT_EQ(ReadBytes(game + "/ORBITAX.HST"), older);
  }

  // The Config Pad's box: on an empty screen before the main screen, closed by one key.
  TempFolder work;
  const std::string game = work / "game";
  std::filesystem::create_directory(game);
  WriteBytes(game + "/MISSION.INI", {'a', '\r', '\n'});
  WriteBytes(game + "/Mission.ini", {'b', '\r', '\n'});
  std::filesystem::last_write_time(game + "/MISSION.INI",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  WriteBytes(game + "/ORBITAX.HST", SavedBytes(NewConfig()));
  GameFiles files;
  GameFileExists(files, FindGameFile(files, game + "/MISSION.INI"));
  ASSERT_EQ(files.Notices.size(), 1u);
  ASSERT_EQ(test::RunOxconfigScript(work.Path, Quoted(game), {"shot box.png", "Enter", "shot main.png", "O"}), 0);
  EXPECT_EQ(ReadBytes(game + "/MISSION.INI"), (std::vector<uint8_t>{'a', '\r', '\n'}));
  EXPECT_EQ(ReadBytes(game + "/Mission.old"), (std::vector<uint8_t>{'b', '\r', '\n'}))
      << "the newer list is the one kept as the copy, named after it";
  const std::vector<uint8_t> list = ReadBytes(game + "/Mission.ini");
  EXPECT_EQ(std::string(list.begin(), list.end()).substr(0, 4), " 20 ");
  Surface box, main;
  ASSERT_TRUE(ReadSurfacePng(work / "box.png", box));
  ASSERT_TRUE(ReadSurfacePng(work / "main.png", main));
  EditorState st;
  const MessageBoxSize size = MessageBoxSizeFor("Two spellings of one file", FileNoticeBody(st, files.Notices), 0);
  const int top = static_cast<int>(std::nearbyint(240 - size.Height / 2.0));
  const int left = static_cast<int>(std::nearbyint(320 - size.Width / 2.0));
  EXPECT_EQ(PixelAt(box, left + 1, top + 1), 15);  // the frame's highlight
  EXPECT_EQ(PixelAt(box, left + 1, top - 1), 0);   // an empty screen around it
  EXPECT_EQ(PixelAt(box, 565, 90), 0);             // nothing of the main screen yet
  EXPECT_EQ(PixelAt(main, 565, 90), 15);           // the Ok button's top edge
}

// The notice box's body: the heading, each notice whole in lines the box shows, what the
// Config Pad does about it; too many notices for the screen end in a count of the rest.
TEST(EditorFileNames, TheNoticeBoxShowsEveryLineWhole) {
  EditorState st;
  const std::string deep = "/srv/games/" + std::string(50, 'a') + "/turn|24/";
  const std::string one = "Two spellings of one name in " + deep +
                          ": ORBITAX.HST, orbitax.hst; orbitax.hst, the newest, "
                          "is used.";
  for (size_t count : {size_t{1}, size_t{30}}) {
    SCOPED_TRACE(count);
    const std::string body = FileNoticeBody(st, std::vector<std::string>(count, one));
    const std::vector<std::string> lines = BarLines(body);
    EXPECT_EQ(lines.front(), "^Found in the folders of the game:");
    const MessageBoxSize size = MessageBoxSizeFor("Two spellings of one file", body, 0);
    EXPECT_LE(size.Height, 460);
    EXPECT_LE(size.Width, 630);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(80 + TextWidth(line, true) + 1, size.Width - 3) << line;
      joined += line;
    }
    // The "|" of the folder's name shows as a blank; it starts no line of its own.
    EXPECT_NE(joined.find("turn 24/"), std::string::npos) << body;
    if (count == 1) {
      EXPECT_NE(joined.find("orbitax.hst, the newest, is used."), std::string::npos) << body;
    } else {
      EXPECT_NE(body.find("|... and "), std::string::npos) << body;
      EXPECT_LE(lines.size(), kMostNoticeLines + 4);
    }
  }
}

}  // namespace
}  // namespace ox
