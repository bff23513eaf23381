// The language-pack layout shared by ORBITAX.PLN (console and editor texts) and
// LANG.PLN (player texts). Positions are counted from 1; the index entry of text n
// sits at position 6n + 94: a 32-bit text position P and a 16-bit length L.
// A usable entry has its index position in 100..6000, L in 0..500 and P in 6000..40000.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_files.h"

namespace ox {

enum class PackLookup {
  Found,
  IndexOutOfRange,  // 6n + 94 below 100 or above 6000
  BadLength,        // L < 0 or L > 500
  BadPosition,      // P < 6000 or P > 40000
};

struct PackText {
  PackLookup Result = PackLookup::IndexOutOfRange;
  std::string Text;  // the L bytes, when found
};

// Looks text n up in the pack file, read anew through the game-file layer (outside the
// folder's lock the layer reads it from the disk for each lookup). A missing pack reads
// as zeros, as an empty one does; it is never created.
PackText LookUpPackText(GameFiles& files, GameFileId pack, int n);
// The same for the pack at path, for a single lookup.
PackText LookUpPackText(const std::string& path, int n);
// The same lookup in a pack held in memory (bytes past its end read as zeros).
PackText LookUpPackImage(const uint8_t* image, size_t size, int n);

// Builds a pack image from numbered texts, in the order given (index from position 100,
// texts from 6000; from 6004 when text 984 is among them, as its index entry reaches
// position 6003).
// Raises the overflow fault when a text is longer than 500 bytes, a number is outside
// 1..984, or the texts do not fit below position 40000.
std::vector<uint8_t> BuildPack(const std::vector<std::pair<int, std::string>>& texts);

}  // namespace ox
