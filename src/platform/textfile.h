// Text files as DOS keeps them: lines end in CR LF. Reading accepts CR LF, a lone CR
// or a lone LF. Texts are code page 437 bytes and are never translated.
#pragma once
#include <string>
#include <vector>

namespace ox {

// All lines of the file; an empty list when it does not exist.
std::vector<std::string> ReadTextLines(const std::string& dosPath);
// The first count lines (fewer when the file is shorter). Only the head of the file is
// read: at most its first MiB, so a line still open there ends at that point.
std::vector<std::string> ReadFirstLines(const std::string& dosPath, size_t count);
// Creates or empties the file and writes the lines, each ending CR LF.
void WriteTextLines(const std::string& dosPath, const std::vector<std::string>& lines);
// The same, but the file is replaced whole through a temporary file (ReplaceWholeFile).
void ReplaceTextLines(const std::string& dosPath, const std::vector<std::string>& lines);
// Appends one line ending CR LF, creating the file when it is missing.
void AppendTextLine(const std::string& dosPath, const std::string& line);

}  // namespace ox
