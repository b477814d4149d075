// The small models every run places besides the level: the skater's blob shadow "PlayerShadow.bdae" (node
// "Player_Shadow"), the guide arrow "playerArrow.bdae" (node "arrow"), the challenge givers' marker
// "fx_npc_logo.bdae" and the givers' clip file "ANIM_SKATER_NPC.bdae".
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/BdaeWriter.h"
#include "fixtures/SyntheticLevelWriter.h"

namespace
{
std::vector<uint8_t> oneBox(const char* name, fixtures::bdae::Box box, fixtures::bdae::Color colour)
{
	fixtures::level::Piece piece;
	piece.name = name;
	piece.box = box;
	piece.color = colour;
	return fixtures::bdae::writeBdae(fixtures::level::piecesScene({piece}));
}
} // namespace

void addRunModels(DemoFolder& folder)
{
	// A dark patch under the board, flat on the ground; a yellow pointer longer than it is wide.
	folder.add("PlayerShadow.bdae", oneBox("Player_Shadow", {{-25, -45, 0}, {25, 45, 1}}, {30, 30, 30, 255}));
	folder.add("playerArrow.bdae", oneBox("arrow", {{-8, -30, -4}, {8, 30, 4}}, {255, 220, 0, 255}));
	// The givers' marker floats over the head of the figure standing at the giver's place.
	folder.add("fx_npc_logo.bdae", oneBox("logo", {{-12, -12, 200}, {12, 12, 224}}, {255, 120, 0, 255}));
	folder.add("ANIM_SKATER_NPC.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene({})));
}
