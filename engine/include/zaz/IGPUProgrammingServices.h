// zaz::video::IGPUProgrammingServices: shader materials; no driver of the engine supports them.
#ifndef ZAZ_I_GPU_PROGRAMMING_SERVICES_H
#define ZAZ_I_GPU_PROGRAMMING_SERVICES_H

#include "EMaterialTypes.h"
#include "IReadFile.h"

namespace zaz
{
namespace video
{
//! Sets shader constants before a draw; no driver of the engine calls one.
class IShaderConstantSetCallBack;

//! Every operation returns the new material type, or -1 (null driver) or 0 (OpenGL ES driver) when
//! shaders are not supported. Compile targets are the shader model numbers the caller asks for.
class IGPUProgrammingServices
{
public:
	virtual ~IGPUProgrammingServices() = default;

	virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	                                       s32 vsCompileTarget, const c8* pixelShaderProgram,
	                                       const c8* pixelShaderEntryPointName, s32 psCompileTarget,
	                                       IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                       s32 userData) = 0;
	virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	                                                const c8* vertexShaderEntryPointName, s32 vsCompileTarget,
	                                                const c8* pixelShaderProgramFileName,
	                                                const c8* pixelShaderEntryPointName, s32 psCompileTarget,
	                                                IShaderConstantSetCallBack* callback,
	                                                E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
	virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
	                                                const c8* vertexShaderEntryPointName, s32 vsCompileTarget,
	                                                io::IReadFile* pixelShaderProgram,
	                                                const c8* pixelShaderEntryPointName, s32 psCompileTarget,
	                                                IShaderConstantSetCallBack* callback,
	                                                E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;
	virtual s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	                              IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                              s32 userData) = 0;
	virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
	                                       IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                       s32 userData) = 0;
	virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	                                       const c8* pixelShaderProgramFileName,
	                                       IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                       s32 userData) = 0;
};
} // namespace video
} // namespace zaz

#endif
