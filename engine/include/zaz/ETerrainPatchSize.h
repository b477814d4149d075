// zaz::scene::E_TERRAIN_PATCH_SIZE: the patch sizes of terrains, in vertices along a side.
#ifndef ZAZ_E_TERRAIN_PATCH_SIZE_H
#define ZAZ_E_TERRAIN_PATCH_SIZE_H

namespace zaz
{
namespace scene
{
enum E_TERRAIN_PATCH_SIZE
{
	ETPS_9 = 9,
	ETPS_17 = 17,
	ETPS_33 = 33,
	ETPS_65 = 65,
	ETPS_129 = 129
};
} // namespace scene
} // namespace zaz

#endif
