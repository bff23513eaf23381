// The Config Pad's key loop and its two ways out: Ok (save and end) and Cancel or Esc
// (end, writing the files only when ORBITAX.HST was missing).
#pragma once
#include <string>
#include <vector>

namespace ox {

struct EditorState;

enum class LoopEnd { Continue, Ok, Cancel };

// The capital letter of an Alt+letter key's scan code by the PC layout (Q to P from
// 16, A to L from 30, Z to M from 44); 0 for any other scan code.
int AltLetter(int scanCode);

// Handles one key as the loop does, in the loop's order of steps. key is a byte
// (1 to 255) or kExtendedKey + scan code. Returns how the loop goes on.
LoopEnd HandleKey(EditorState& st, int key);

// Polls keys and handles them until Ok or Cancel.
LoopEnd RunKeyLoop(EditorState& st);

// A text broken into lines that a message box shows whole (no line wider than 440
// pixels in the box's wide letters, nor longer than 90 characters), each broken after
// a blank or a folder separator where there is one.
std::vector<std::string> BoxLinePieces(const std::string& text);

// The body of a box that lists items: the heading (text headingText) in bold, each
// item broken into lines the box shows whole (at most most of them, the last then
// saying how many items more there are: texts 708 and 709), an empty line and the
// closing text (text closingText) broken the same way.
std::string ListBoxBody(const EditorState& st, int headingText, const std::vector<std::string>& items, size_t most,
                        int closingText);

// The box of what the game-file layer found about the files (two spellings of one
// file, the newer used): the heading (text 716) in bold, each notice broken into lines
// the box shows whole (at most kMostNoticeLines of them, the last then saying how many
// more there are: texts 708 and 709), and what the Config Pad does about it (text 717).
constexpr size_t kMostNoticeLines = 18;
std::string FileNoticeBody(const EditorState& st, const std::vector<std::string>& notices);
// Shows the notices of st.Files not shown yet in that box (title text 715), if any.
void ShowFileNotices(EditorState& st);

// The lines of the save-error box for one file ("|" between them): the heading in bold,
// then the reason broken into lines that the box shows whole (no line wider than 440
// pixels in the box's wide letters, nor longer than 90 characters).
std::string SaveProblemLines(const std::string& heading, const std::string& reason);

// Ok: stamps the version and writes MISSION.INI and ORBITAX.HST under the saving
// window, then waits 2 seconds or for a key. When a file cannot be written, a message
// box says which and why, and false is returned (the editor goes on).
bool SaveAndEnd(EditorState& st);

// Cancel: when ORBITAX.HST is missing, writes it and MISSION.INI from the values as
// they stand (a failure is shown in a message box); an existing file is never changed.
void CancelAndEnd(EditorState& st);

}  // namespace ox
