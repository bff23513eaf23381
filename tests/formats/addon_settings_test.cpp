// ORBITAX.INI: what lines give which settings and notes, and how a setting is
// written back into the file's own lines.
#include "formats/addon_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox {
namespace {

TEST(AddonSettingsFile, LinesGiveSettingsAndNotes) {
  struct Case {
    std::vector<std::string> Lines;
    bool Receipts;
    std::string GameMaster;
    std::vector<std::string> Notes;
  };
  // clang-format off
  const Case cases[] = {
      {{}, false, "", {}},
      {{"CommandReceipts = 1"}, true, "", {}},
      {{"  commandreceipts=1   # on for the league", "# a comment", "", "\t"}, true, "", {}},
      {{"GAMEMASTERCOMMANDS = gmcmd.txt"}, false, "gmcmd.txt", {}},
      {{"GameMasterCommands ="}, false, "", {}},
      {{"CommandReceipts = 2"}, false, "",
       {"ORBITAX.INI line 1: CommandReceipts takes 0 or 1, not 2: refused, command receipts stay off"}},
      {{"CommandReceipts = yes"}, false, "",
       {"ORBITAX.INI line 1: CommandReceipts takes 0 or 1, not yes: refused, command receipts stay off"}},
      {{"CommandReceipts = 1", "CommandReceipts = 7"}, false, "",
       {"ORBITAX.INI line 2: CommandReceipts is set again; this line counts",
        "ORBITAX.INI line 2: CommandReceipts takes 0 or 1, not 7: refused, command receipts stay off"}},
      {{"Receipts = 1", "receipts = 0", "CommandReceipts = 1"}, true, "",
       {"ORBITAX.INI line 1: unknown setting Receipts, passed over (the settings are CommandReceipts and "
        "GameMasterCommands)"}},
      {{"CommandReceipts"}, false, "",
       {"ORBITAX.INI line 1: \"CommandReceipts\" is no \"key = value\" line; passed over"}},
      {{"GameMasterCommands = ../up/GMCMD.TXT"}, false, "",
       {"ORBITAX.INI line 1: GameMasterCommands takes a file name of the game folder (letters, digits, '.', '_', "
        "'-'; no folder, no file of the host or of the add-on), not ../up/GMCMD.TXT: refused, no game-master "
        "commands are read"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const AddonSettingsReading r = ParseAddonSettings(c.Lines, "ORBITAX.INI");
    const std::string shown = c.Lines.empty() ? "(none)" : c.Lines[0];
    EXPECT_EQ(r.Settings.CommandReceipts, c.Receipts) << shown;
    EXPECT_EQ(r.Settings.GameMasterCommands, c.GameMaster) << shown;
    EXPECT_EQ(r.Notes, c.Notes) << shown;
  }
}

// The refused names are of three kinds: a folder, a drive or a leading dot; files of the host or
// the add-on, in any case, such as pdata.hst; and characters outside the allowed set, such as a
// blank. A second dot is fine, as in GMCMD.TXT.DONE42.
TEST(AddonSettingsFile, CommandFileNamesStayInTheGameFolder) {
  for (const char* good : {"GMCMD.TXT", "gm-cmd_2.txt", "ORDERS", "GMCMD.TXT.DONE42"})
    EXPECT_TRUE(IsGameMasterFileName(good)) << good;
  for (const char* bad :
       {"", ".hidden", "..", "../GMCMD.TXT", "sub/GMCMD.TXT", "C:\\GMCMD.TXT", "/etc/passwd", "SHIP.HST", "pdata.hst",
        "MESSPNT.TMP", "HOST.LOG", "LANG.PLN", "ORBITAX.INI", "XTERNCMD.EXT", "RACE.NM", "GM CMD.TXT", "GM\x01.TXT"})
    EXPECT_FALSE(IsGameMasterFileName(bad)) << bad;
  // 64 characters is the longest name taken.
  EXPECT_TRUE(IsGameMasterFileName(std::string(64, 'G')));
  EXPECT_FALSE(IsGameMasterFileName(std::string(65, 'G')));
}

TEST(AddonSettingsFile, ASettingIsWrittenIntoTheFilesOwnLines) {
  // The lookup ignores case and gives null for an unknown name, so the result is dereferenced here
  // just for keys known to exist.
  const AddonSettingKey& receipts = *FindAddonSettingKey("commandreceipts");
  const std::vector<std::string> file = {"# our league", "CommandReceipts = 0   # off until turn 10", "Other = x",
                                         "commandreceipts=1"};
  // The value changes in the first line that sets the key, and its comment stays. The later
  // commandreceipts=1 has to go: the last setting in a file counts, so it would override the new
  // value. The line of the unknown key is kept.
  EXPECT_EQ(WithAddonSetting(file, receipts, "1"),
            (std::vector<std::string>{"# our league", "CommandReceipts = 1  # off until turn 10", "Other = x"}));
  // With no line to change, the setting is added at the end.
  EXPECT_EQ(WithAddonSetting({"# only a comment"}, *FindAddonSettingKey("GameMasterCommands"), "GMCMD.TXT"),
            (std::vector<std::string>{"# only a comment", "GameMasterCommands = GMCMD.TXT"}));
  EXPECT_EQ(FindAddonSettingKey("nothing"), nullptr);
}

}  // namespace
}  // namespace ox
