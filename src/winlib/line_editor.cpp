#include "winlib/line_editor.h"

#include <algorithm>

#include "winlib/controls.h"
#include "winlib/font.h"

namespace ox {
namespace {

constexpr int kBlinkOn = 2500;
constexpr int kBlinkOff = 5000;
constexpr int kSelectedCursorColour = 14;

struct LineEditor {
  Ui& ui;
  int X, Y, W, H;
  std::string Text;
  size_t Cursor = 0;  // characters before the cursor
  bool Selected = false;
  int Blink = 0;
  // The part shown by the last repaint: Text[VisibleStart, VisibleStart + VisibleLength).
  size_t VisibleStart = 0;
  size_t VisibleLength = 0;
};

bool Fits(const LineEditor& e, std::string_view part) { return TextWidth(part, false) <= e.W - 10; }

// 6. Repaint: the background, then the part of the text around the cursor that fits.
void Repaint(LineEditor& e) {
  Surface& s = *e.ui.Screen;
  const ColourScheme& k = e.ui.Scheme;
  FillBox(s, e.X + 2, e.Y + 2, e.X + e.W - 3, e.Y + e.H - 2, k.HighlightEdge);
  const std::string_view text = e.Text;
  size_t start = 0;
  size_t length = text.size();
  if (!Fits(e, text)) {
    start = e.Cursor > 0 ? e.Cursor - 1 : 0;
    length = text.size() - start;
    while (length > 0 && !Fits(e, text.substr(start, length))) --length;
    if (Fits(e, text.substr(start, length)) && e.Cursor > 1) {
      while (start > 0 && Fits(e, text.substr(start - 1, length + 1))) --start, ++length;
    }
  }
  e.VisibleStart = start;
  e.VisibleLength = length;
  const std::string_view visible = text.substr(start, length);
  if (e.Selected) {
    DrawText(s, visible, e.X + 3, e.Y, k.SelectionText, false, false, k.SelectionBackground, 0);
  } else {
    DrawText(s, visible, e.X + 3, e.Y, k.Text, false, true, 0, 0);
  }
}

// 5. The cursor line after the visible characters before it.
void DrawCursor(LineEditor& e, bool shown) {
  const ColourScheme& k = e.ui.Scheme;
  const size_t end = std::clamp(e.Cursor, e.VisibleStart, e.VisibleStart + e.VisibleLength);
  const int v = TextWidth(std::string_view(e.Text).substr(e.VisibleStart, end - e.VisibleStart), false);
  int colour;
  if (e.Selected)
    colour = shown ? kSelectedCursorColour : k.SelectionBackground;
  else
    colour = shown ? k.Text : k.HighlightEdge;
  DrawLine(*e.ui.Screen, e.X + 3 + v, e.Y + 3, e.X + 3 + v, e.Y + e.H - 3, colour);
}

// How many polls the counter has still to count before the cursor changes.
int PollsToNextBlink(const LineEditor& e) { return (e.Blink < kBlinkOn ? kBlinkOn : kBlinkOff) - e.Blink; }

// Counts polls (never past the next change: waits end there); the cursor is drawn
// when the counter reaches kBlinkOn and erased at kBlinkOff, where it starts again.
void CountBlink(LineEditor& e, int polls) {
  if (polls <= 0) return;
  e.Blink += polls;
  if (e.Blink == kBlinkOn) {
    DrawCursor(e, true);
  } else if (e.Blink >= kBlinkOff) {
    DrawCursor(e, false);
    e.Blink = 0;
  }
}

// What Del and Backspace do to a selected text: it goes.
void DropSelection(LineEditor& e) {
  e.Text.clear();
  e.Cursor = 0;
  e.Selected = false;
}

}  // namespace

std::string EditLine(Ui& ui, Display& d, int x, int y, int w, int h, const std::string& initial) {
  if (h < 19) h = 19;
  LineEditor e{ui, x, y, w, h, {}, 0, false, 0, 0, 0};
  // 1. The sunken box.
  DrawSunkenPanel(ui, x, y, w, h, "");
  // 2. A preset text starts selected, shown from its first character.
  if (!initial.empty()) {
    e.Text = initial;
    e.Selected = true;
    Repaint(e);
    e.Cursor = e.Text.size();
  }
  // 3. The key loop. A wait for a key ends when the cursor is due to change at the
  // latest, and counts the empty polls it stood for.
  for (;;) {
    int waited = 0;
    const int key = WaitKeyStroke(d, PollsToNextBlink(e), &waited);
    CountBlink(e, waited);
    if (key == kNoKey) continue;
    switch (key) {
      case kExtendedKey + kScanLeft:
        if (e.Cursor > 0) --e.Cursor;
        e.Selected = false;
        Repaint(e);
        continue;
      case kExtendedKey + kScanRight:
        if (e.Cursor < e.Text.size()) ++e.Cursor;
        e.Selected = false;
        Repaint(e);
        continue;
      case kExtendedKey + kScanDel:
        if (!e.Text.empty()) {
          if (e.Selected)
            DropSelection(e);
          else if (e.Cursor < e.Text.size())
            e.Text.erase(e.Cursor, 1);
        }
        Repaint(e);
        continue;
      case kExtendedKey + kScanEnd:
        e.Cursor = e.Text.size();
        e.Selected = false;
        Repaint(e);
        continue;
      case kExtendedKey + kScanHome:
        e.Cursor = 0;
        e.Selected = false;
        Repaint(e);
        continue;
      default: break;
    }
    // Any other poll counts the blink, then:
    CountBlink(e, 1);
    if (key == kKeyEsc) return initial;
    if (key == kKeyEnter) return e.Text;
    if (key == kKeyBackspace) {
      if (!e.Text.empty()) {
        if (e.Selected) DropSelection(e);
        if (e.Cursor > 0) {
          e.Text.erase(e.Cursor - 1, 1);
          --e.Cursor;
        }
      }
      Repaint(e);
    } else if (key >= 32 && key <= 126) {
      if (e.Selected) DropSelection(e);
      e.Text.insert(e.Cursor, 1, static_cast<char>(key));
      ++e.Cursor;
      Repaint(e);
    }
  }
}

}  // namespace ox
