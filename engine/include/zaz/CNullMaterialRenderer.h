// zaz::video::CNullMaterialRenderer: the do-nothing renderer the null driver registers for every built-in type.
#ifndef ZAZ_C_NULL_MATERIAL_RENDERER_H
#define ZAZ_C_NULL_MATERIAL_RENDERER_H

#include "IMaterialRenderer.h"

namespace zaz
{
namespace video
{
class CNullMaterialRenderer : public IMaterialRenderer
{
public:
	u32 getVertexAttributeMask() const override { return 0; }
};
} // namespace video
} // namespace zaz

#endif
