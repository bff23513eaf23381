// The whole window library (Parts 7.1 to 7.3).
#pragma once
#include "winlib/colour_scheme.h"
#include "winlib/controls.h"
#include "winlib/font.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/windows.h"
