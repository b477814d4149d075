// The OpenGL ES driver's creation, shadowed state, transforms, material switch and 2D mode.
#include "CCommonGLDriver.h"

#include "CGLCallRecorder.h"
#include "CProcessBufferHeap.h"
#include "osPrinter.h"

#include <cmath>

namespace zaz
{
namespace video
{
namespace
{
// One bit per transform that still has to go to OpenGL. setTransform marks a texture matrix by
// shifting 1 by its state number, so the 0x78 of MarkTextures (bits 3 to 6) relies on
// ETS_TEXTURE_0 being 3 and the four states being consecutive.
const u16 MarkView = 1;
const u16 MarkWorld = 2;
const u16 MarkProjection = 4;
const u16 MarkTextures = 0x78;
//! The texture matrices of all units hold the identity in OpenGL.
const u16 TextureMatricesIdentity = 0x80;
// Bits of a vertex attribute mask. Texture coordinate sets follow from 0x10 upwards, one bit per
// unit, which is why the code below shifts by 4 to reach them.
const u32 ArrayMaskColor = 4;
const u32 ArrayMaskNormal = 2;

// Indexed by the low three bits of a material's Funcs, so the order of the entries is part of the
// material format.
const GLenum DepthFunctions[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                   GL_ALWAYS};

// Lets a matrix that is an identity but for rounding be loaded as one. The flag answers first;
// without it the elements are compared with a tolerance of 0.000001.
bool isNearlyIdentity(const core::matrix4& m)
{
	if (m.getDefinitelyIdentityMatrix())
		return true;
	for (u32 i = 0; i < 16; ++i)
	{
		// The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
		const f32 expected = (i % 5 == 0) ? 1.f : 0.f;
		if (fabsf(m[i] - expected) > 0.000001f)
			return false;
	}
	return true;
}

// Writes red, green, blue, alpha in OpenGL's order, scaled so that 255 becomes 1.0.
void toFloats(SColor color, GLfloat* out)
{
	out[0] = color.getRed() / 255.f;
	out[1] = color.getGreen() / 255.f;
	out[2] = color.getBlue() / 255.f;
	out[3] = color.getAlpha() / 255.f;
}

bool sameColor(SColor a, SColor b) { return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue() && a.getAlpha() == b.getAlpha(); }

// Render target textures are sampled upside down relative to the others, so their v coordinate is
// mirrored through TextureFlipMatrix. A missing texture needs no flip.
bool textureNeedsFlip(const ITexture* texture) { return texture && (texture->Flags & ETF_RENDER_TARGET); }

//! The engine's 2D texture matrix (2D translation in M[8], M[9]) as an OpenGL matrix.
void createGLTextureMatrix(GLfloat* out, const core::matrix4& m)
{
	// OpenGL takes the translation from elements 12 and 13, so M[8] and M[9] move there; the third
	// coordinate passes through unchanged.
	const GLfloat values[16] = {m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 1, 0, m[8], m[9], 0, 1};
	for (u32 i = 0; i < 16; ++i)
		out[i] = values[i];
}
} // namespace

CCommonGLDriver::CCommonGLDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* io,
                                 CZazDeviceIPhoneOS* device)
    : CNullDriver(io, screenSize), Device(device)
{
	setDebugName("CCommonGLDriver");
}

CCommonGLDriver::~CCommonGLDriver()
{
	// Gathered geometry is flushed first, while the batch buffer, material renderers and textures
	// it may need still exist.
	flush();
	releaseDynamicBatch();
	// Buffer objects go now, while this class's deleteHardwareBuffer still runs.
	removeAllHardwareBuffers();
	// The buffer is created late in genericDriverInit, which can give up before reaching that
	// point.
	if (BatchBuffer)
		BatchBuffer->drop();
	deleteMaterialRenders();
	for (u32 stage = 0; stage < 4; ++stage)
		rememberTexture(stage, nullptr);
	if (CurrentRenderTarget)
		CurrentRenderTarget->drop();
}

// Brings OpenGL and the driver's records to a common starting state. It needs a current context,
// and returns false before changing any state when there is none. The order matters: the batch
// buffer and the material renderers must exist before setRenderStates3DMode looks them up.
bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
	const c8* version = reinterpret_cast<const c8*>(ZAZ_GL(GetString)(GL_VERSION));
	// Intended: crash: without a context the version text is null, and widening it crashed.
	if (!version)
	{
		os::Printer::log("Could not read the OpenGL|ES version: no usable context.", ELL_ERROR);
		return false;
	}
	Name = L"";
	// Going through u8 keeps bytes above 127 from turning into negative character values.
	for (const c8* c = version; *c; ++c)
		Name.append(static_cast<wchar_t>(static_cast<u8>(*c)));
	printVersion();
	const c8* renderer = reinterpret_cast<const c8*>(ZAZ_GL(GetString)(GL_RENDERER));
	const c8* vendor = reinterpret_cast<const c8*>(ZAZ_GL(GetString)(GL_VENDOR));
	// Missing renderer or vendor text is not an error: it is left unlogged and VendorName keeps
	// its value.
	if (renderer && vendor)
	{
		os::Printer::log(renderer, vendor, ELL_INFORMATION);
		VendorName = vendor;
	}
	for (u32 stage = 0; stage < 4; ++stage)
		rememberTexture(stage, nullptr);
	Extensions.initExtensions(stencilBuffer);
	// Intended: wrong result: with no limit set, images larger than OpenGL takes were uploaded whole and not drawn at all.
	if (Extensions.MaxTextureSize)
		setMaxTextureSize(core::dimension2d<s32>(Extensions.MaxTextureSize, Extensions.MaxTextureSize));

	ClearColor = SColor(0, 0, 0, 0);
	ClearDepth = 1.f;
	ZAZ_GL(Viewport)(0, 0, screenSize.Width, screenSize.Height);
	setAmbientLight(SColorf(0.f, 0.f, 0.f, 0.f));
	ZAZ_GL(Hint)(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	ZAZ_GL(DepthFunc)(GL_LEQUAL);
	// The world is right-handed and the camera shows it unmirrored, so content wound counter-clockwise as
	// seen from outside stays counter-clockwise on the screen: that is the front face. Stencil shadow
	// volumes are wound the same way and rely on this state too.
	// Intended: wrong result: clockwise front faces culled the geometry creator's meshes and every billboard as back faces.
	ZAZ_GL(FrontFace)(GL_CCW);
	// Emptied first, so the loop leaves exactly one plane and one enabled mark per clip plane that
	// OpenGL offers. uploadModelView walks both arrays with the same index.
	UserClipPlanes.set_used(0);
	UserClipPlaneEnabled.set_used(0);
	for (u32 i = 0; i < Extensions.MaxUserClipPlanes; ++i)
	{
		UserClipPlanes.push_back(core::plane3df(core::vector3df(0.f, 1.f, 0.f), 0.f));
		UserClipPlaneEnabled.push_back(false);
	}

	// Must precede setRenderStates3DMode below: applyMaterialSwitch reads the current material
	// from this buffer without testing the pointer.
	BatchBuffer = new scene::CBatchBuffer(this);
	QuadArrays = S3DVertexComponentArrays();
	QuadArrays.PositionType = S3DVertexComponentArrays::ECT_FLOAT;
	// A quad vertex takes 24 bytes: position at 0 (12 bytes), texture coordinate at 12 (8 bytes)
	// and colour at 20 (4 bytes). The offsets and the three strides of 24 must change together.
	QuadArrays.Position = reinterpret_cast<core::vector3df*>(QuadVertices);
	QuadArrays.PositionStride = 24;
	QuadArrays.NormalType = S3DVertexComponentArrays::ECT_FLOAT;
	QuadArrays.NormalStride = 12;
	QuadArrays.TexCoord[0].Type = QuadArrays.TexCoord[1].Type = S3DVertexComponentArrays::ECT_FLOAT;
	QuadArrays.TexCoord[0].Coord = reinterpret_cast<core::vector2d<f32>*>(QuadVertices + 12);
	QuadArrays.TexCoord[0].Stride = 24;
	QuadArrays.TexCoord[1].Stride = 8;
	QuadArrays.Color0Type = QuadArrays.Color1Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
	QuadArrays.Color0 = reinterpret_cast<SColor*>(QuadVertices + 20);
	QuadArrays.Color0Stride = 24;
	QuadArrays.Color1Stride = 4;
	QuadArrays.PositionScale = QuadArrays.PositionOffset = core::vector3df(0.f, 0.f, 0.f);
	// The first value is the ceiling for vertices in one batched segment; the second is recomputed
	// by setMaterial from the ceiling and the buffer's capacity.
	MaxBatchSegmentSize = MaxBatchedVertexCount = 16;
	DynamicBatchVertexBytes = 0x8000;
	DynamicBatchIndexBytes = 0x1000;

	createMaterialRenderers();

	ZAZ_GL(Disable)(GL_BLEND);
	ZAZ_GL(BlendFunc)(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
	setRenderStates3DMode();
	ZAZ_GL(AlphaFunc)(GL_GREATER, 0.5f);
	setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);

	TextureFlipMatrix = core::matrix4(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		TextureFlipMatrix[i] = 0.f;
	// Maps v to 1 - v: element 5 negates it and element 9, the 2D translation, adds 1. A v of 0.25
	// becomes 0.75.
	TextureFlipMatrix[0] = 1.f;
	TextureFlipMatrix[5] = -1.f;
	TextureFlipMatrix[9] = 1.f;
	TextureFlipMatrix[10] = 1.f;
	TextureFlipMatrix[15] = 1.f;
	// With the flag set, code that tests it would treat the flip as an identity and leave it out.
	TextureFlipMatrix.setDefinitelyIdentityMatrix(false);
	TexGenMask = 0;

	ZAZ_GL(EnableClientState)(GL_VERTEX_ARRAY);
	LastAttributeMask = BatchBuffer->getVertexAttributeMask();
	ZAZ_GL(MatrixMode)(GL_MODELVIEW);
	clearBuffers(EFB_COLOR);
	return true;
}

// ---- queries and refusals

bool CCommonGLDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
	// A feature switched off with disableFeature stays off whatever OpenGL offers.
	return feature >= 0 && feature < EVDF_COUNT && FeatureEnabled[feature] && Extensions.queryFeature(feature);
}

// The driver draws through OpenGL's fixed-function pipeline. This and the shader functions that
// follow log a message and hand back null, 0 or false where they return a value; they change no
// state.
IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
	os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
	return nullptr;
}

s32 CCommonGLDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8*, const c8*, s32, const c8*, const c8*, s32,
                                                IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

void CCommonGLDriver::setVertexShaderConstant(const f32*, s32, s32)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

// The base class stores the option; the extra work is for batching being switched off. The mask
// may hold other options as well, since just the batching bit is tested.
void CCommonGLDriver::setOption(u32 mask, bool enable)
{
	CNullDriver::setOption(mask, enable);
	if (!(mask & EVDO_BATCHING) || enable)
		return;
	// Geometry gathered so far is drawn now, as nothing later would be obliged to send it once
	// batching is off.
	flush();
	// A compile records through the dynamic batch: it cannot be switched off until the compile ends.
	if (isCompiling())
		CNullDriver::setOption(EVDO_BATCHING, true);
}

// Records the sizes without reallocating an existing batch.
void CCommonGLDriver::setDynamicBatchCapatity(u32 vertexBytes, u32 indexBytes)
{
	DynamicBatchVertexBytes = vertexBytes;
	DynamicBatchIndexBytes = indexBytes;
}

// ---- transforms

void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
	switch (state)
	{
	case ETS_VIEW:
		// Batched vertices are already in world space and are drawn with the view and projection
		// in force at that time, so what was gathered under the old matrix goes out before it is
		// replaced. A world change needs no flush for the same reason.
		flush();
		Matrices[ETS_VIEW] = mat;
		ChangedMatrices |= MarkView;
		break;
	case ETS_WORLD:
		// In 2D mode the matrix is stored without a mark, so it causes no upload by itself. Code
		// entering or leaving 2D mode must therefore set the world matrix while RenderMode is not
		// ERM_2D.
		Matrices[ETS_WORLD] = mat;
		if (RenderMode != ERM_2D)
			ChangedMatrices |= MarkWorld;
		break;
	case ETS_PROJECTION:
		flush();
		Matrices[ETS_PROJECTION] = mat;
		ChangedMatrices |= MarkProjection;
		// A fresh projection has not had the screen orientation multiplied into it yet;
		// uploadProjection does that at most once.
		ProjectionNeedsRotation = true;
		break;
	case ETS_TEXTURE_0:
	case ETS_TEXTURE_1:
	case ETS_TEXTURE_2:
	case ETS_TEXTURE_3:
	{
		const u32 unit = state - ETS_TEXTURE_0;
		core::matrix4& stored = Matrices[state];
		stored = mat;
		const bool identity = isNearlyIdentity(mat);
		// Looks at the batch buffer's current material, so the material has to be stored before
		// its texture transforms are set. The buffer is tested because a transform may be set
		// before genericDriverInit creates it.
		const bool flip = textureNeedsFlip(BatchBuffer ? BatchBuffer->Material.getTexture(unit) : nullptr);
		// An identity on a render target texture is deliberately flagged as not identity.
		// Otherwise uploadTextureMatrices would take its LoadIdentity shortcut and the picture
		// would appear upside down.
		stored.setDefinitelyIdentityMatrix(identity && !flip);
		ChangedMatrices |= 1u << state;
		break;
	}
	default:
		break;
	}
}

// Sends marked matrices to OpenGL, or the whole set when forced. What counts as the right
// model-view and texture matrices depends on DrawingBatch, because batched vertices already carry
// their world and texture transforms.
void CCommonGLDriver::applyMatricesChanges(bool force)
{
	if (DrawingBatch != DrawingBatchLastSeen)
	{
		// Entering a batch, the model-view must become the view alone. Leaving it, the world has
		// to be multiplied in again, unless it is the identity and the loaded view is already
		// right.
		if (DrawingBatch)
			ChangedMatrices |= MarkView;
		else if (!Matrices[ETS_WORLD].getDefinitelyIdentityMatrix())
			ChangedMatrices |= MarkView | MarkWorld;
		DrawingBatchLastSeen = DrawingBatch;
	}
	if (!force && !(ChangedMatrices & 0x7F))
		return;
	// A world change does not reach OpenGL while a batch is drawn; its mark stays set for the next
	// direct draw.
	if (force || (ChangedMatrices & MarkView) || ((ChangedMatrices & MarkWorld) && !DrawingBatch))
		uploadModelView();
	if (force || (ChangedMatrices & MarkProjection))
		uploadProjection();
	uploadTextureMatrices(force);
}

void CCommonGLDriver::uploadModelView()
{
	const core::matrix4& view = Matrices[ETS_VIEW];
	const core::matrix4& world = Matrices[ETS_WORLD];
	ZAZ_GL(MatrixMode)(GL_MODELVIEW);
	// The product applies the world first and the view second. When either is the identity, or a
	// batch is drawn, one matrix is loaded as it is and the multiplication is saved.
	if (DrawingBatch || world.getDefinitelyIdentityMatrix())
		ZAZ_GL(LoadMatrixf)(view.pointer());
	else if (view.getDefinitelyIdentityMatrix())
		ZAZ_GL(LoadMatrixf)(world.pointer());
	else
		ZAZ_GL(LoadMatrixf)((view * world).pointer());
	// The world mark can go even if a batch left the world out: applyMatricesChanges marks it
	// again on leaving the batch when the world is not the identity.
	ChangedMatrices &= ~(MarkView | MarkWorld);
	// OpenGL transforms clip planes by the model-view in force when they are given.
	for (u32 i = 0; i < UserClipPlanes.size(); ++i)
		if (UserClipPlaneEnabled[i])
			uploadClipPlane(i);
}

void CCommonGLDriver::uploadProjection()
{
	core::matrix4& projection = Matrices[ETS_PROJECTION];
	if (RenderMode == ERM_2D && OrthoOrientation != EOO_0 && ProjectionNeedsRotation)
	{
		// Rotated once per projection handed to setTransform: a second upload sends it unchanged.
		const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
		const f32 w = static_cast<f32>(size.Width), h = static_cast<f32>(size.Height);
		core::matrix4 rotation;
		// Each case turns the picture about the origin and then shifts it back onto the target. On
		// a 480 by 320 target, with y pointing down, the 2D origin lands at (0, 320) for EOO_90,
		// (480, 320) for EOO_180 and (480, 0) for the remaining orientation.
		if (OrthoOrientation == EOO_90)
		{
			rotation.setRotationDegrees(core::vector3df(0.f, 0.f, -90.f));
			rotation.setTranslation(core::vector3df(0.f, h, 0.f));
		}
		else if (OrthoOrientation == EOO_180)
		{
			rotation.setRotationDegrees(core::vector3df(0.f, 0.f, 180.f));
			rotation.setTranslation(core::vector3df(w, h, 0.f));
		}
		else
		{
			rotation.setRotationDegrees(core::vector3df(0.f, 0.f, 90.f));
			rotation.setTranslation(core::vector3df(w, 0.f, 0.f));
		}
		// Replaces the translation set by beginScene2D, so a rotated picture has neither its
		// fraction-of-a-pixel shift nor its depth offset; x = 0, y = 0 maps exactly to the corner
		// (-1, 1).
		projection[12] = -1.f;
		projection[13] = 1.f;
		projection[14] = 0.f;
		// The result overwrites the stored projection, so Matrices[ETS_PROJECTION] no longer holds
		// what the caller passed. Multiplying on the right applies the rotation before the
		// projection.
		projection = projection * rotation;
	}
	ProjectionNeedsRotation = false;
	ZAZ_GL(MatrixMode)(GL_PROJECTION);
	ZAZ_GL(LoadMatrixf)(projection.pointer());
	// The upload functions leave the matrix mode at model-view, which is also how
	// genericDriverInit leaves it.
	ZAZ_GL(MatrixMode)(GL_MODELVIEW);
	ChangedMatrices &= ~MarkProjection;
}

// Keeps one of two arrangements in OpenGL: identity on the texture units while a batch is drawn,
// or the stored matrices for direct draws. TextureMatricesIdentity records which one is loaded.
void CCommonGLDriver::uploadTextureMatrices(bool force)
{
	if (DrawingBatch)
	{
		// Batched texture coordinates are already transformed.
		if ((ChangedMatrices & TextureMatricesIdentity) && !force)
		{
			// The marks are dropped without losing the matrices: they remain in Matrices, and the
			// direct path below marks the whole set again when it finds the identity loaded.
			ChangedMatrices &= ~MarkTextures;
			return;
		}
		ZAZ_GL(MatrixMode)(GL_TEXTURE);
		for (u32 unit = 0; unit < Extensions.MaxTextureUnits; ++unit)
		{
			setActiveTexture(GL_TEXTURE0 + unit);
			ZAZ_GL(LoadIdentity)();
		}
		ChangedMatrices = (ChangedMatrices & ~MarkTextures) | TextureMatricesIdentity;
		ZAZ_GL(MatrixMode)(GL_MODELVIEW);
		return;
	}
	// After a batch OpenGL holds identities instead of the stored matrices, so every unit counts
	// as changed, whether or not setTransform was called.
	if (force || (ChangedMatrices & TextureMatricesIdentity))
		ChangedMatrices = (ChangedMatrices | MarkTextures) & ~TextureMatricesIdentity;
	if (!(ChangedMatrices & MarkTextures))
		return;
	ZAZ_GL(MatrixMode)(GL_TEXTURE);
	for (u32 unit = 0; unit < Extensions.MaxTextureUnits; ++unit)
	{
		const u16 mark = static_cast<u16>(1u << (ETS_TEXTURE_0 + unit));
		if (!(ChangedMatrices & mark))
			continue;
		setActiveTexture(GL_TEXTURE0 + unit);
		const core::matrix4& m = Matrices[ETS_TEXTURE_0 + unit];
		if (m.getDefinitelyIdentityMatrix())
			ZAZ_GL(LoadIdentity)();
		else
		{
			GLfloat glMatrix[16];
			// The flip stands on the right, so it acts on the incoming coordinate before the
			// material's own matrix does.
			if (textureNeedsFlip(BatchBuffer->Material.getTexture(unit)))
				createGLTextureMatrix(glMatrix, m * TextureFlipMatrix);
			else
				createGLTextureMatrix(glMatrix, m);
			ZAZ_GL(LoadMatrixf)(glMatrix);
		}
		ChangedMatrices &= ~mark;
	}
	// Also clears marks of units the hardware lacks. With two units the loop leaves 0x20 and 0x40
	// standing, and they would cause a pointless pass at each later draw.
	ChangedMatrices &= ~MarkTextures;
	ZAZ_GL(MatrixMode)(GL_MODELVIEW);
}

// Takes the OpenGL name, GL_TEXTURE0 plus the index, not the bare index. The shadow copy saves
// calls that change nothing, so the unit must not be switched behind its back.
void CCommonGLDriver::setActiveTexture(u32 unit)
{
	if (CCommonGLExtensionHandler::MultiTextureExtension && Extensions.ShadowState.ActiveTexture != unit)
	{
		ZAZ_GL(ActiveTexture)(unit);
		Extensions.ShadowState.ActiveTexture = unit;
	}
}

// The counterpart for client state: it selects the unit whose texture coordinate array is meant,
// independently of setActiveTexture.
void CCommonGLDriver::setClientActiveTexture(u32 unit)
{
	if (CCommonGLExtensionHandler::MultiTextureExtension && Extensions.ShadowState.ClientActiveTexture != unit)
	{
		ZAZ_GL(ClientActiveTexture)(unit);
		Extensions.ShadowState.ClientActiveTexture = unit;
	}
}

// ---- texture environment through the shadow of the active unit

void CCommonGLDriver::setTexEnvMode(u32 mode) { setTexEnv(GL_TEXTURE_ENV_MODE, mode); }

// Works on the active unit, so setActiveTexture has to come first. A value equal to the shadow is
// not sent, and a parameter outside the list is ignored.
void CCommonGLDriver::setTexEnv(GLenum parameter, u32 value)
{
	SShadowState::STexEnv& env = ShadowState.TexEnv[Extensions.ShadowState.ActiveTexture - GL_TEXTURE0];
	u32* field = nullptr;
	switch (parameter)
	{
	case GL_TEXTURE_ENV_MODE: field = &env.Mode; break;
	case GL_COMBINE_RGB: field = &env.CombineRGB; break;
	case GL_COMBINE_ALPHA: field = &env.CombineAlpha; break;
	case GL_SRC0_RGB: field = &env.Src0RGB; break;
	case GL_SRC0_ALPHA: field = &env.Src0Alpha; break;
	case GL_OPERAND0_RGB: field = &env.Operand0RGB; break;
	case GL_OPERAND0_ALPHA: field = &env.Operand0Alpha; break;
	case GL_SRC1_RGB: field = &env.Src1RGB; break;
	case GL_SRC1_ALPHA: field = &env.Src1Alpha; break;
	case GL_OPERAND1_RGB: field = &env.Operand1RGB; break;
	case GL_OPERAND1_ALPHA: field = &env.Operand1Alpha; break;
	case GL_SRC2_RGB: field = &env.Src2RGB; break;
	case GL_SRC2_ALPHA: field = &env.Src2Alpha; break;
	case GL_OPERAND2_RGB: field = &env.Operand2RGB; break;
	case GL_OPERAND2_ALPHA: field = &env.Operand2Alpha; break;
	default: return;
	}
	if (*field == value)
		return;
	ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, parameter, static_cast<GLint>(value));
	*field = value;
}

// Kept apart from setTexEnv because the scale is a float, while the other shadowed values are
// integers.
void CCommonGLDriver::setRGBScale(f32 scale)
{
	SShadowState::STexEnv& env = ShadowState.TexEnv[Extensions.ShadowState.ActiveTexture - GL_TEXTURE0];
	if (env.RGBScale == scale)
		return;
	ZAZ_GL(TexEnvf)(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
	env.RGBScale = scale;
}

// Just records the choice; no OpenGL call is made here. The mode is stored even when generation is
// switched off, and stages from 4 up are ignored.
void CCommonGLDriver::setTexGen(u32 stage, bool on, u32 mode)
{
	if (stage >= 4)
		return;
	if (on)
		TexGenMask |= 1u << stage;
	else
		TexGenMask &= ~(1u << stage);
	TexGenModes[stage] = mode;
}

// ---- material switch

void CCommonGLDriver::setRenderStates3DMode()
{
	// Coming from another mode, the last material says nothing reliable about OpenGL's state: the
	// reset makes the renderer set everything, and the three marks force the matrices to be sent
	// again.
	if (RenderMode != ERM_3D)
	{
		ZAZ_GL(Disable)(GL_BLEND);
		ZAZ_GL(BlendFunc)(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
		ResetRenderStates = true;
		ChangedMatrices |= MarkView | MarkWorld | MarkProjection;
	}
	applyMaterialSwitch();
	RenderMode = ERM_3D;
}

// No reset is needed here, as beginScene2D has already sent the basic states.
void CCommonGLDriver::setRenderStates2DMode() { applyMaterialSwitch(); }

// Makes OpenGL match the batch buffer's material, which is the one the gathered vertices belong
// to. A material type without a registered renderer gets a null renderer, and its callbacks are
// skipped.
void CCommonGLDriver::applyMaterialSwitch()
{
	const SMaterial& material = BatchBuffer->Material;
	const u32 count = MaterialRenderers.size();
	IMaterialRenderer* renderer = material.MaterialType < count ? MaterialRenderers[material.MaterialType].Renderer
	                                                            : nullptr;
	IMaterialRenderer* lastRenderer = static_cast<u32>(LastMaterial.MaterialType) < count
	                                      ? MaterialRenderers[LastMaterial.MaterialType].Renderer
	                                      : nullptr;
	if (ResetRenderStates || material != LastMaterial)
	{
		// The old renderer undoes its states before the new one sets its own; the reverse order
		// would let the old one destroy them. Between materials of the same type there is nothing
		// to undo.
		if (material.MaterialType != LastMaterial.MaterialType && lastRenderer)
			lastRenderer->onUnsetMaterial();
		if (renderer)
			renderer->onSetMaterial(material, LastMaterial, ResetRenderStates, this);
		// Updated after onSetMaterial, which needs the previous material to find the differences.
		LastMaterial = material;
		ResetRenderStates = false;
	}
	// Called on every switch, even when the material is unchanged.
	if (renderer)
		renderer->onRender(this, EVT_STANDARD);
}

void CCommonGLDriver::enableState(GLenum cap, bool on)
{
	if (on)
		ZAZ_GL(Enable)(cap);
	else
		ZAZ_GL(Disable)(cap);
}

void CCommonGLDriver::sendMaterialColor(GLenum parameter, SColor color)
{
	GLfloat values[4];
	toFloats(color, values);
	ZAZ_GL(Materialfv)(GL_FRONT_AND_BACK, parameter, values);
}

// Compares with the shadow of what OpenGL holds, not with the previous material. Colours skipped
// while lighting is off are therefore still found to differ when a lit material comes.
void CCommonGLDriver::setLightingColors(const SMaterial& material, bool reset)
{
	if (!reset && !material.getFlag(EMF_LIGHTING))
		return;
	SShadowState::SMaterial& shadow = ShadowState.Material;
	if (!sameColor(material.AmbientColor, shadow.Ambient))
	{
		sendMaterialColor(GL_AMBIENT, material.AmbientColor);
		shadow.Ambient = material.AmbientColor;
	}
	if (material.isDiffuseBatchable())
	{
		if (!ShadowState.ColorMaterial)
		{
			ZAZ_GL(Enable)(GL_COLOR_MATERIAL);
			ShadowState.ColorMaterial = true;
		}
		// Recorded but not sent: with colour material on, OpenGL takes the diffuse colour from the
		// vertices. The recorded value is compared or sent when a later material turns that off.
		shadow.Diffuse = material.DiffuseColor;
	}
	else
	{
		if (!sameColor(material.DiffuseColor, shadow.Diffuse))
		{
			sendMaterialColor(GL_DIFFUSE, material.DiffuseColor);
			shadow.Diffuse = material.DiffuseColor;
		}
		if (ShadowState.ColorMaterial)
		{
			// Colour material has overwritten ambient and diffuse in OpenGL: send the recorded ones again.
			ZAZ_GL(Disable)(GL_COLOR_MATERIAL);
			ShadowState.ColorMaterial = false;
			sendMaterialColor(GL_AMBIENT, shadow.Ambient);
			sendMaterialColor(GL_DIFFUSE, shadow.Diffuse);
		}
	}
	if (material.Shininess != shadow.Shininess)
	{
		ZAZ_GL(Materialf)(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
		shadow.Shininess = material.Shininess;
	}
	// At shininess 0 the specular colour is neither sent nor recorded, so the difference is still
	// noticed once a material with a shininess arrives.
	if (material.Shininess != 0.f && !sameColor(material.SpecularColor, shadow.Specular))
	{
		sendMaterialColor(GL_SPECULAR, material.SpecularColor);
		shadow.Specular = material.SpecularColor;
	}
	if (!sameColor(material.EmissiveColor, shadow.Emissive))
	{
		sendMaterialColor(GL_EMISSION, material.EmissiveColor);
		shadow.Emissive = material.EmissiveColor;
	}
}

void CCommonGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& last, bool reset)
{
	setLightingColors(material, reset);
	// On a reset each flag counts as changed, since the last material may not describe OpenGL's
	// state.
	auto changed = [&](E_MATERIAL_FLAG flag) { return reset || material.getFlag(flag) != last.getFlag(flag); };
	if (changed(EMF_GOURAUD_SHADING))
		ZAZ_GL(ShadeModel)(material.getFlag(EMF_GOURAUD_SHADING) ? GL_SMOOTH : GL_FLAT);
	if (changed(EMF_LIGHTING))
		enableState(GL_LIGHTING, material.getFlag(EMF_LIGHTING));
	if (changed(EMF_ZBUFFER))
		enableState(GL_DEPTH_TEST, material.getFlag(EMF_ZBUFFER));
	if (reset || (material.Funcs & 7) != (last.Funcs & 7))
		ZAZ_GL(DepthFunc)(DepthFunctions[material.Funcs & 7]);

	// Transparent materials do not write depth unless the option allows it, so that surfaces
	// behind them drawn later are not rejected by the depth test.
	bool depthWrite = material.getFlag(EMF_ZWRITE_ENABLE);
	if (depthWrite && !getOption(EVDO_ALLOW_ZWRITE_ON_TRANSPARENT))
	{
		IMaterialRenderer* renderer = getMaterialRenderer(material.MaterialType);
		if (renderer && renderer->isTransparent())
			depthWrite = false;
	}
	// Compared with the shadow rather than the last material, because the effective value also
	// depends on the option and on the renderer, which can differ between equal flags.
	if (depthWrite != ShadowState.DepthMask)
	{
		ZAZ_GL(DepthMask)(depthWrite ? GL_TRUE : GL_FALSE);
		ShadowState.DepthMask = depthWrite;
	}

	if (changed(EMF_FRONT_FACE_CULLING) || changed(EMF_BACK_FACE_CULLING))
	{
		const bool front = material.getFlag(EMF_FRONT_FACE_CULLING);
		const bool back = material.getFlag(EMF_BACK_FACE_CULLING);
		if (front || back)
		{
			// With both flags set, no triangle is drawn at all, though points and lines still are.
			ZAZ_GL(CullFace)(front && back ? GL_FRONT_AND_BACK : (front ? GL_FRONT : GL_BACK));
			ZAZ_GL(Enable)(GL_CULL_FACE);
		}
		else
			ZAZ_GL(Disable)(GL_CULL_FACE);
	}
	if (changed(EMF_FOG_ENABLE))
		enableState(GL_FOG, material.getFlag(EMF_FOG_ENABLE));
	if (changed(EMF_NORMALIZE_NORMALS))
		enableState(GL_NORMALIZE, material.getFlag(EMF_NORMALIZE_NORMALS));
	if (reset || material.Thickness != last.Thickness)
	{
		// Intended: wrong result: OpenGL refuses a size of 0 or less and kept the previous material's size in force.
		const f32 thickness = material.Thickness > 0.f ? material.Thickness : 1.f;
		ZAZ_GL(PointSize)(thickness);
		ZAZ_GL(LineWidth)(thickness);
	}
	// Leaves unit 0 active, so texture calls that follow start from a known unit.
	setActiveTexture(GL_TEXTURE0);
}

// Works out which vertex arrays a material needs. A mask of 0x35 for an unlit material that has a
// texture on layer 0 alone becomes 0x15: the second coordinate set is dropped.
u32 CCommonGLDriver::getMaterialAttributeMask(const SMaterial& material) const
{
	u32 mask = 0;
	if (material.MaterialType < MaterialRenderers.size())
		mask = MaterialRenderers[material.MaterialType].Renderer->getVertexAttributeMask();
	if (material.getFlag(EMF_LIGHTING))
	{
		// Lighting needs normals. The colour array is dropped when the diffuse colour is not
		// batchable, because setLightingColors then sends one colour for the whole material.
		mask |= ArrayMaskNormal;
		if (!material.isDiffuseBatchable())
			mask &= ~ArrayMaskColor;
	}
	for (u32 i = 0; i < 4; ++i)
		if (!material.getTexture(i))
			mask &= ~(0x10u << i);
	return mask;
}

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
	// Must run before the material is replaced: the flush draws the gathered vertices with the
	// material still stored in the buffer.
	if (getOption(EVDO_BATCHING) && !material.isBatchCompatible(BatchBuffer->Material))
		flush();
	BatchBuffer->Material = material;
	const u32 mask = getMaterialAttributeMask(material);
	// The vertex layout is rebuilt only when the mask differs, and before the vertex size is read
	// below.
	if (mask != BatchBuffer->getVertexAttributeMask())
		BatchBuffer->commitMaterialChanges(mask);
	const u32 vertexSize = BatchBuffer->getVertexSize();
	// Vertices that fit, with a size of 0 giving 0 instead of a division by zero. With 240 bytes
	// and 24-byte vertices it is 10, below the ceiling of 16, so segments are limited to 10.
	const u32 capacity = vertexSize ? BatchBuffer->getVertexCapacityBytes() / vertexSize : 0;
	MaxBatchedVertexCount = capacity < MaxBatchSegmentSize ? capacity : MaxBatchSegmentSize;
	setTextureTransformsOf(material);
}

void CCommonGLDriver::setTextureTransformsOf(const SMaterial& material)
{
	// The loop runs up to the highest coordinate set in use: 0x15 gives 1 and handles unit 0, 0x35
	// gives 3 and handles units 0 and 1.
	const u32 sets = BatchBuffer->getVertexAttributeMask() >> 4;
	for (u32 unit = 0; unit < 4 && (sets >> unit); ++unit)
	{
		const SMaterialLayer& layer = material.TextureLayer[unit];
		const auto state = static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + unit);
		// A layer without a matrix is reset to the identity if an older matrix is stored. A render
		// target texture goes through setTransform even so, because that is where the identity
		// flag is withheld for the flip.
		if (layer.hasTextureMatrix())
			setTransform(state, layer.getTextureMatrix());
		else if (!Matrices[state].getDefinitelyIdentityMatrix() || textureNeedsFlip(layer.getTexture()))
			setTransform(state, core::matrix4());
	}
}

// ---- 2D mode

SMaterial CCommonGLDriver::make2DBaseMaterial() const
{
	SMaterial base;
	base.setFlag(EMF_LIGHTING, false);
	base.setFlag(EMF_ZBUFFER, false);
	base.setFlag(EMF_BACK_FACE_CULLING, false);
	base.setFlag(EMF_GOURAUD_SHADING, true);
	base.setFlag(EMF_ZWRITE_ENABLE, true);
	base.setFlag(EMF_PER_VERTEX_MATERIAL_COLOR, true);
	base.setAmbientColor(SColor(255, 255, 255, 255));
	base.setDiffuseColor(SColor(255, 255, 255, 255));
	base.setSpecularColor(SColor(255, 255, 255, 255));
	base.setEmissiveColor(SColor(0, 0, 0, 0));
	base.setMaterialType(EMT_SOLID);
	base.checkIfDiffuseIsBatchable();
	return base;
}

// Saves the three transforms and the batching option, then sets up a pixel projection. There is
// one set of saved values, so calls must pair with endScene2D and cannot be nested.
bool CCommonGLDriver::beginScene2D()
{
	flush();
	BatchingWasOn2D = getOption(EVDO_BATCHING);
	// Goes to the base class directly: this class's setOption adds only the work for switching
	// off, which is not wanted here.
	if (!BatchingWasOn2D)
		CNullDriver::setOption(EVDO_BATCHING, true);
	Saved2DProjection = Matrices[ETS_PROJECTION];
	Saved2DWorld = Matrices[ETS_WORLD];
	Saved2DView = Matrices[ETS_VIEW];
	const core::matrix4 identity;
	// Set before RenderMode becomes ERM_2D, since setTransform does not mark a world change in
	// that mode.
	setTransform(ETS_VIEW, identity);
	setTransform(ETS_WORLD, identity);
	setTransform(ETS_TEXTURE_0, identity);
	setTransform(ETS_TEXTURE_1, identity);
	RenderMode = ERM_2D;
	SMaterial base = make2DBaseMaterial();
	set2DMaterial(base);
	setBasicRenderStates(base, LastMaterial, true);

	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	const f32 w = static_cast<f32>(size.Width), h = static_cast<f32>(size.Height);
	core::matrix4 ortho(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		ortho[i] = 0.f;
	// Maps pixels to clip space with y pointing down: on a width of 480, x = 0 goes to -1 and x =
	// 480 to 1. The 0.75 terms below shift the picture by 0.375 pixels right and down, because one
	// pixel spans 2 / w.
	ortho[0] = 2.f / w;
	ortho[5] = -2.f / h;
	ortho[10] = 0.5f;
	ortho[12] = -1.f + 0.75f / w;
	ortho[13] = 1.f - 0.75f / h;
	ortho[14] = 0.5f;
	ortho[15] = 1.f;
	ortho.setDefinitelyIdentityMatrix(false);
	setTransform(ETS_PROJECTION, ortho);
	return true;
}

bool CCommonGLDriver::endScene2D()
{
	// The remaining 2D geometry is drawn while the 2D mode and matrices are still in force.
	flush();
	if (!BatchingWasOn2D)
		CNullDriver::setOption(EVDO_BATCHING, false);
	ResetRenderStates = true;
	// Before the transforms, so that restoring the world matrix marks it as changed.
	RenderMode = ERM_3D;
	setTransform(ETS_WORLD, Saved2DWorld);
	setTransform(ETS_VIEW, Saved2DView);
	setTransform(ETS_PROJECTION, Saved2DProjection);
	return true;
}

// ---- state resynchronisation

void CCommonGLDriver::resynchronizeState()
{
	// Pending geometry is drawn with the state it was gathered under, before that state is thrown
	// away.
	flush();
	// Arrays: only positions enabled, on client unit 0.
	Extensions.ShadowState.ClientActiveTexture = 0;
	for (u32 unit = 0; unit < Extensions.MaxTextureUnits; ++unit)
	{
		// The shadow was set to 0, which no GL_TEXTURE0 name equals, so the first call passes the
		// test and reaches OpenGL.
		setClientActiveTexture(GL_TEXTURE0 + unit);
		ZAZ_GL(DisableClientState)(GL_TEXTURE_COORD_ARRAY);
	}
	setClientActiveTexture(GL_TEXTURE0);
	ZAZ_GL(DisableClientState)(GL_NORMAL_ARRAY);
	ZAZ_GL(DisableClientState)(GL_COLOR_ARRAY);
	ZAZ_GL(EnableClientState)(GL_VERTEX_ARRAY);
	LastAttributeMask = 1;
	// Texture environments, bindings and units back to OpenGL's defaults.
	Extensions.ShadowState.ActiveTexture = 0;
	// Counts down so that unit 0 is the active one at the end.
	for (u32 unit = Extensions.MaxTextureUnits; unit-- > 0;)
	{
		setActiveTexture(GL_TEXTURE0 + unit);
		// The shadow goes back to its defaults together with the calls below; the two must agree,
		// or setTexEnv would skip a value that OpenGL does not hold.
		ShadowState.TexEnv[unit] = SShadowState::STexEnv();
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PREVIOUS);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_SRC2_ALPHA, GL_CONSTANT);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
		ZAZ_GL(TexEnvi)(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
		ZAZ_GL(TexEnvf)(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.f);
		ZAZ_GL(Disable)(GL_TEXTURE_2D);
		ZAZ_GL(BindTexture)(GL_TEXTURE_2D, 0);
		rememberTexture(unit, nullptr);
	}
	// Buffers, colour material, depth mask, blending and alpha test as the driver sets them up.
	ZAZ_GL(BindBuffer)(GL_ARRAY_BUFFER, 0);
	ZAZ_GL(BindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
	ShadowState.ArrayBuffer = ShadowState.ElementBuffer = 0;
	// Switched off before the colours are sent, as colour material would keep ambient and diffuse
	// tied to the vertex colour.
	ZAZ_GL(Disable)(GL_COLOR_MATERIAL);
	ShadowState.ColorMaterial = false;
	ShadowState.Material = SShadowState::SMaterial();
	const SShadowState::SMaterial& shadow = ShadowState.Material;
	sendMaterialColor(GL_AMBIENT, shadow.Ambient);
	sendMaterialColor(GL_DIFFUSE, shadow.Diffuse);
	sendMaterialColor(GL_SPECULAR, shadow.Specular);
	sendMaterialColor(GL_EMISSION, shadow.Emissive);
	ZAZ_GL(Materialf)(GL_FRONT_AND_BACK, GL_SHININESS, shadow.Shininess);
	ZAZ_GL(DepthMask)(GL_TRUE);
	ShadowState.DepthMask = true;
	ZAZ_GL(Disable)(GL_BLEND);
	ZAZ_GL(Disable)(GL_ALPHA_TEST);
	ZAZ_GL(BlendFunc)(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
	ZAZ_GL(AlphaFunc)(GL_GREATER, 0.5f);
	TexGenMask = 0;
	// The next draw sets every material state and every transform again.
	LastMaterial = SMaterial();
	ResetRenderStates = true;
	// Dropping the identity bit as well means a following batch loads its identities anew instead
	// of assuming they are there.
	ChangedMatrices = (ChangedMatrices | MarkView | MarkWorld | MarkProjection | MarkTextures) &
	                  ~TextureMatricesIdentity;
}
} // namespace video
} // namespace zaz
