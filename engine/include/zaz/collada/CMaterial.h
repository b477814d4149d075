// zaz::collada::CMaterial: the engine material of one stored material and its effect, shared per root and id.
#ifndef ZAZ_C_COLLADA_MATERIAL_H
#define ZAZ_C_COLLADA_MATERIAL_H

#include "../IReferenceCounted.h"
#include "../SMaterial.h"
#include "collada/IObject.h"

namespace zaz
{
namespace collada
{
class CImage;
class IRootSceneNode;

class CMaterial : public virtual IReferenceCounted, public IObject
{
public:
	//! Prepares the engine material at once (images of animated lists are shared through root).
	CMaterial(const CColladaDatabase& collada, const SMaterial* material, IRootSceneNode* root);
	~CMaterial() override;

	//! Fills m_VideoMaterial from the stored effect and material.
	void prepareMaterial(IRootSceneNode* root);
	//! Shows the current frame of an animated diffuse image on layer 0; called before each use.
	void updateAnimatedTexture();

	//! The animated image of the diffuse texture, or null.
	CImage* m_pImage = nullptr;
	const SMaterial* m_pMaterial;
	video::SMaterial m_VideoMaterial;

private:
	void applyDiffuse(const SEffect& effect, IRootSceneNode* root);
	void applyDiffuseTexture(const STexture& entry, u32 layer, IRootSceneNode* root);
	void applyTextureTransform(const STexture& entry, u32 layer);
	void applySurfaces(const SMaterial& material);
	void applyCulling(const SMaterial& material, const SEffect* effect);
	void applyEffectColours(const SEffect& effect);
	void holdImage(CImage* image);
	//! The texture the file fetched for image, or null.
	video::ITexture* textureOf(const SImage* image) const;
};
} // namespace collada
} // namespace zaz

#endif
