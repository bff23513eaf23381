// The texts of the host's message queue as the players read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

// The decoded text of a stored message: every code of 14 or more lowered by 13.
std::string DecodedText(const std::vector<uint8_t>& stored);

// Lines of a message: split at CR, a LF right after a CR belongs to the line end.
// A line break at the very end of the text starts no further line.
std::vector<std::string> MessageLines(const std::string& text);

}  // namespace ox
