// zaz::video::SMaterialLayer: one texture layer of a material, its texture and optional texture matrix.
#ifndef ZAZ_S_MATERIAL_LAYER_H
#define ZAZ_S_MATERIAL_LAYER_H

#include "ITexture.h"
#include "matrix4.h"

namespace zaz
{
namespace video
{
//! The layer holds one reference on its texture and owns its texture matrix. Copies grab the source's
//! texture before dropping their own, so assigning a layer to itself is safe.
class SMaterialLayer
{
public:
	SMaterialLayer() = default;
	SMaterialLayer(const SMaterialLayer& other) { *this = other; }
	SMaterialLayer& operator=(const SMaterialLayer& other);
	//! Deletes the texture matrix, then drops the texture.
	~SMaterialLayer();

	ITexture* getTexture() const { return Texture; }
	//! Grabs texture (when not null) and drops the previous one. SMaterial::setTexture also marks the
	//! material's hash; use that one on the layers of a material.
	void setTexture(ITexture* texture);

	bool hasTextureMatrix() const { return TextureMatrix != nullptr; }
	//! The texture matrix, made as the identity when the layer has none yet.
	core::matrix4& getTextureMatrix();
	//! The texture matrix, or the identity when the layer has none.
	const core::matrix4& getTextureMatrix() const;
	void setTextureMatrix(const core::matrix4& matrix);

	//! Texture matrices count as matching when they are the same matrix, when either layer has none,
	//! when both are flagged identity, or when all 16 elements are equal.
	bool textureMatrixMatches(const SMaterialLayer& other) const;

private:
	ITexture* Texture = nullptr;
	core::matrix4* TextureMatrix = nullptr;
};
} // namespace video
} // namespace zaz

#endif
