// The scene manager's add operations of the geometry node kinds: terrain, oct tree, cube, sphere and skies.
#include "CSceneManager.h"

#include "CTerrainSceneNode.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position,
                                                      const core::vector3df& rotation, const core::vector3df& scale,
                                                      video::SColor vertexColor, s32 maxLOD,
                                                      E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                                      bool addAlsoIfHeightmapEmpty)
{
	io::IReadFile* file = heightMapFileName && FileSystem ? FileSystem->createAndOpenFile(heightMapFileName) : nullptr;
	ITerrainSceneNode* terrain = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
	                                                 patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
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
	if (!heightMapFile && !addAlsoIfHeightmapEmpty)
	{
		os::Printer::log("Could not load terrain, because file could not be opened.", ELL_ERROR);
		return nullptr;
	}
	CTerrainSceneNode* terrain = new CTerrainSceneNode(FileSystem, id, maxLOD, patchSize, position,
	                                                   quaternionFromEulerRadians(rotation), scale);
	// The image loader reads through the scene manager the node takes from its parent.
	(parent ? parent : this)->addChild(terrain);
	if (!terrain->loadHeightMap(heightMapFile, vertexColor, smoothFactor) && !addAlsoIfHeightmapEmpty)
	{
		terrain->remove();
		terrain->drop();
		return nullptr;
	}
	terrain->drop();
	return terrain;
}
} // namespace scene
} // namespace zaz
