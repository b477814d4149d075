// zaz::video::IMaterialRendererServices: the driver's face toward its material renderers.
#ifndef ZAZ_I_MATERIAL_RENDERER_SERVICES_H
#define ZAZ_I_MATERIAL_RENDERER_SERVICES_H

#include "SMaterial.h"

namespace zaz
{
namespace video
{
class IVideoDriver;

class IMaterialRendererServices
{
public:
	virtual ~IMaterialRendererServices() = default;
	//! Sets the fixed-function states of material that differ from lastMaterial (all with reset).
	virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
	                                  bool resetAllRenderstates) = 0;
	//! Shader constants; drivers without shaders refuse them.
	virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count) = 0;
	virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
	virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count) = 0;
	virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
	virtual IVideoDriver* getVideoDriver() = 0;
};
} // namespace video
} // namespace zaz

#endif
