// zaz::video::CGLCallRecorder: counts the OpenGL ES calls the driver makes, so state shadowing can be checked.
#ifndef ZAZ_C_GL_CALL_RECORDER_H
#define ZAZ_C_GL_CALL_RECORDER_H

#include "zazTypes.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace zaz
{
namespace video
{
//! Every GL entry point the driver uses, named without its "gl" prefix.
#define ZAZ_GL_ENTRY_POINTS(X)                                                                                      \
	X(ActiveTexture) X(AlphaFunc) X(BindBuffer) X(BindTexture) X(BlendFunc) X(BufferData) X(BufferSubData)           \
	X(Clear) X(ClearColor) X(ClearDepthf) X(ClientActiveTexture) X(ClipPlanef) X(Color4ub) X(ColorMask)              \
	X(ColorPointer) X(CompressedTexImage2D) X(CopyTexImage2D) X(CullFace) X(DeleteBuffers) X(DeleteTextures)         \
	X(DepthFunc) X(DepthMask) X(DepthRangef) X(Disable) X(DisableClientState) X(DrawArrays) X(DrawElements)          \
	X(Enable) X(EnableClientState) X(Fogf) X(Fogfv) X(FrontFace) X(GenBuffers) X(GenTextures) X(GetBooleanv)         \
	X(GetError) X(GetFloatv) X(GetIntegerv) X(GetPointerv) X(GetString) X(Hint) X(IsEnabled) X(LightModelfv)         \
	X(Lightf) X(Lightfv) X(LineWidth) X(LoadIdentity) X(LoadMatrixf) X(Materialf) X(Materialfv) X(MatrixMode)        \
	X(MultMatrixf) X(Normal3f) X(NormalPointer) X(PixelStorei) X(PointSize) X(PolygonOffset) X(PopMatrix)            \
	X(PushMatrix) X(ReadPixels) X(Scissor) X(ShadeModel) X(StencilFunc) X(StencilMask) X(StencilOp) X(TexCoordPointer) \
	X(TexEnvf) X(TexEnvi) X(TexImage2D) X(TexParameterf) X(TexParameteri) X(TexSubImage2D) X(VertexPointer)          \
	X(Viewport)

//! A counter per entry point, kept for the whole process. The driver's GL calls all go through ZAZ_GL, which
//! bumps the counter and then makes the call; the cost is one increment per call.
class CGLCallRecorder
{
public:
#define ZAZ_GL_ENUM_ENTRY(name) EGC_##name,
	enum E_GL_CALL
	{
		ZAZ_GL_ENTRY_POINTS(ZAZ_GL_ENUM_ENTRY) EGC_COUNT
	};
#undef ZAZ_GL_ENUM_ENTRY

	static void record(E_GL_CALL call)
	{
		++Counts[call];
		++Total;
	}
	static u32 count(E_GL_CALL call) { return Counts[call]; }
	//! Calls of every entry point since the last reset.
	static u32 total() { return Total; }
	static void reset();

private:
	static u32 Counts[EGC_COUNT];
	static u32 Total;
};
} // namespace video
} // namespace zaz

//! ZAZ_GL(Enable)(GL_BLEND): records the call, then calls glEnable.
#define ZAZ_GL(name) (::zaz::video::CGLCallRecorder::record(::zaz::video::CGLCallRecorder::EGC_##name), gl##name)

#endif
