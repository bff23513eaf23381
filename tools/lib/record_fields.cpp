#include "lib/record_fields.h"

#include <array>

#include "core/records.h"
#include "formats/config_block.h"

namespace ox {
namespace {

constexpr const char* kUnloadLabels[7] = {"Neutronium", "Tritanium", "Duranium", "Molybdenum",
                                          "Colonists",  "Supplies",  "Planet"};
constexpr const char* kTransferLabels[7] = {"Neutronium", "Tritanium", "Duranium", "Molybdenum",
                                            "Colonists",  "Supplies",  "Ship"};

// Field walks: every field of the record by its member name, in file order. A walk
// visits one record (to find where its fields lie) or two (to compare them).
#define OX_FIELD(member) io(#member, r.member...)

template <class Io, class... R>
void WalkPlanetFields(Io& io, R&... r) {
  OX_FIELD(Owner);
  OX_FIELD(PlanetId);
  OX_FIELD(FriendlyCode);
  OX_FIELD(Mines);
  OX_FIELD(Factories);
  OX_FIELD(DefensePosts);
  OX_FIELD(MinedNeutronium);
  OX_FIELD(MinedTritanium);
  OX_FIELD(MinedDuranium);
  OX_FIELD(MinedMolybdenum);
  OX_FIELD(Colonists);
  OX_FIELD(Supplies);
  OX_FIELD(Megacredits);
  OX_FIELD(GroundNeutronium);
  OX_FIELD(GroundTritanium);
  OX_FIELD(GroundDuranium);
  OX_FIELD(GroundMolybdenum);
  OX_FIELD(DensityNeutronium);
  OX_FIELD(DensityTritanium);
  OX_FIELD(DensityDuranium);
  OX_FIELD(DensityMolybdenum);
  OX_FIELD(ColonistTax);
  OX_FIELD(NativeTax);
  OX_FIELD(ColonistHappiness);
  OX_FIELD(NativeHappiness);
  OX_FIELD(NativeGovernment);
  OX_FIELD(NativeClans);
  OX_FIELD(NativeRace);
  OX_FIELD(Temperature);
  OX_FIELD(BuildBase);
}

template <class Io, class... R>
void WalkShipFields(Io& io, R&... r) {
  OX_FIELD(ShipId);
  OX_FIELD(Owner);
  OX_FIELD(FriendlyCode);
  OX_FIELD(Warp);
  OX_FIELD(WaypointDx);
  OX_FIELD(WaypointDy);
  OX_FIELD(X);
  OX_FIELD(Y);
  OX_FIELD(EngineType);
  OX_FIELD(HullType);
  OX_FIELD(BeamType);
  OX_FIELD(BeamCount);
  OX_FIELD(FighterBays);
  OX_FIELD(TorpedoType);
  OX_FIELD(Ammunition);
  OX_FIELD(TorpedoLaunchers);
  OX_FIELD(Mission);
  OX_FIELD(PrimaryEnemy);
  OX_FIELD(TowTarget);
  OX_FIELD(Damage);
  OX_FIELD(Crew);
  OX_FIELD(Colonists);
  OX_FIELD(Name);
  OX_FIELD(Neutronium);
  OX_FIELD(Tritanium);
  OX_FIELD(Duranium);
  OX_FIELD(Molybdenum);
  OX_FIELD(Supplies);
  io("UnloadToPlanet", kUnloadLabels, r.UnloadToPlanet...);
  io("TransferToShip", kTransferLabels, r.TransferToShip...);
  OX_FIELD(InterceptTarget);
  OX_FIELD(Megacredits);
}

template <class Io, class... R>
void WalkBaseFields(Io& io, R&... r) {
  OX_FIELD(BaseId);
  OX_FIELD(Owner);
  OX_FIELD(DefensePosts);
  OX_FIELD(Damage);
  OX_FIELD(EngineTech);
  OX_FIELD(HullTech);
  OX_FIELD(BeamTech);
  OX_FIELD(TorpedoTech);
  OX_FIELD(Engines);
  OX_FIELD(Hulls);
  OX_FIELD(Beams);
  OX_FIELD(Launchers);
  OX_FIELD(Torpedoes);
  OX_FIELD(Fighters);
  OX_FIELD(ShipToFix);
  OX_FIELD(ShipyardAction);
  OX_FIELD(Mission);
  OX_FIELD(BuildHullSlot);
  OX_FIELD(BuildEngineType);
  OX_FIELD(BuildBeamType);
  OX_FIELD(BuildBeamCount);
  OX_FIELD(BuildTorpedoType);
  OX_FIELD(BuildLauncherCount);
  OX_FIELD(LastWord);
}

template <class Io, class... R>
void WalkMinefieldFields(Io& io, R&... r) {
  OX_FIELD(X);
  OX_FIELD(Y);
  OX_FIELD(Owner);
  OX_FIELD(Units);
  OX_FIELD(Kind);
}

template <class Io, class... R>
void WalkPlanetPositionFields(Io& io, R&... r) {
  OX_FIELD(X);
  OX_FIELD(Y);
  OX_FIELD(Third);
}

// ORBITAX.HST: the members carry the names of the options.
template <class Io, class... R>
void WalkConfigFields(Io& io, R&... r) {
  OX_FIELD(ConfigVersion);
  OX_FIELD(Autodestruct);
  OX_FIELD(Decommiss);
  OX_FIELD(BuildFighters);
  OX_FIELD(Maintain);
  OX_FIELD(StarfleetSummaryMessage);
  OX_FIELD(BaseLayMines);
  OX_FIELD(AlliancesMessage);
  OX_FIELD(BuildQueueMessage);
  OX_FIELD(ExtendedMissions);
  OX_FIELD(Extern);
  OX_FIELD(MessageRumor);
  OX_FIELD(Waypoint);
  OX_FIELD(RemoteShipControl);
  OX_FIELD(BasesTransferMoney);
  OX_FIELD(TransferMCsMax);
  OX_FIELD(Refit);
  OX_FIELD(Give);
  OX_FIELD(Fix);
  OX_FIELD(AlternativeScore);
  OX_FIELD(ExtendedMissionsStartAt);
  OX_FIELD(RefitEngineFee);
  OX_FIELD(RefitBeamFee);
  OX_FIELD(RefitTubeFee);
  OX_FIELD(FighterTritanium);
  OX_FIELD(FighterDuranium);
  OX_FIELD(FighterMolybdenum);
  OX_FIELD(FighterSupplies);
  OX_FIELD(FighterMegacredits);
  OX_FIELD(Drill);
  OX_FIELD(ExactHyperjump);
  OX_FIELD(Detonate);
  OX_FIELD(AutoTax);
  OX_FIELD(BaseScoopMines);
  OX_FIELD(BaseSweepMines);
  OX_FIELD(HyperjumpMax);
  OX_FIELD(HelpFromNatives);
  OX_FIELD(NativesJoinColonists);
  OX_FIELD(MultiMinefields);
  OX_FIELD(ExplorationMaps);
  OX_FIELD(RandomScan);
  OX_FIELD(LowScanRange);
  OX_FIELD(ShareAllied);
  OX_FIELD(ShareScanned);
  OX_FIELD(AntiScan);
  OX_FIELD(Racename);
  OX_FIELD(Dump);
  OX_FIELD(BuildTorpedoes);
  OX_FIELD(LayMines);
  OX_FIELD(LayMinesIn);
  OX_FIELD(ScoopMines);
  OX_FIELD(SweepMines);
  OX_FIELD(TransferTorpedoes);
  OX_FIELD(TransferFighters);
  OX_FIELD(TransferCredits);
  OX_FIELD(TransferCrew);
  OX_FIELD(BeamUpCredits);
  OX_FIELD(BeamUpClans);
  OX_FIELD(BeamUpMultiple);
  OX_FIELD(BaseLayMinesIn);
  OX_FIELD(Allies);
  OX_FIELD(SingleAllianceGame);
  OX_FIELD(AllowDumpWholeBase);
}

#undef OX_FIELD

// Finds where each field of a record lies: the bytes of the record's encoding that
// change when the field (or one element of it) is set to all ones.
template <class R, class Encode>
struct Prober {
  R& Record;
  Encode EncodeTo;  // (const R&, uint8_t*)
  int Size;
  std::vector<uint8_t> Zero;
  std::vector<FieldSpan> Spans;

  Prober(R& record, Encode encode, int size) : Record(record), EncodeTo(encode), Size(size), Zero(size) {
    EncodeTo(Record, Zero.data());
  }

  struct Place {
    int Offset = 0;
    int Width = 0;
  };
  template <class T>
  Place PlaceOf(T& value, const T& ones) {
    const T kept = value;
    value = ones;
    std::vector<uint8_t> b(static_cast<size_t>(Size));
    EncodeTo(Record, b.data());
    value = kept;
    int first = -1, last = -1;
    for (int i = 0; i < Size; ++i)
      if (b[static_cast<size_t>(i)] != Zero[static_cast<size_t>(i)]) {
        if (first < 0) first = i;
        last = i;
      }
    return first < 0 ? Place{} : Place{first, last - first + 1};
  }
  void Add(const char* name, FieldType type, Place p, int count = 1, const char* const* labels = nullptr) {
    Spans.push_back({name, type, p.Offset, p.Width, count, labels});
  }
  void operator()(const char* name, int16_t& f) { Add(name, FieldType::Word, PlaceOf(f, int16_t{-1})); }
  void operator()(const char* name, int32_t& f) { Add(name, FieldType::Long, PlaceOf(f, int32_t{-1})); }
  template <size_t N>
  void operator()(const char* name, std::array<char, N>& f) {
    std::array<char, N> ones;
    ones.fill('\xFF');
    Add(name, FieldType::Chars, PlaceOf(f, ones));
  }
  template <size_t N>
  void operator()(const char* name, std::array<int16_t, N>& f, const char* const* labels = nullptr) {
    // An array lies where its first element lies, one element after the other; an
    // element found anywhere else makes the span end there (a test proves the spans).
    const Place first = PlaceOf(f[0], int16_t{-1});
    int count = 1;
    while (count < static_cast<int>(N)) {
      const Place p = PlaceOf(f[static_cast<size_t>(count)], int16_t{-1});
      if (p.Width != first.Width || p.Offset != first.Offset + count * first.Width) break;
      ++count;
    }
    Add(name, FieldType::Word, first, count, labels);
  }
  template <size_t N>
  void operator()(const char* name, const char* const (&labels)[N], std::array<int16_t, N>& f) {
    (*this)(name, f, labels);
  }
};

FieldValue Number(int64_t v) { return {false, v, {}}; }
template <size_t N>
FieldValue Text(const std::array<char, N>& f) {
  return {true, 0, std::string(f.data(), N)};
}

// Compares two records field by field, in the order of FieldSpans.
struct Comparer {
  const std::vector<FieldSpan>& Spans;
  size_t Next = 0;
  std::vector<FieldDifference> Out;

  const FieldSpan* Span() { return Next < Spans.size() ? &Spans[Next++] : nullptr; }
  void Note(const FieldSpan& s, int k, FieldValue a, FieldValue b) {
    Out.push_back({ElementName(s, k), s.Offset + k * s.Width, s.Width, std::move(a), std::move(b)});
  }
  void operator()(const char*, const int16_t& a, const int16_t& b) {
    if (const FieldSpan* s = Span(); s && a != b) Note(*s, 0, Number(a), Number(b));
  }
  void operator()(const char*, const int32_t& a, const int32_t& b) {
    if (const FieldSpan* s = Span(); s && a != b) Note(*s, 0, Number(a), Number(b));
  }
  template <size_t N>
  void operator()(const char*, const std::array<char, N>& a, const std::array<char, N>& b) {
    if (const FieldSpan* s = Span(); s && a != b) Note(*s, 0, Text(a), Text(b));
  }
  template <size_t N>
  void operator()(const char*, const std::array<int16_t, N>& a, const std::array<int16_t, N>& b) {
    const FieldSpan* s = Span();
    if (!s) return;
    for (int k = 0; k < s->Count && k < static_cast<int>(N); ++k)
      if (a[static_cast<size_t>(k)] != b[static_cast<size_t>(k)])
        Note(*s, k, Number(a[static_cast<size_t>(k)]), Number(b[static_cast<size_t>(k)]));
  }
  template <size_t N>
  void operator()(const char* name, const char* const (&)[N], const std::array<int16_t, N>& a,
                  const std::array<int16_t, N>& b) {
    (*this)(name, a, b);
  }
};

template <class R, class Walk, class Encode>
std::vector<FieldSpan> ProbeSpans(Walk walk, Encode encode, int size) {
  R record{};
  Prober<R, Encode> prober(record, encode, size);
  walk(prober, record);
  return prober.Spans;
}

template <class R, class Walk, class Decode>
std::vector<FieldDifference> Compare(Walk walk, Decode decode, const std::vector<FieldSpan>& spans, const uint8_t* a,
                                     const uint8_t* b) {
  const R ra = decode(a);
  const R rb = decode(b);
  Comparer comparer{spans, 0, {}};
  walk(comparer, ra, rb);
  return comparer.Out;
}

void EncodeConfigTo(const ConfigBlock& c, uint8_t* b) {
  const std::vector<uint8_t> bytes = EncodeConfig(c);
  std::copy(bytes.begin(), bytes.end(), b);
}

// The walks as generic callables, so that one walk serves the prober and the comparer.
constexpr auto kPlanetWalk = [](auto& io, auto&... r) { WalkPlanetFields(io, r...); };
constexpr auto kShipWalk = [](auto& io, auto&... r) { WalkShipFields(io, r...); };
constexpr auto kBaseWalk = [](auto& io, auto&... r) { WalkBaseFields(io, r...); };
constexpr auto kMinefieldWalk = [](auto& io, auto&... r) { WalkMinefieldFields(io, r...); };
constexpr auto kPositionWalk = [](auto& io, auto&... r) { WalkPlanetPositionFields(io, r...); };
constexpr auto kConfigWalk = [](auto& io, auto&... r) { WalkConfigFields(io, r...); };

}  // namespace

int RecordSize(RecordKind kind) {
  switch (kind) {
    case RecordKind::Planet: return kPlanetRecordSize;
    case RecordKind::Ship: return kShipRecordSize;
    case RecordKind::Base: return kBaseRecordSize;
    case RecordKind::Minefield: return kMinefieldRecordSize;
    case RecordKind::PlanetPosition: return kPlanetPositionSize;
    case RecordKind::Config: return kConfigBytes;
  }
  return 0;
}

std::vector<FieldSpan> FieldSpans(RecordKind kind) {
  const int size = RecordSize(kind);
  switch (kind) {
    case RecordKind::Planet: return ProbeSpans<PlanetRecord>(kPlanetWalk, EncodePlanet, size);
    case RecordKind::Ship: return ProbeSpans<ShipRecord>(kShipWalk, EncodeShip, size);
    case RecordKind::Base: return ProbeSpans<BaseRecord>(kBaseWalk, EncodeBase, size);
    case RecordKind::Minefield: return ProbeSpans<MinefieldRecord>(kMinefieldWalk, EncodeMinefield, size);
    case RecordKind::PlanetPosition: return ProbeSpans<PlanetPosition>(kPositionWalk, EncodePlanetPosition, size);
    case RecordKind::Config: return ProbeSpans<ConfigBlock>(kConfigWalk, EncodeConfigTo, size);
  }
  return {};
}

std::string ElementName(const FieldSpan& field, int k) {
  if (field.Count <= 1 && field.Labels == nullptr) return field.Name;
  if (field.Labels) return field.Name + "." + field.Labels[k];
  return field.Name + "[" + std::to_string(k + 1) + "]";
}

std::vector<FieldDifference> CompareRecords(RecordKind kind, const std::vector<FieldSpan>& spans,
                                            const uint8_t* oldBytes, const uint8_t* newBytes) {
  switch (kind) {
    case RecordKind::Planet: return Compare<PlanetRecord>(kPlanetWalk, DecodePlanet, spans, oldBytes, newBytes);
    case RecordKind::Ship: return Compare<ShipRecord>(kShipWalk, DecodeShip, spans, oldBytes, newBytes);
    case RecordKind::Base: return Compare<BaseRecord>(kBaseWalk, DecodeBase, spans, oldBytes, newBytes);
    case RecordKind::Minefield:
      return Compare<MinefieldRecord>(kMinefieldWalk, DecodeMinefield, spans, oldBytes, newBytes);
    case RecordKind::PlanetPosition:
      return Compare<PlanetPosition>(kPositionWalk, DecodePlanetPosition, spans, oldBytes, newBytes);
    case RecordKind::Config: return Compare<ConfigBlock>(kConfigWalk, DecodeConfig, spans, oldBytes, newBytes);
  }
  return {};
}

}  // namespace ox
