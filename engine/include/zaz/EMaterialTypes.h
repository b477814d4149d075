// zaz::video::E_MATERIAL_TYPE: the built-in material renderers and their names.
#ifndef ZAZ_E_MATERIAL_TYPES_H
#define ZAZ_E_MATERIAL_TYPES_H

#include "zazTypes.h"

namespace zaz
{
namespace video
{
//! Values from EMT_COUNT upwards name renderers added at run time.
enum E_MATERIAL_TYPE
{
	EMT_SOLID = 0,
	EMT_SOLID_2_LAYER,
	EMT_SOLID_2_LAYER_DECAL,
	EMT_LIGHTMAP,
	EMT_LIGHTMAP_ADD,
	EMT_LIGHTMAP_M2,
	EMT_LIGHTMAP_M4,
	EMT_LIGHTMAP_LIGHTING,
	EMT_LIGHTMAP_LIGHTING_M2,
	EMT_LIGHTMAP_LIGHTING_M4,
	EMT_DETAIL_MAP,
	EMT_SPHERE_MAP,
	EMT_REFLECTION_2_LAYER,
	EMT_TRANSPARENT_ADD_COLOR,
	EMT_TRANSPARENT_ALPHA_CHANNEL,
	EMT_TRANSPARENT_ALPHA_CHANNEL_REF,
	EMT_TRANSPARENT_VERTEX_ALPHA,
	EMT_TRANSPARENT_REFLECTION_2_LAYER,
	EMT_NORMAL_MAP_SOLID,
	EMT_NORMAL_MAP_TRANSPARENT_ADD_COLOR,
	EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA,
	EMT_PARALLAX_MAP_SOLID,
	EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR,
	EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
	EMT_ONETEXTURE_BLEND,
	EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA,
	EMT_2D_ALPHA,
	//! Number of built-in types.
	EMT_COUNT,
	//! Keeps the enumeration 32 bits wide.
	EMT_FORCE_32BIT = 0x7FFFFFFF
};

//! Names of the built-in types in value order, ended by a null entry: the driver registers its renderers
//! under these names, and "Type" attributes use them.
const c8* const sBuiltInMaterialTypeNames[] = {
	"solid",
	"solid_2layer",
	"solid_2layer_decal",
	"lightmap",
	"lightmap_add",
	"lightmap_m2",
	"lightmap_m4",
	"lightmap_light",
	"lightmap_light_m2",
	"lightmap_light_m4",
	"detail_map",
	"sphere_map",
	"reflection_2layer",
	"trans_add",
	"trans_alphach",
	"trans_alphach_ref",
	"trans_vertex_alpha",
	"trans_reflection_2layer",
	"normalmap_solid",
	"normalmap_trans_add",
	"normalmap_trans_vertexalpha",
	"parallaxmap_solid",
	"parallaxmap_trans_add",
	"parallaxmap_trans_vertexalpha",
	"onetexture_blend",
	"trans_texture_vertex_alpha",
	"2d_alpha",
	nullptr};

static_assert(sizeof(sBuiltInMaterialTypeNames) / sizeof(sBuiltInMaterialTypeNames[0]) == EMT_COUNT + 1,
              "one name per built-in material type and the terminating null");
} // namespace video
} // namespace zaz

#endif
