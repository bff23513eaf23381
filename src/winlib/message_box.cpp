/*
 * Sizes a modal message box from its text, paints it once in the middle of a 640 x 480 screen,
 * then blocks until a closing key arrives. Measuring and painting split the body with the same
 * helper, so both see the same lines. The type number affects only the size; the button and the
 * return value stay the same.
 */
#include "winlib/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "winlib/controls.h"
#include "winlib/font.h"
#include "platform/rounding.h"
#include "winlib/windows.h"

namespace ox {
namespace {

// An empty body still yields one empty line, so size() - 1 in MessageBoxSizeFor cannot wrap
// around. The views point into body, which must outlive them.
std::vector<std::string_view> BodyLines(std::string_view body) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t bar = body.find('|', start);
    if (bar == std::string_view::npos) {
      lines.push_back(body.substr(start));
      return lines;
    }
    lines.push_back(body.substr(start, bar - start));
    start = bar + 1;
  }
}

int MinimumWidth(int type) {
  switch (type) {
    case 0: return 95;
    case 1:
    case 4:
    case 5: return 190;
    case 2:
    case 3: return 280;
    default: return 0;
  }
}

}  // namespace

MessageBoxSize MessageBoxSizeFor(std::string_view title, std::string_view body, int type) {
  const std::string closeTitle = std::string(1, kGlyphCloseMark) + std::string(title);
  const std::vector<std::string_view> lines = BodyLines(body);
  int widest = TextWidth(closeTitle, false);
  for (std::string_view line : lines) widest = std::max(widest, TextWidth(line, false));
  MessageBoxSize size;
  // The minimum matters only for short texts: with type 2 and a widest line of 60, 60 + 180 = 240
  // is raised to 280.
  size.Width = std::max(std::min(widest + 180, 630), MinimumWidth(type));
  // Three lines give 15 * 2 + 115 = 145; the cap is reached at 24 lines.
  size.Height = std::min(15 * static_cast<int>(lines.size() - 1) + 115, 460);
  return size;
}

int MessageBox(Ui& ui, Display& d, std::string_view title, std::string_view body, int type, int32_t icon) {
  const ColourScheme& k = ui.Scheme;
  // 1. The close mark in front of the title.
  const std::string closeTitle = std::string(1, kGlyphCloseMark) + std::string(title);
  // 2. The size.
  const MessageBoxSize size = MessageBoxSizeFor(title, body, type);
  const int w = size.Width;
  const int h = size.Height;
  // 3. Centred on the screen.
  const int top = static_cast<int>(RoundHalfEven(240 - h / 2.0));
  // An odd size leaves a half, which goes to the even pixel: w = 281 gives 179.5, so left is 180.
  const int left = static_cast<int>(RoundHalfEven(320 - w / 2.0));
  DrawWindow(ui, closeTitle, left, top, w, h, kWindowFrameAndTitleBar, true, 0);
  // 4. The Ok button.
  DrawPushButton(ui, static_cast<int>(RoundHalfEven(left + w / 2.0 - 43)), top + h - 30, 85, 22, "&Ok", kButtonNormal);
  // 5. The icon.
  if (icon > 0 && ui.Icons.Present) DrawIcon(ui, icon, left + 20, top + 40, 32);
  // 6. The lines; "^" makes a line bold.
  const std::vector<std::string_view> lines = BodyLines(body);
  for (size_t i = 1; i <= lines.size(); ++i) {
    std::string_view line = lines[i - 1];
    const int y = top + 30 + 15 * static_cast<int>(i);
    if (!line.empty() && line.front() == '^') {
      line.remove_prefix(1);
      // Bold is the same text drawn twice, one pixel apart; transparent drawing keeps the second
      // pass from erasing the first.
      DrawText(*ui.Screen, line, left + 80, y, k.Text, true, true, 0, 0);
      DrawText(*ui.Screen, line, left + 81, y, k.Text, true, true, 0, 0);
    } else {
      DrawText(*ui.Screen, line, left + 80, y, k.Text, true, true, 0, 0);
    }
  }
  // 7. Only keys typed from now on close it.
  DiscardWaitingKeys(d);
  for (;;) {
    const int key = WaitKeyStroke(d, kWaitWithoutLimit);
    if (key == kKeyEnter || key == kKeyEsc || key == 'O' || key == 'o') return 0;
  }
}

}  // namespace ox
