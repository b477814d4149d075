// IMusicPanel: the panel the HUD installs.
#include "audio/IMusicPanel.h"

IMusicPanel* IMusicPanel::s_hud = nullptr;
