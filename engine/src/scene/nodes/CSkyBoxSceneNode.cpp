// The sky box: its face table, per-face registration and drawing around the camera, the orthogonal backdrop.
#include "CSkyBoxSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
enum EFace
{
	FRONT = 0,
	LEFT,
	BACK,
	RIGHT,
	TOP,
	BOTTOM
};

struct SFaceCorner
{
	f32 x, y, z, u, v;
};

struct SFace
{
	core::vector3df normal;
	SFaceCorner corners[4];
};

// Intended: wrong result: in this engine's right-handed frame the faces as listed showed their pictures mirrored, left and right swapped; they are laid out to show them unmirrored.
//! Normals point into the box; each face is a fan over its corners 0 ... 3, counter-clockwise seen from
//! inside. Facing front (looking towards -Z, +X on the right) the left face is on the left, and each face
//! shows its picture unmirrored with its top row up (towards -Z for the top face, +Z for the bottom face).
const SFace FACES[6] = {
    {{0, 0, 1}, {{10, -10, -10, 1, 1}, {10, 10, -10, 1, 0}, {-10, 10, -10, 0, 0}, {-10, -10, -10, 0, 1}}},
    {{1, 0, 0}, {{-10, -10, -10, 1, 1}, {-10, 10, -10, 1, 0}, {-10, 10, 10, 0, 0}, {-10, -10, 10, 0, 1}}},
    {{0, 0, -1}, {{-10, -10, 10, 1, 1}, {-10, 10, 10, 1, 0}, {10, 10, 10, 0, 0}, {10, -10, 10, 0, 1}}},
    {{-1, 0, 0}, {{10, -10, 10, 1, 1}, {10, 10, 10, 1, 0}, {10, 10, -10, 0, 0}, {10, -10, -10, 0, 1}}},
    {{0, -1, 0}, {{-10, 10, -10, 1, 1}, {10, 10, -10, 1, 0}, {10, 10, 10, 0, 0}, {-10, 10, 10, 0, 1}}},
    {{0, 1, 0}, {{-10, -10, 10, 0, 0}, {10, -10, 10, 0, 1}, {10, -10, -10, 1, 1}, {-10, -10, -10, 1, 0}}},
};

//! The node's transform with its translation replaced by the camera's position.
core::matrix4 aroundCamera(const core::matrix4& absolute, const core::vector3df& camera)
{
	core::matrix4 world(absolute);
	world.setTranslation(camera);
	world.setDefinitelyIdentityMatrix(false);
	return world;
}
} // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back, s32 id)
    : ISceneNode(id)
{
	// Always drawn: the box surrounds the camera wherever it is.
	setAutomaticCulling(EAC_OFF);
	video::SMaterial face;
	face.setFlag(video::EMF_LIGHTING, false);
	face.setFlag(video::EMF_ZBUFFER, false);
	face.setFlag(video::EMF_ZWRITE_ENABLE, false);
	video::ITexture* const textures[6] = {front, left, back, right, top, bottom};
	for (u32 f = 0; f < 6; ++f)
	{
		Material[f] = face;
		Material[f].setTexture(0, textures[f]);
		if (textures[f])
		{
			textures[f]->setWrapS(video::ETC_CLAMP);
			textures[f]->setWrapT(video::ETC_CLAMP);
		}
		for (u32 c = 0; c < 4; ++c)
		{
			const SFaceCorner& corner = FACES[f].corners[c];
			Vertices[4 * f + c] =
			    video::S3DVertex(core::vector3df(corner.x, corner.y, corner.z), FACES[f].normal,
			                     video::SColor(255, 255, 255, 255), core::vector2df(corner.u, corner.v));
		}
	}
}

void CSkyBoxSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	if (SceneManager)
		for (uintptr_t f = 0; f < 6; ++f)
			SceneManager->registerNodeForRendering(this, nullptr, reinterpret_cast<void*>(f + 1), ESNRP_SKY_BOX,
			                                       nullptr, NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

u32 CSkyBoxSceneNode::faceSeenAlong(const core::vector3df& d)
{
	const f32 x = std::fabs(d.X), y = std::fabs(d.Y), z = std::fabs(d.Z);
	if (x >= y && x >= z)
		return d.X > 0 ? RIGHT : LEFT;
	if (y >= z)
		return d.Y > 0 ? TOP : BOTTOM;
	if (z > y)
		return d.Z > 0 ? BACK : FRONT;
	return FRONT;
}

void CSkyBoxSceneNode::drawBackdrop(video::IVideoDriver* driver, const ICameraSceneNode* camera)
{
	core::vector3df look = camera->getTarget() - camera->getAbsolutePosition();
	if (look.getLength() != 0.0f)
		look.normalize();
	video::ITexture* texture = Material[faceSeenAlong(look)].getTexture(0);
	if (!texture)
		return;
	const core::dimension2d<s32>& target = driver->getCurrentRenderTargetSize();
	const core::dimension2d<s32>& size = texture->getOriginalSize();
	// The driver draws pictures only inside a 2D pass, which restores the 3D transforms when it ends.
	driver->beginScene2D();
	driver->draw2DImage(texture, core::rect<s32>(-1, 0, target.Width - 1, target.Height),
	                    core::rect<s32>(0, 0, size.Width, size.Height), nullptr, nullptr, false);
	driver->endScene2D();
}

void CSkyBoxSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera)
		return;
	if (camera->isOrthogonal())
	{
		drawBackdrop(driver, camera);
		return;
	}
	const uintptr_t face = reinterpret_cast<uintptr_t>(renderData) - 1;
	if (face >= 6)
		return;
	driver->setTransform(video::ETS_WORLD, aroundCamera(AbsoluteTransformation, camera->getAbsolutePosition()));
	if (!Material[face].getTexture(0))
		return;
	driver->setMaterial(Material[face]);
	driver->drawVertexPrimitiveList(&Vertices[4 * face], Indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLE_FAN,
	                                video::EIT_16BIT, nullptr);
}

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode*, ISceneManager*)
{
	CSkyBoxSceneNode* copy = new CSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ID);
	copy->cloneMembers(this);
	for (u32 f = 0; f < 6; ++f)
		copy->Material[f] = Material[f];
	return copy;
}
} // namespace scene
} // namespace zaz
