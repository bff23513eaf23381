#include "commands/auto_tax.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "commands/arguments.h"
#include "core/host_config.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/text.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kAutoTaxTokenLimit = 3;
constexpr int kHappy = 1, kCalm = 2, kUnhappy = 3;
// Ships of race 2 on this mission in orbit make the planet happier.
constexpr int16_t kBonusMission = 9;
constexpr int16_t kBonusMissionSrace = 1;
constexpr int kBonusRace = 2;
constexpr int kHotPlanetRace = 7;
constexpr int kTenMoreNatives = 4;  // the native race that bears ten points more tax

// The whole part of a tax formula's result, 0 when it is negative (or not a number).
int16_t TaxOf(double value) {
  if (!(value > 0)) return 0;
  return CheckedWord(value < 1e15 ? static_cast<long long>(value) : 1LL << 50);
}

// The square root of a clan count in units of 10000 clans; a negative count is none.
double ClanRoot(int32_t clans) { return std::sqrt(clans > 0 ? clans / 10000.0 : 0.0); }

// Of every ship that gives the happiness bonus, where it is; found again only when the
// tables it comes from changed since the last AUTOTAX.
static_assert(std::has_unique_object_representations_v<ShipEntry>, "compared byte by byte");

const std::vector<std::array<int16_t, 2>>& BonusShipPositions(const RunState& run) {
  const int16_t mission = run.Host.HostKind == kHostSrace ? kBonusMissionSrace : kBonusMission;
  HappinessShips& known = run.HappyShips;
  const Universe& world = run.World;
  if (known.Built && known.Mission == mission && known.MaxShips == run.MaxShips &&
      known.PlayerRace == world.PlayerRace &&
      std::memcmp(known.Ships.data(), world.ShipTable.data(), sizeof world.ShipTable) == 0)
    return known.At;
  known.Mission = mission;
  known.MaxShips = run.MaxShips;
  known.PlayerRace = world.PlayerRace;
  known.Ships = world.ShipTable;
  known.At.clear();
  for (int s = 1; s <= run.MaxShips && s <= kShipSlots; ++s) {
    const ShipEntry& ship = world.ShipTable[static_cast<size_t>(s)];
    if (ship.Mission != mission || ship.Owner < 1 || ship.Owner > kPlayers) continue;
    if (world.PlayerRace[static_cast<size_t>(ship.Owner)] == kBonusRace) known.At.push_back({ship.X, ship.Y});
  }
  known.Built = true;
  return known.At;
}

// The friendly code without its trailing blanks is the filter.
bool CodeIs(const std::array<char, 3>& code, const std::string& filter) {
  size_t n = code.size();
  while (n > 0 && code[n - 1] == ' ') --n;
  return filter.size() == n && std::equal(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(n), filter.begin());
}

int BonusShipsAt(const std::vector<std::array<int16_t, 2>>& bonusShips, int16_t x, int16_t y) {
  int k = 0;
  for (const auto& xy : bonusShips)
    if (xy[0] == x && xy[1] == y) ++k;
  return k;
}

}  // namespace

int TargetHappiness(int level) { return 110 - 20 * level; }

int16_t NativeTaxFor(const PlanetRecord& planet, int target, double bonus) {
  double x = planet.NativeGovernment / 2.0 - ClanRoot(planet.NativeClans) -
             (static_cast<double>(planet.Mines) + planet.Factories) / 200.0 + 5 +
             (static_cast<double>(planet.NativeHappiness) - target) + bonus;
  if (planet.NativeRace == kTenMoreNatives) x += 10;
  return TaxOf(x / 0.85);
}

int16_t ColonistTaxFor(const PlanetRecord& planet, int target, double bonus, bool hotPlanetsPreferred) {
  const double ideal = hotPlanetsPreferred ? 100 : 50;
  const double spread = hotPlanetsPreferred ? 66 : 33;
  const double y = 10 - ClanRoot(planet.Colonists) - std::fabs(planet.Temperature - ideal) / spread -
                   (static_cast<double>(planet.Mines) + planet.Factories) / 300.0 +
                   (static_cast<double>(planet.ColonistHappiness) - target) + bonus;
  return TaxOf(y / 0.8);
}

void AutoTaxPlanets(RunState& run, int player, int level, const std::string& filter) {
  if (player < 1 || player > kPlayers || level < kHappy || level > kUnhappy) return;
  const int target = TargetHappiness(level);
  const bool hot =
      run.World.PlayerRace[static_cast<size_t>(player)] == kHotPlanetRace && Race7TemperaturePreferenceOn(run);
  const bool filtered = !filter.empty() && filter[0] != '*';
  int taxed = 0;
  const bool bonusOn = HappyStarbasePlanetsOn(run);
  // The player's planets as PlanetTable has them now; nothing below changes the table.
  const std::vector<int16_t>& owned = PlanetsOwnedBy(run, player);
  std::array<int16_t, kPlanets> planets;
  const size_t count = std::min(owned.size(), planets.size());
  std::copy_n(owned.begin(), count, planets.begin());
  const std::vector<std::array<int16_t, 2>>* bonusShips = nullptr;  // found at the first planet taxed
  for (size_t i = 0; i < count; ++i) {
    const int p = planets[i];
    const PlanetEntry& entry = run.World.PlanetTable[static_cast<size_t>(p)];
    try {
      // 1. The planet; with a filter only the planets of that friendly code.
      PlanetRecord planet;
      ReadPlanet(run, p, planet);
      if (filtered && !CodeIs(planet.FriendlyCode, filter)) continue;
      // 2.-3. The happiness bonus of the ships in orbit (the host's word that switches
      //       the happy starbase planets on switches this bonus on too).
      if (bonusOn && bonusShips == nullptr) bonusShips = &BonusShipPositions(run);
      const double bonus =
          bonusOn ? static_cast<double>(BonusShipsAt(*bonusShips, entry.X, entry.Y)) * StarbaseHappinessBonus(run)
                  : 0.0;
      // 4.-5. The two taxes.
      planet.NativeTax = NativeTaxFor(planet, target, bonus);
      planet.ColonistTax = ColonistTaxFor(planet, target, bonus, hot);
      // 6.
      WritePlanet(run, p, planet);
      ++taxed;
    } catch (const Fault& fault) {
      Failed(run, fault.Code);
      ReportError(run, kErrorAutoTax, fault.Code, p, player, level);
    }
  }
  Done(run, Did::TaxesSet, taxed);
}

void AutoTaxCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kAutoTaxTokenLimit);
  const std::string word = Token(args, 1);
  int level = 0;
  if (word == "HAPPY" || word == "H") level = kHappy;
  if (word == "CALM" || word == "C") level = kCalm;
  if (word == "UNHAPPY" || word == "U") level = kUnhappy;
  if (level == 0) {
    UnknownCommand(run, player, keyword + " " + argumentText);
    return;
  }
  AutoTaxPlanets(run, player, level, WithoutTrailingBlanks(Token(args, 2)));
}

}  // namespace ox
