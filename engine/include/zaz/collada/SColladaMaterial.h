// Binary scene records of materials, effects, samplers, surfaces and images.
#ifndef ZAZ_S_COLLADA_MATERIAL_H
#define ZAZ_S_COLLADA_MATERIAL_H

#include "collada/SColladaAnimation.h"

#include <cstddef>

namespace zaz
{
namespace collada
{
struct SEffect;
struct SImage;
struct SSampler2D;

//! A reference to an effect with parameter settings (20 bytes); `effectId` becomes `pEffect`.
struct SInstanceEffect
{
	struct SSetParam
	{
		res::String ref;
		res::Ptr<void> value;
	};
	res::String filename;
	res::String url;
	res::vector<SSetParam> setParams;
	union
	{
		s32 effectId;
		res::Ptr<SEffect> pEffect;
	};
};
typedef SInstanceEffect::SSetParam SSetParam;

//! A material (64 bytes). The surfaces are image indices in the file (-1 none) and image addresses
//! once post-processed.
struct SMaterial
{
	res::String id;
	res::String name;
	SInstanceEffect instanceEffect;
	s32 isAdditive;
	SColor diffuseColor;
	union
	{
		s32 iDiffuseSurface;
		res::Ptr<SImage> pDiffuseSurface;
	};
	union
	{
		s32 iEnvmapSurface;
		res::Ptr<SImage> pEnvmapSurface;
	};
	f32 envmapIntensity;
	s32 renderSet;
	s32 renderPriority;
	s32 backfaceCulling;
	s32 frontfaceCulling;
};

//! One texture of an effect's colour-or-texture list (28 bytes); `texture` indexes the effect's samplers.
struct STexture
{
	union
	{
		s32 texture;
		res::Ptr<SSampler2D> sampler;
	};
	res::String texcoord;
	f32 offsetU;
	f32 offsetV;
	f32 rotateUV;
	f32 repeatU;
	f32 repeatV;
};

//! A colour (`eType` 0) or a list of textures (`eType` 1).
struct SCommonColorOrTexture
{
	enum E_Type
	{
		ECT_COLOR = 0,
		ECT_TEXTURE = 1
	};
	u8 eType;
	u8 reserved[3];
	union
	{
		res::Ptr<SColor> pColor;
		res::Ptr<res::vector<STexture>> pTexture;
	};
	bool isTexture() const { return eType == ECT_TEXTURE; }
};

//! `surface` indexes the effect's surfaces.
struct SSampler2D
{
	union
	{
		s32 surface;
		res::Ptr<struct SSurface> pSurface;
	};
};

//! `image` indexes the file's images.
struct SSurface
{
	union
	{
		s32 image;
		res::Ptr<SImage> pImage;
	};
};

//! An effect (92 bytes).
struct SEffect
{
	res::String id;
	res::String name;
	SCommonColorOrTexture ambient;
	SCommonColorOrTexture diffuse;
	SCommonColorOrTexture specular;
	SCommonColorOrTexture emission;
	f32 shininess;
	SCommonColorOrTexture reflective;
	f32 reflectivity;
	SCommonColorOrTexture transparent;
	f32 transparency;
	f32 specLevel;
	s32 doubleSided;
	res::vector<SSampler2D> samplers;
	res::vector<SSurface> surfaces;
};

//! An animated image list (40 bytes): source 0 counts the frames, source 1 is the frames' texture
//! words (the runtime keeps the textures beside the image), source 2 the frames' file names; sampler 0
//! drives the frames.
struct SImageIFL
{
	s32 iTotalTime;
	SAnimation animation;
};

//! An image (20 bytes): `type` 0 a single texture named by `path`, any other value an image list.
//! The driver textures are held by the file that loaded the image (CResFile::getTexture), not here.
struct SImage
{
	enum E_Type
	{
		EIT_TEXTURE = 0,
		EIT_IMAGE_LIST = 1
	};
	res::String id;
	res::String name;
	res::String path;
	s32 type;
	union
	{
		//! Stays as stored: 64-bit texture pointers do not fit the word.
		res::Ptr<void> pTexture;
		res::Ptr<SImageIFL> pIFL;
	};
	bool isImageList() const { return type != EIT_TEXTURE; }
};

static_assert(sizeof(SInstanceEffect) == 20, "stored effect instance");
static_assert(sizeof(SSetParam) == 8, "stored parameter");
static_assert(sizeof(SMaterial) == 64, "stored material");
static_assert(sizeof(STexture) == 28, "stored texture");
static_assert(sizeof(SCommonColorOrTexture) == 8, "stored colour or texture");
static_assert(sizeof(SEffect) == 92, "stored effect");
static_assert(offsetof(SEffect, reflective) == 44 && offsetof(SEffect, samplers) == 76, "effect fields");
static_assert(offsetof(SMaterial, diffuseColor) == 32 && offsetof(SMaterial, frontfaceCulling) == 60, "material fields");
static_assert(sizeof(SImageIFL) == 40, "stored image list");
static_assert(sizeof(SImage) == 20, "stored image");
} // namespace collada
} // namespace zaz

#endif
