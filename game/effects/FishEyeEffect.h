// FishEyeEffect: draws a texture over the whole screen through a slightly bulged grid, stretching the
// middle of each edge past the screen and pulling the corners in.
#ifndef GAME_EFFECTS_FISH_EYE_EFFECT_H
#define GAME_EFFECTS_FISH_EYE_EFFECT_H

#include "S3DVertex.h"
#include "SMaterial.h"
#include "matrix4.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
} // namespace zaz

//! Draws on the application's engine device; the draws leave their own projection, view, world and
//! texture transformations set.
class FishEyeEffect
{
public:
	static constexpr int GRID = 10;
	static constexpr int VERTEX_COUNT = GRID * GRID;
	static constexpr int TRIANGLE_COUNT = (GRID - 1) * (GRID - 1) * 2;

	FishEyeEffect();

	//! tex drawn opaque, upright and unmirrored.
	void RenderTextureOpaque(zaz::video::ITexture* tex);
	//! tex drawn with its own alpha.
	void RenderTextureTransparent(zaz::video::ITexture* tex);

private:
	void render(zaz::video::SMaterial& material, const zaz::video::S3DVertex* vertices, zaz::video::ITexture* tex);

	zaz::video::S3DVertex m_vertices[2][VERTEX_COUNT];
	zaz::u16 m_indices[TRIANGLE_COUNT * 3];
	zaz::video::SMaterial m_materialOpaque;
	zaz::video::SMaterial m_materialTransparent;
	zaz::video::SMaterial m_defaultMaterial;
	zaz::core::matrix4 m_matrixIdentity;
	zaz::core::matrix4 m_matrixProjection;
	zaz::core::matrix4 m_matrixView;
};

#endif
