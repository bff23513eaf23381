#include "core/remote_control.h"

#include <string>
#include <vector>

#include "platform/binfile.h"

namespace ox {
namespace {

constexpr const char* kRemoteFile = "REMOTE2.HST";
constexpr const char* kOldRemoteFile = "REMOTE.HST";
constexpr int kOldShips = 500;  // the ships REMOTE.HST holds

constexpr int64_t OldControlledByOffset(int ship) { return 1000 + 2 * int64_t{ship - 1}; }

}  // namespace

RemoteTables ReadRemoteTables(RunState& run) {
  RemoteTables tables;
  const std::string path = GamePath(run, kRemoteFile);
  if (!FileExists(path)) return tables;
  const std::vector<uint8_t> bytes = ReadFileBytes(path, 0, kRemoteTableBytes);
  for (int s = 1; s <= kShipSlots; ++s) {
    tables.GrantedBy[static_cast<size_t>(s)] = GetWord(bytes.data() + GrantedByOffset(s));
    tables.ControlledBy[static_cast<size_t>(s)] = GetWord(bytes.data() + ControlledByOffset(s));
  }
  return tables;
}

int16_t RemoteGrantedBy(RunState& run, int ship) {
  return ReadFileWord(GamePath(run, kRemoteFile), GrantedByOffset(ship));
}

int16_t RemoteControlledBy(RunState& run, int ship) {
  return ReadFileWord(GamePath(run, kRemoteFile), ControlledByOffset(ship));
}

void SetRemoteGrantedBy(RunState& run, int ship, int16_t player) {
  WriteFileWord(GamePath(run, kRemoteFile), GrantedByOffset(ship), player);
}

void SetRemoteControlledBy(RunState& run, int ship, int16_t player) {
  WriteFileWord(GamePath(run, kRemoteFile), ControlledByOffset(ship), player);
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
  const std::string path = GamePath(run, kRemoteFile);
  if (!FileExists(path)) return 0;
  RemoteTables tables;
  tables.GrantedBy[static_cast<size_t>(ship)] = ReadFileWord(path, GrantedByOffset(ship));
  tables.ControlledBy[static_cast<size_t>(ship)] = ReadFileWord(path, ControlledByOffset(ship));
  return ControllerOf(tables, ship);
}

int RemoteShipOwner(RunState& run, int ship) {
  if (ship < 1 || ship > kShipSlots) return 0;
  const int owner = run.World.ShipTable[static_cast<size_t>(ship)].Owner;
  const std::string path = GamePath(run, kRemoteFile);
  if (owner < 1 || !FileExists(path)) return owner;
  const int grantedBy = ReadFileWord(path, GrantedByOffset(ship));
  const int controller = ReadFileWord(path, ControlledByOffset(ship));
  return IsPlayer(grantedBy) && grantedBy != owner && controller == owner ? grantedBy : owner;
}

void ConvertOldRemoteFile(RunState& run) {
  const std::string oldPath = GamePath(run, kOldRemoteFile);
  const std::string path = GamePath(run, kRemoteFile);
  if (!FileExists(oldPath) || FileExists(path)) return;
  BinaryFile from = OpenBinary(oldPath);
  BinaryFile to = OpenBinary(path);
  uint8_t w[2];
  for (int i = 1; i <= kOldShips; ++i) {
    ReadAt(from, GrantedByOffset(i), w, 2);
    WriteAt(to, GrantedByOffset(i), w, 2);
    ReadAt(from, OldControlledByOffset(i), w, 2);
    WriteAt(to, ControlledByOffset(i), w, 2);
  }
  const uint8_t zero[2] = {0, 0};
  for (int i = kOldShips + 1; i <= kShipSlots; ++i) {
    WriteAt(to, GrantedByOffset(i), zero, 2);
    WriteAt(to, ControlledByOffset(i), zero, 2);
  }
  CloseBinary(from);
  CloseBinary(to);
  DeleteFile(oldPath);
}

void CreateRemoteFileIfMissing(RunState& run) {
  const std::string path = GamePath(run, kRemoteFile);
  if (!FileExists(path)) WriteFileBytes(path, 0, std::vector<uint8_t>(kRemoteTableBytes, 0));
}

}  // namespace ox
