// The whole window library: colour schemes, the stroke font, windows, controls, the
// line editor and the message box.
#pragma once
#include "winlib/colour_scheme.h"
#include "winlib/controls.h"
#include "winlib/font.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/windows.h"
