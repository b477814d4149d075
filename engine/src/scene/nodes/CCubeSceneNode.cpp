// The cube node: its vertex and index tables, sizing, drawing, attributes and cloning.
#include "CCubeSceneNode.h"

#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace scene
{
namespace
{
// Builds a cube centred on the node's origin from a fixed corner table and draws it as a single
// mesh buffer. The constructor creates that buffer and fills its indices once; setSize then
// rewrites the vertices and boxes for the current edge length. Registration, drawing, the material
// and the bounding box all go through buffer 0 of CubeMesh, so the constructor has to add it
// before anything else runs.
struct SCubeCorner
{
	f32 x, y, z;
	f32 nx, ny, nz;
	f32 u, v;
};

//! Unit positions; normals of plus or minus 1 on each axis, not normalised. Vertices 8 to 11 repeat 6, 3,
//! 4 and 1 with the texture coordinates of the top (y = 1) and bottom (y = 0) faces.
const SCubeCorner CORNERS[12] = {
    {0, 0, 0, -1, -1, -1, 0, 1}, {1, 0, 0, 1, -1, -1, 1, 1}, {1, 1, 0, 1, 1, -1, 1, 0}, {0, 1, 0, -1, 1, -1, 0, 0},
    {1, 0, 1, 1, -1, 1, 0, 1},   {1, 1, 1, 1, 1, 1, 0, 0},   {0, 1, 1, -1, 1, 1, 1, 0},  {0, 0, 1, -1, -1, 1, 1, 1},
    {0, 1, 1, -1, 1, 1, 0, 1},   {0, 1, 0, -1, 1, -1, 1, 1}, {1, 0, 1, 1, -1, 1, 1, 0},  {1, 0, 0, 1, -1, -1, 0, 0},
};

//! Counter-clockwise seen from outside, two triangles a face: -Z, +X, +Z, -X, +Y, -Y.
const u16 INDICES[36] = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6,
                         7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7};

const f32 SMALLEST_SIZE = 0.0001f;

// The cast holds because the constructor puts a buffer of exactly this type at index 0.
CMeshBuffer<video::S3DVertex>* cubeBuffer(SMesh& mesh)
{
	return static_cast<CMeshBuffer<video::S3DVertex>*>(mesh.getMeshBuffer(0));
}
} // namespace

CCubeSceneNode::CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, quaternionFromEulerRadians(rotation), scale), Size(size)
{
	CMeshBuffer<video::S3DVertex>* buffer = new CMeshBuffer<video::S3DVertex>();
	CubeMesh.addMeshBuffer(buffer);
	// The mesh holds the buffer from here on, so the creator's own reference is given up.
	buffer->drop();
	for (u16 index : INDICES)
		buffer->Indices.push_back(index);
	setSize();
}

void CCubeSceneNode::setSize()
{
	CMeshBuffer<video::S3DVertex>* buffer = cubeBuffer(CubeMesh);
	buffer->Vertices.reallocate(12);
	// Emptied first, or a second call would append twelve more vertices while the indices kept
	// pointing at the old ones.
	buffer->Vertices.set_used(0);
	// Starting the box at the origin does not enlarge it, as the cube is centred there.
	buffer->BoundingBox.reset(core::vector3df(0, 0, 0));
	for (const SCubeCorner& c : CORNERS)
	{
		// With Size 10 the corner (1, 0, 1) becomes (0.5, -0.5, 0.5) * 10 = (5, -5, 5).
		const core::vector3df position = (core::vector3df(c.x, c.y, c.z) - core::vector3df(0.5f, 0.5f, 0.5f)) * Size;
		buffer->Vertices.push_back(video::S3DVertex(position.X, position.Y, position.Z, c.nx, c.ny, c.nz,
		                                            video::SColor(255, 255, 255, 255), c.u, c.v));
		buffer->BoundingBox.addInternalPoint(position);
	}
	CubeMesh.setBoundingBox(buffer->BoundingBox);
	// The indices stay as the constructor wrote them, so just the vertices are marked as changed.
	buffer->setDirty(EBT_VERTEX);
}

const core::aabbox3df& CCubeSceneNode::getBoundingBox() const
{
	return CubeMesh.getMeshBuffer(0)->getBoundingBox();
}

video::SMaterial* CCubeSceneNode::getMaterial(u32) { return &CubeMesh.getMeshBuffer(0)->getMaterial(); }

void CCubeSceneNode::OnRegisterSceneNode()
{
	if (IsVisible && SceneManager)
		SceneManager->registerNodeForRendering(this, &CubeMesh.getMeshBuffer(0)->getMaterial(), nullptr,
		                                       ESNRP_AUTOMATIC, nullptr, NODE_OWN_LAYER);
	IMeshSceneNode::OnRegisterSceneNode();
}

void CCubeSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	IMeshBuffer* buffer = CubeMesh.getMeshBuffer(0);
	driver->setMaterial(buffer->getMaterial());
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	driver->drawMeshBuffer(buffer);
}

ISceneNode* CCubeSceneNode::clone()
{
	// The copy builds its own buffer from Size, sharing no vertices with this node; its material
	// is therefore copied separately below.
	CCubeSceneNode* copy = new CCubeSceneNode(Size, ID, Position);
	copy->cloneMembers(this);
	*copy->getMaterial(0) = *getMaterial(0);
	return copy;
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	IMeshSceneNode::serializeAttributes(out, options);
	out->addFloat("Size", Size, false);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Size = in->getAttributeAsFloat("Size");
	// Written as a negation so that NaN, which fails the comparison, is raised to the minimum
	// along with zero and negative sizes.
	if (!(Size >= SMALLEST_SIZE))
		Size = SMALLEST_SIZE;
	setSize();
	IMeshSceneNode::deserializeAttributes(in, options);
}
} // namespace scene
} // namespace zaz
