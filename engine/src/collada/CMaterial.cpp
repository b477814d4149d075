// The runtime material: one stored material and its effect turned into an engine material, once.
#include "collada/CMaterial.h"

#include "../io/towardZero.h"
#include "collada/CImage.h"
#include "collada/CResFile.h"
#include "collada/IRootSceneNode.h"

#include <cmath>
#include <initializer_list>

namespace zaz
{
namespace collada
{
namespace
{
// Turns a stored material and its effect into one engine material during construction. The steps
// run in a fixed order in which later ones override earlier ones: effect diffuse, the material's
// own surfaces, transparency, additive blending, then the effect's other colours and culling.
// Image lists are shared through the scene root and held by reference count, and
// updateAnimatedTexture later swaps their current frame into layer 0.
const u32 TextureLayers = 4;

video::SColor colourOf(const SColor& c) { return video::SColor(c.a, c.r, c.g, c.b); }

//! The alpha scaled by the effect's transparency, truncated and kept to its low byte. A transparency that
//! is no finite number (a damaged file's) leaves the alpha as stored.
u32 scaledAlpha(u8 alpha, f32 transparency)
{
	// An alpha of 200 at transparency 0.5 gives 100. At 255 and 2.0 the product 510 keeps only its
	// low byte, 254.
	const f32 scaled = f32(alpha) * transparency;
	return std::isfinite(scaled) ? io::lowByteTowardZero(scaled) : alpha;
}

const SColor* colourEntry(const SCommonColorOrTexture& entry)
{
	// Null means that there is no plain colour to apply, either because the entry is a texture or
	// because no colour is stored.
	return entry.isTexture() ? nullptr : entry.pColor.get();
}

//! The image an effect texture entry shows, or null where the chain is broken.
const SImage* imageOf(const STexture& entry)
{
	const SSampler2D* sampler = entry.sampler.get();
	const SSurface* surface = sampler ? sampler->pSurface.get() : nullptr;
	return surface ? surface->pImage.get() : nullptr;
}

bool isIdentityTransform(const core::matrix4& m)
{
	const f32 near = 0.000001f;
	if (std::fabs(m[0] - 1.f) > near || std::fabs(m[5] - 1.f) > near)
		return false;
	// Together with 0 and 5, these are the only elements applyTextureTransform writes, so the
	// others need no test.
	for (u32 k : {1u, 4u, 8u, 9u})
		if (std::fabs(m[k]) > near)
			return false;
	return true;
}
} // namespace

CMaterial::CMaterial(const CColladaDatabase& collada, const SMaterial* material, IRootSceneNode* root)
    : IObject(material->id.c_str(), collada), m_pMaterial(material)
{
	prepareMaterial(root);
}

CMaterial::~CMaterial() { holdImage(nullptr); }

video::ITexture* CMaterial::textureOf(const SImage* image) const
{
	return image && Collada.getResFile() ? Collada.getResFile()->getTexture(image) : nullptr;
}

void CMaterial::holdImage(CImage* image)
{
	// The new image is grabbed before the old one is dropped, so passing the image already held
	// cannot free it in between. Null just releases the current one.
	if (image)
		image->grab();
	if (m_pImage)
		m_pImage->drop();
	m_pImage = image;
}

void CMaterial::prepareMaterial(IRootSceneNode* root)
{
	const SMaterial& material = *m_pMaterial;
	const SEffect* effect = material.instanceEffect.pEffect.get();
	if (effect)
		applyDiffuse(*effect, root);
	applySurfaces(material);
	// Culling is set from the material alone first, which covers a material without an effect;
	// with one, the call at the end decides again.
	applyCulling(material, nullptr);
	const bool transparentEffect =
	    effect && (effect->transparent.isTexture() || effect->transparency != 1.0f);
	// An environment map is left out because applySurfaces has already picked its reflection type,
	// including the transparent one for render set 1.
	if (!material.pEnvmapSurface.get() && (transparentEffect || material.renderSet == 1))
		m_VideoMaterial.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	// Additive blending replaces any type chosen so far, reflection included, and brings back the
	// material's own diffuse colour over the effect's.
	if (material.isAdditive)
	{
		m_VideoMaterial.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		m_VideoMaterial.setDiffuseColor(colourOf(material.diffuseColor));
	}
	if (effect)
	{
		applyEffectColours(*effect);
		applyCulling(material, effect);
	}
}

void CMaterial::applyDiffuse(const SEffect& effect, IRootSceneNode* root)
{
	if (effect.diffuse.isTexture())
	{
		const res::vector<STexture>* list = effect.diffuse.pTexture.get();
		if (!list)
			return;
		for (u32 i = 0; i < list->size(); ++i)
		{
			applyDiffuseTexture((*list)[i], i, root);
			applyTextureTransform((*list)[i], i);
		}
		return;
	}
	// A plain colour has no image list to animate, so any held image is let go.
	holdImage(nullptr);
	const SColor* colour = colourEntry(effect.diffuse);
	if (!colour)
		return;
	const u32 alpha = scaledAlpha(colour->a, effect.transparency);
	m_VideoMaterial.setDiffuseColor(video::SColor(alpha, colour->r, colour->g, colour->b));
}

void CMaterial::applyDiffuseTexture(const STexture& entry, u32 layer, IRootSceneNode* root)
{
	const SImage* image = imageOf(entry);
	if (!image)
		return;
	if (!image->isImageList())
	{
		// Entries beyond the four texture layers are ignored.
		if (layer < TextureLayers)
			m_VideoMaterial.setTexture(layer, textureOf(image));
		return;
	}
	// Animated image lists are shared by the whole scene through the root, so one track drives them all.
	CImage* shared = root ? root->findImage(image->id.c_str()) : nullptr;
	if (!shared && root)
	{
		// The new image goes into the root's list, so the next material naming the same id finds
		// it there and does not construct another.
		shared = root->getRootDatabase().constructImage(image->id.c_str(), nullptr);
		if (shared)
			root->m_Images.push_back(shared);
	}
	// Takes this material's own reference. Without a root, or when construction fails, this is
	// null and nothing is animated.
	holdImage(shared);
	if (shared && layer < TextureLayers)
		m_VideoMaterial.setTexture(layer, shared->m_pTexture);
}

void CMaterial::applyTextureTransform(const STexture& entry, u32 layer)
{
	// Builds rotation times repeat, with the offset in elements 8 and 9. Without rotation, repeatU
	// 2 and offsetU 0.5 give m[0] = 2 and m[8] = 0.5, so u becomes 2u + 0.5.
	const f32 c = std::cos(entry.rotateUV), s = std::sin(entry.rotateUV);
	core::matrix4 m;
	m[0] = c * entry.repeatU;
	m[1] = s * entry.repeatV;
	m[4] = -s * entry.repeatU;
	m[5] = c * entry.repeatV;
	m[8] = entry.offsetU;
	m[9] = entry.offsetV;
	// An identity transform leaves the layer's matrix as it was.
	if (isIdentityTransform(m) || layer >= TextureLayers)
		return;
	m_VideoMaterial.TextureLayer[layer].setTextureMatrix(m);
	m_VideoMaterial.Flags |= video::SMaterial::ECM_TEXTURE_MATRIX_ANIMATED + layer;
}

void CMaterial::applySurfaces(const SMaterial& material)
{
	const SImage* diffuse = material.pDiffuseSurface.get();
	if (diffuse)
	{
		// The material's own surface takes the place of the effect's texture and colour set by
		// applyDiffuse, so this must run after it.
		m_VideoMaterial.setTexture(0, textureOf(diffuse));
		m_VideoMaterial.setDiffuseColor(colourOf(material.diffuseColor));
	}
	const SImage* envmap = material.pEnvmapSurface.get();
	if (!envmap)
		return;
	// The reflection types read the environment map from layer 1 and its strength from type
	// parameter 0.
	m_VideoMaterial.setMaterialType(material.renderSet == 1 ? video::EMT_TRANSPARENT_REFLECTION_2_LAYER
	                                                        : video::EMT_REFLECTION_2_LAYER);
	m_VideoMaterial.setTexture(1, textureOf(envmap));
	// Without a diffuse surface layer 0 keeps the effect's diffuse texture.
	if (diffuse)
		m_VideoMaterial.setTexture(0, textureOf(diffuse));
	m_VideoMaterial.setMaterialTypeParam(0, material.envmapIntensity);
}

void CMaterial::applyCulling(const SMaterial& material, const SEffect* effect)
{
	// A double-sided effect switches both kinds of culling off, whatever the material stores.
	const bool doubleSided = effect && effect->doubleSided;
	m_VideoMaterial.setFlag(video::EMF_BACK_FACE_CULLING, !doubleSided && material.backfaceCulling != 0);
	m_VideoMaterial.setFlag(video::EMF_FRONT_FACE_CULLING, !doubleSided && material.frontfaceCulling != 0);
}

void CMaterial::applyEffectColours(const SEffect& effect)
{
	m_VideoMaterial.setShininess(effect.shininess);
	if (effect.ambient.isTexture())
	{
		// An ambient texture acts as a light map in layer 1. This type is set last, so it
		// overrides the transparent, additive and reflection types.
		m_VideoMaterial.setMaterialType(video::EMT_LIGHTMAP);
		const res::vector<STexture>* list = effect.ambient.pTexture.get();
		const STexture* first = list ? list->at(0) : nullptr;
		m_VideoMaterial.setTexture(1, first ? textureOf(imageOf(*first)) : nullptr);
	}
	else if (const SColor* ambient = colourEntry(effect.ambient))
		m_VideoMaterial.setAmbientColor(colourOf(*ambient));
	if (const SColor* emission = colourEntry(effect.emission))
		m_VideoMaterial.setEmissiveColor(colourOf(*emission));
	if (const SColor* specular = colourEntry(effect.specular))
		m_VideoMaterial.setSpecularColor(colourOf(*specular));
}

void CMaterial::updateAnimatedTexture()
{
	video::ITexture* frame = m_pImage ? m_pImage->getFrameTexture() : nullptr;
	// Skips the assignment when there is no frame or when the frame is already showing.
	if (!frame || frame == m_VideoMaterial.getTexture(0))
		return;
	m_VideoMaterial.setTexture(0, frame);
}
} // namespace collada
} // namespace zaz
