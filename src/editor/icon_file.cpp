#include "editor/icon_file.h"

#include "platform/binfile.h"

namespace ox {

void LoadIconFile(Ui& ui, const std::string& path) {
  if (path.empty() || !FileExists(path)) {
    ClearIcons(ui);
    return;
  }
  SetIcons(ui, ReadWholeFile(path));
}

}  // namespace ox
