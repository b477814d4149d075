// zaz::video::IMaterialRenderer: turns a material type into graphics state; one per material type.
#ifndef ZAZ_I_MATERIAL_RENDERER_H
#define ZAZ_I_MATERIAL_RENDERER_H

#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SMaterial.h"

namespace zaz
{
namespace video
{
//! The driver's face toward its renderers; specified with the OpenGL ES driver.
class IMaterialRendererServices;

class IMaterialRenderer : public virtual IReferenceCounted
{
public:
	//! The material in force becomes one of this renderer's type.
	virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
	                           IMaterialRendererServices* services)
	{
		(void)material;
		(void)lastMaterial;
		(void)resetAllRenderstates;
		(void)services;
	}
	//! Called before each draw; false means the draw is skipped.
	virtual bool onRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
	{
		(void)services;
		(void)vertexType;
		return true;
	}
	//! The material in force changes to another type: undo this renderer's state.
	virtual void onUnsetMaterial() {}
	//! Transparent types switch off depth writes and draw in the transparent pass.
	virtual bool isTransparent() const { return false; }
	//! Vertex components the type needs: 1 positions, 2 normals, 4 colours, 0x10 << i texture set i.
	virtual u32 getVertexAttributeMask() const = 0;
	//! 0 when the type can be rendered.
	virtual s32 getRenderCapability() const { return 0; }
};
} // namespace video
} // namespace zaz

#endif
