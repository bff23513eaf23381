/*
 * Keeps the record of lent ships and works out from it who controls a ship and whom it belongs to.
 * The bulk read goes by path into RemoteTables, while single entries go through the run's known
 * file id. ControllerOf decides whether a grant counts, and RemoteController feeds it one entry
 * from the file. ConvertOldRemoteFile has to run before CreateRemoteFileIfMissing, since it does
 * nothing once REMOTE2.HST exists.
 */
#include "core/remote_control.h"

#include <string>
#include <vector>

#include "platform/binfile.h"

namespace ox {
namespace {

constexpr const char* kRemoteFile = "REMOTE2.HST";
constexpr const char* kOldRemoteFile = "REMOTE.HST";
constexpr int kOldShips = 500;  // the ships REMOTE.HST holds

// Ship 1 is at 1000 and ship 500 at 1998, right behind the 500 words of table A.
constexpr int64_t OldControlledByOffset(int ship) { return 1000 + 2 * int64_t{ship - 1}; }

}  // namespace

RemoteTables ReadRemoteTables(RunState& run) {
  RemoteTables tables;
  const std::string path = GamePath(run, kRemoteFile);
  if (!GamePathExists(run.Files, path)) return tables;
  const std::vector<uint8_t> bytes = ReadGamePath(run.Files, path, 0, kRemoteTableBytes);
  for (int s = 1; s <= kShipSlots; ++s) {
    tables.GrantedBy[static_cast<size_t>(s)] = GetWord(bytes.data() + GrantedByOffset(s));
    tables.ControlledBy[static_cast<size_t>(s)] = GetWord(bytes.data() + ControlledByOffset(s));
  }
  return tables;
}

// The ship must be 1..999: 1000 would give offset 1998, which is ship 1's entry in table B.
int16_t RemoteGrantedBy(RunState& run, int ship) {
  return ReadGameWord(run.Files, KnownFileId(run, kRemoteControlFile), GrantedByOffset(ship));
}

int16_t RemoteControlledBy(RunState& run, int ship) {
  return ReadGameWord(run.Files, KnownFileId(run, kRemoteControlFile), ControlledByOffset(ship));
}

void SetRemoteGrantedBy(RunState& run, int ship, int16_t player) {
  WriteGameWord(run.Files, KnownFileId(run, kRemoteControlFile), GrantedByOffset(ship), player);
}

void SetRemoteControlledBy(RunState& run, int ship, int16_t player) {
  WriteGameWord(run.Files, KnownFileId(run, kRemoteControlFile), ControlledByOffset(ship), player);
}

int ControllerOf(const RemoteTables& tables, int ship) {
  if (ship < 1 || ship > kShipSlots) return 0;
  const int grantedBy = tables.GrantedBy[static_cast<size_t>(ship)];
  const int controller = tables.ControlledBy[static_cast<size_t>(ship)];
  // Words outside 1..11 come from a damaged file: no player controls the ship then.
  return IsPlayer(grantedBy) && IsPlayer(controller) && grantedBy != controller ? controller : 0;
}

int RemoteController(RunState& run, int ship) {
  if (ship < 1 || ship > kShipSlots) return 0;
  const GameFileId file = KnownFileId(run, kRemoteControlFile);
  if (!GameFileExists(run.Files, file)) return 0;
  // Only this ship's entry is filled, which is enough because ControllerOf looks at no other.
  RemoteTables tables;
  tables.GrantedBy[static_cast<size_t>(ship)] = ReadGameWord(run.Files, file, GrantedByOffset(ship));
  tables.ControlledBy[static_cast<size_t>(ship)] = ReadGameWord(run.Files, file, ControlledByOffset(ship));
  return ControllerOf(tables, ship);
}

int RemoteShipOwner(RunState& run, int ship) {
  if (ship < 1 || ship > kShipSlots) return 0;
  const int owner = run.World.ShipTable[static_cast<size_t>(ship)].Owner;
  if (owner < 1) return owner;
  const GameFileId file = KnownFileId(run, kRemoteControlFile);
  if (!GameFileExists(run.Files, file)) return owner;
  const int grantedBy = ReadGameWord(run.Files, file, GrantedByOffset(ship));
  const int controller = ReadGameWord(run.Files, file, ControlledByOffset(ship));
  // With owner 7, A = 3 and B = 7 the result is 3; with B = 5 the owner is not the grant's
  // controller, so 7 stays.
  return IsPlayer(grantedBy) && grantedBy != owner && controller == owner ? grantedBy : owner;
}

void ConvertOldRemoteFile(RunState& run) {
  const std::string oldPath = GamePath(run, kOldRemoteFile);
  const std::string path = GamePath(run, kRemoteFile);
  // An existing REMOTE2.HST wins, so old grants never replace newer ones.
  if (!GamePathExists(run.Files, oldPath) || GamePathExists(run.Files, path)) return;
  const GameFileId from = FindGameFile(run.Files, oldPath);
  std::vector<uint8_t> table(kRemoteTableBytes, 0);  // ships 501..999 hold 0
  for (int i = 1; i <= kOldShips; ++i) {
    ReadGameBytes(run.Files, from, GrantedByOffset(i), table.data() + GrantedByOffset(i), 2);
    // Table B moves, so entries are copied singly: ship 1 goes from 1000 to 1998, ship 500 from
    // 1998 to 2996.
    ReadGameBytes(run.Files, from, OldControlledByOffset(i), table.data() + ControlledByOffset(i), 2);
  }
  ReplaceGameFile(run.Files, FindGameFile(run.Files, path), table);
  // Deleted last, because the old file is the source of the table until the new one is written.
  DeleteGameFile(run.Files, from);
}

void CreateRemoteFileIfMissing(RunState& run) {
  const std::string path = GamePath(run, kRemoteFile);
  if (!GamePathExists(run.Files, path))
    ReplaceGameFile(run.Files, FindGameFile(run.Files, path), std::vector<uint8_t>(kRemoteTableBytes, 0));
}

}  // namespace ox
