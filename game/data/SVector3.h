// SVector3: a whole-number position, rotation or scale of a game-object record (the level object maps and the
// music library share the record layout).
#ifndef GAME_DATA_SVECTOR3_H
#define GAME_DATA_SVECTOR3_H

namespace Structs
{
struct SVector3
{
	int x = 0, y = 0, z = 0;
};
} // namespace Structs

#endif
