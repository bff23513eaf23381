// The names of the fields of the host's records and of ORBITAX.HST, for the tools that
// show them (oxdump, oxtry). The layouts themselves are the add-on's own: every value
// is decoded by the record's decoder, and where a field lies in its record is asked of
// the record's encoder (the field is set to all ones and the bytes that change are its
// place). So the names carry no offsets of their own and cannot drift from the layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

enum class RecordKind {
  Planet,          // PDATA.HST
  Ship,            // SHIP.HST
  Base,            // BDATA.HST
  Minefield,       // MINES.HST
  PlanetPosition,  // XYPLAN.HST and the players' XYPLANn.DAT
  Config,          // ORBITAX.HST and its copy OLDORBIX.HST: one block
};

enum class FieldType { Word, Long, Chars };

// One named field of a record; an array is one entry with Count elements.
struct FieldSpan {
  std::string Name;
  FieldType Type = FieldType::Word;
  int Offset = 0;                       // of the first element, from the start of the record
  int Width = 0;                        // bytes of one element (of the whole text for Chars)
  int Count = 1;                        // elements of an array
  const char* const* Labels = nullptr;  // names of the elements; none: [1], [2], ...
};

// Bytes of one record.
int RecordSize(RecordKind kind);

// The fields of a record in file order.
std::vector<FieldSpan> FieldSpans(RecordKind kind);

// The name of element k (0-based) of a field: "Owner", "Engines[3]", "UnloadToPlanet.Supplies".
std::string ElementName(const FieldSpan& field, int k);

// A field's value: a number, or a text of code page 437 bytes.
struct FieldValue {
  bool IsText = false;
  int64_t Number = 0;
  std::string Text;
};

struct FieldDifference {
  std::string Name;  // as ElementName gives it
  int Offset = 0;    // from the start of the record
  int Size = 0;
  FieldValue Old;
  FieldValue New;
};

// The fields (array elements one by one) in which two records of RecordSize(kind)
// bytes differ, in file order. spans is FieldSpans(kind).
std::vector<FieldDifference> CompareRecords(RecordKind kind, const std::vector<FieldSpan>& spans,
                                            const uint8_t* oldBytes, const uint8_t* newBytes);

}  // namespace ox
