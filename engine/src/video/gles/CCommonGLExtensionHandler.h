// zaz::video::CCommonGLExtensionHandler: what the OpenGL ES implementation offers, and the texture-unit caches.
#ifndef ZAZ_C_COMMON_GL_EXTENSION_HANDLER_H
#define ZAZ_C_COMMON_GL_EXTENSION_HANDLER_H

#include "EDriverFeatures.h"
#include "zazTypes.h"

#include <GLES/gl.h>

namespace zaz
{
namespace video
{
//! Number of names in OpenGLFeatureStrings.
const u32 OPENGL_FEATURE_COUNT = 357;
//! Extension names by bit number; entries 335 and 337 end with a space and so never match.
extern const c8* const OpenGLFeatureStrings[OPENGL_FEATURE_COUNT];

//! Bits of the extension set that the driver consults by name.
enum E_OPENGL_FEATURE_BIT
{
	EOFB_ARB_multisample = 29,
	EOFB_ARB_point_sprite = 34,
	EOFB_ARB_texture_non_power_of_two = 50,
	EOFB_EXT_framebuffer_object = 100,
	EOFB_EXT_texture_filter_anisotropic = 143,
	EOFB_OES_framebuffer_object = 312,
	EOFB_OES_matrix_palette = 314,
	EOFB_OES_point_sprite = 316,
	EOFB_OES_texture_npot = 339,
	EOFB_EXT_texture_format_BGRA8888 = 352,
	EOFB_IMG_texture_compression_pvrtc = 354
};

class CCommonGLExtensionHandler
{
public:
	//! The driver may switch texture units.
	static constexpr bool MultiTextureExtension = true;
	static constexpr bool TextureCompressionExtension = false;

	//! The units last given to glActiveTexture and glClientActiveTexture.
	struct SExtensionShadowState
	{
		u32 ActiveTexture = GL_TEXTURE0;
		u32 ClientActiveTexture = GL_TEXTURE0;
	};

	//! Reads the version, the extensions and the limits of the current context; once, after it exists.
	void initExtensions(bool stencilBuffer);
	//! Sets the extension bits from a space-separated list, replacing those set before (null: none). Tests
	//! hand in the handheld's list or Mesa's through this.
	void parseExtensions(const c8* extensions);
	//! 100 x major + ceiling(10 x fraction) of a GL_VERSION text; 0 without a number.
	static u32 parseVersion(const c8* versionText);

	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const;
	bool hasExtension(u32 bit) const { return bit < OPENGL_FEATURE_COUNT && (Extensions[bit / 32] >> (bit % 32)) & 1; }
	//! Logs every table entry with " true" or " false".
	void dump() const;

	bool StencilBuffer = false;
	bool MultiSamplingExtension = false;
	bool AnisotropicFilterExtension = false;
	u32 MaxTextureUnits = 1;
	u32 MaxLights = 1;
	u32 MaxIndices = 65535;
	f32 MaxAnisotropy = 1.f;
	u32 MaxUserClipPlanes = 0;
	u32 MaxPaletteMatrices = 0;
	u32 MaxVertexUnits = 0;
	//! Largest texture side the implementation takes (GL_MAX_TEXTURE_SIZE); 0 until read.
	u32 MaxTextureSize = 0;
	u32 Version = 0;
	SExtensionShadowState ShadowState;

private:
	void setExtension(u32 bit) { Extensions[bit / 32] |= 1u << (bit % 32); }
	void readLimits();

	u32 Extensions[(OPENGL_FEATURE_COUNT + 31) / 32] = {};
};
} // namespace video
} // namespace zaz

#endif
