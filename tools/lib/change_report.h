// The account of a folder's changes (lib/folder_diff.h) for a person, as text for the
// screen, and for scripts, as JSON.
#pragma once
#include <string>

#include "lib/folder_diff.h"

namespace ox {

struct ReportOptions {
  // Records listed per file on the screen; more are counted. 0: every record.
  int RecordsShown = 50;
};

// The text: a summary of the files that change, then each file in detail, then every
// message queued or dropped. UTF-8; every byte of the game's texts stays visible.
std::string ChangesText(const FolderChanges& changes, const GameNames& names, const ReportOptions& options = {});

// The same as the JSON members "files" and "messages" (without the braces around them).
std::string ChangesJsonMembers(const FolderChanges& changes, const GameNames& names);

// A JSON string of code page 437 text (as UTF-8) or of UTF-8 text.
std::string JsonText(const std::string& cp437);
std::string JsonUtf8(const std::string& utf8);
// A path of the system: as UTF-8 when it is, else read as code page 437.
std::string JsonPath(const std::string& path);

}  // namespace ox
