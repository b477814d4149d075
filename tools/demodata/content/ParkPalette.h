// The colours of the park's materials. A drawn piece in one of the surfaces' colours shows that surface's
// picture (SkatePark.cpp); grind splines are drawn in the rail line's colour, zones in the zones'.
#ifndef DEMODATA_CONTENT_PARK_PALETTE_H
#define DEMODATA_CONTENT_PARK_PALETTE_H

#include "fixtures/BdaeWriter.h"

namespace palette
{
using fixtures::bdae::Color;
constexpr Color WOOD{170, 110, 60, 255};      // kickers, boxes, decks
constexpr Color METAL{90, 90, 200, 255};      // rails
constexpr Color STONE{120, 120, 110, 255};    // ledges, basins, planters
constexpr Color CONCRETE{185, 185, 175, 255}; // walls
constexpr Color PAD{200, 170, 60, 255};       // the manual pad, the kiosk's awning
constexpr Color POOL{40, 80, 220, 255};       // the quarter pipe and the bowl
constexpr Color SLIDE{240, 140, 40, 255};     // the water park's slides
constexpr Color WATER{60, 160, 230, 255};
constexpr Color GRASS{90, 160, 70, 255};
constexpr Color RAIL_LINE{255, 255, 0, 255};
constexpr Color ZONE{255, 0, 255, 255};
} // namespace palette

#endif
