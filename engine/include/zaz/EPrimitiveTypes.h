// zaz::scene::E_PRIMITIVE_TYPE: how a list of indices forms primitives.
#ifndef ZAZ_E_PRIMITIVE_TYPES_H
#define ZAZ_E_PRIMITIVE_TYPES_H

namespace zaz
{
namespace scene
{
enum E_PRIMITIVE_TYPE
{
	EPT_POINTS = 0,
	EPT_LINE_STRIP,
	EPT_LINE_LOOP,
	EPT_LINES,
	EPT_TRIANGLE_STRIP,
	EPT_TRIANGLE_FAN,
	EPT_TRIANGLES,
	EPT_QUAD_STRIP,
	EPT_QUADS,
	EPT_POLYGON,
	EPT_POINT_SPRITES
};
} // namespace scene
} // namespace zaz

#endif
