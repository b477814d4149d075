// The scene manager's add operations of the geometry node kinds: terrain, oct tree, cube, sphere and skies.
#include "CSceneManager.h"

#include "CCubeSceneNode.h"
#include "CQuake3ShaderSceneNode.h"
#include "COctTreeSceneNode.h"
#include "CSkyBoxSceneNode.h"
#include "CSkyDomeSceneNode.h"
#include "CSphereSceneNode.h"
#include "CTerrainSceneNode.h"
#include "IAnimatedMesh.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
namespace
{
// Creates the nodes that draw geometry and puts them in the scene graph. Simple kinds are built in
// one step through attachNew. Oct tree and terrain nodes are attached by hand, because their data
// is loaded only after they have a parent. Both come as a pair of overloads, where the first turns
// its input into a plain mesh or an open file and the second does the work. Their last flag
// decides whether a node without data is still added or the call returns null.
const c8 UnopenedTerrainMessage[] = "Could not load terrain, because file could not be opened.";
} // namespace

IMeshSceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
                                                const core::vector3df& rotation, const core::vector3df& scale)
{
	return attachNew(new CCubeSceneNode(size, id, position, rotation, scale), parent);
}

IMeshSceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                                  const core::vector3df& position, const core::vector3df& rotation,
                                                  const core::vector3df& scale)
{
	// A negative count becomes 0 instead of wrapping to a huge unsigned number. The one value then
	// serves both resolution arguments, so 16 gives 16 by 16.
	const u32 count = polyCount > 0 ? u32(polyCount) : 0;
	return attachNew(new CSphereSceneNode(radius, count, count, parent, this, id, position, rotation, scale), parent);
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                               s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero)
{
	// An animated mesh without frames counts as no mesh.
	if (!alsoAddIfMeshPointerZero && (!mesh || !mesh->getFrameCount()))
		return nullptr;
	// The test is repeated because the flag lets a null or empty mesh get this far. Only frame 0
	// is used, so the tree does not follow an animation.
	IMesh* frame = mesh && mesh->getFrameCount() ? mesh->getMesh(0, 255, -1, -1) : nullptr;
	// The frame is an IMesh pointer, so this picks the overload below and does not call itself.
	return addOctTreeSceneNode(frame, parent, id, minimalPolysPerNode, alsoAddIfMeshPointerZero);
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                               bool alsoAddIfMeshPointerZero)
{
	// Also catches an animated mesh that has frames but returned null for the one asked for.
	if (!mesh && !alsoAddIfMeshPointerZero)
		return nullptr;
	COctTreeSceneNode* node = new COctTreeSceneNode(id, minimalPolysPerNode);
	// Attached first: the tree asks the scene manager's mesh cache for the mesh's name.
	(parent ? parent : this)->addChild(node);
	// With the flag set and no mesh, the node stays in the graph without a tree.
	if (mesh)
		node->createTree(mesh);
	// The parent's reference now keeps the node alive. The returned pointer is borrowed, and the
	// caller must not drop it.
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer* buffer, const quake3::SShader* shader, ISceneNode* parent,
                                              s32 id)
{
	if (!shader || !buffer)
		return nullptr;
	// Tested before the node is built, so a buffer it cannot draw never reaches the constructor.
	// The message reads the shader's name, which relies on the null check above.
	if (!CQuake3ShaderSceneNode::canDraw(buffer))
	{
		os::Printer::log("Could not add Quake 3 shader node, its buffer is no level buffer", shader->name.c_str(),
		                 ELL_ERROR);
		return nullptr;
	}
	// The constructor gets null as its first argument; the parent is given only to attachNew.
	return attachNew(new CQuake3ShaderSceneNode(nullptr, this, id, FileSystem, buffer, shader), parent);
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                              video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                              ISceneNode* parent, s32 id)
{
	return attachNew(new CSkyBoxSceneNode(top, bottom, left, right, front, back, id), parent);
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture* texture, u32 horizontalResolution,
                                               u32 verticalResolution, f64 texturePercentage, f64 spherePercentage,
                                               ISceneNode* parent, s32 id)
{
	return attachNew(new CSkyDomeSceneNode(texture, horizontalResolution, verticalResolution, texturePercentage,
	                                       spherePercentage, id),
	                 parent);
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position,
                                                      const core::vector3df& rotation, const core::vector3df& scale,
                                                      video::SColor vertexColor, s32 maxLOD,
                                                      E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                                      bool addAlsoIfHeightmapEmpty)
{
	// A null name or a manager without a file system ends up as a null file, the same as a file
	// that cannot be opened.
	io::IReadFile* file = heightMapFileName && FileSystem ? FileSystem->createAndOpenFile(heightMapFileName) : nullptr;
	if (!file && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log(UnopenedTerrainMessage, heightMapFileName ? heightMapFileName : "", ELL_ERROR);
		return nullptr;
	}
	ITerrainSceneNode* terrain = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
	                                                 patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
	// The height map has been read by the time the overload returns, so the file can be released
	// here whether or not a terrain came back.
	if (file)
		file->drop();
	return terrain;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position,
                                                      const core::vector3df& rotation, const core::vector3df& scale,
                                                      video::SColor vertexColor, s32 maxLOD,
                                                      E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                                      bool addAlsoIfHeightmapEmpty)
{
	// Matters for direct calls; the overload that takes a name has already ruled this case out.
	if (!heightMapFile && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log(UnopenedTerrainMessage, ELL_ERROR);
		return nullptr;
	}
	CTerrainSceneNode* terrain = new CTerrainSceneNode(FileSystem, id, maxLOD, patchSize, position,
	                                                   quaternionFromEulerRadians(rotation), scale);
	// The image loader reads through the scene manager the node takes from its parent.
	(parent ? parent : this)->addChild(terrain);
	// Loading is the left operand, so it runs whatever the flag says, even with a null file.
	// Swapping the operands would skip loading whenever the flag is set. With the flag set, a
	// failed load still keeps the node.
	if (!terrain->loadHeightMap(heightMapFile, vertexColor, smoothFactor) && !addAlsoIfHeightmapEmpty)
	{
		// Undoes the attachment first, then gives up the reference from new. That reference keeps
		// the node alive while it is being removed.
		terrain->remove();
		terrain->drop();
		return nullptr;
	}
	// As with the oct tree node, the parent keeps the terrain alive from here on.
	terrain->drop();
	return terrain;
}
} // namespace scene
} // namespace zaz
