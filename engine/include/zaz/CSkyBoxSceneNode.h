// zaz::scene::CSkyBoxSceneNode: six textured faces around the camera, drawn behind everything else.
#ifndef ZAZ_C_SKY_BOX_SCENE_NODE_H
#define ZAZ_C_SKY_BOX_SCENE_NODE_H

#include "ISceneNode.h"
#include "S3DVertex.h"

namespace zaz
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene
{
class ICameraSceneNode;

//! A cube of half-extent 10 centred on the camera, drawn in the sky-box pass without depth test or
//! write; the node's rotation and scale turn and scale it. Faces in order front (z = -10), left
//! (x = -10), back (z = +10), right (x = +10), top (y = +10), bottom (y = -10), each wound
//! counter-clockwise and showing its picture unmirrored seen from inside: facing front (towards -Z) the
//! left face is on the left. An orthogonal camera gets the face it looks at as a backdrop.
class CSkyBoxSceneNode : public ISceneNode
{
public:
	//! Any texture may be null: its face is not drawn.
	CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
	                 video::ITexture* front, video::ITexture* back, s32 id);

	//! Registers once a face for the sky-box pass, the face number + 1 as render data.
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	//! Face i's material, i below 6.
	video::SMaterial* getMaterial(u32 i) override { return &Material[i]; }
	u32 getMaterialCount() const override { return 6; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }
	//! A parentless copy with the same faces; the caller's reference.
	ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

	//! The four corners of face f.
	const video::S3DVertex* getFaceVertices(u32 f) const { return &Vertices[4 * f]; }

private:
	//! The face an orthogonal camera looking along direction sees.
	static u32 faceSeenAlong(const core::vector3df& direction);
	void drawBackdrop(video::IVideoDriver* driver, const ICameraSceneNode* camera);

	core::aabbox3df Box = core::aabbox3df(0, 0, 0, 0, 0, 0);
	u16 Indices[4] = {0, 1, 2, 3};
	video::S3DVertex Vertices[24];
	video::SMaterial Material[6];
};
} // namespace scene
} // namespace zaz

#endif
