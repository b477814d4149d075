// zaz::scene::CCSMLoader: Cartography Shop levels as lightmapped meshes.
#include "CCSMLoader.h"

#include "CByteCursor.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "csmFile.h"
#include "osPrinter.h"

#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
const c8* const TexturePathParameter = "CSM_TexturePath";
//! Triangles may only name the vertices 16-bit indices reach.
const size_t AddressableVertices = 65536;

core::stringc lightMapName(const c8* prefix, s32 number)
{
	core::stringc name(prefix ? prefix : "");
	name += "LMAP_";
	name += core::stringc(number);
	return name;
}

void registerLightMaps(video::IVideoDriver* driver, const csm::CSMFile& level, const c8* prefix)
{
	for (u32 i = 0; i < level.LightMaps.size(); ++i)
	{
		const csm::SLightMap& map = level.LightMaps[i];
		const core::stringc name = lightMapName(prefix, s32(i + 1));
		os::Printer::log("CCSMLoader loading light map", name.c_str(), ELL_INFORMATION);
		if (map.Pixels.empty())
			continue;
		video::IImage* image =
		    driver->createImageFromData(video::ECF_A8R8G8B8, core::dimension2d<s32>(map.Width, map.Height),
		                                const_cast<u32*>(map.Pixels.data()), false, true);
		if (!image)
			continue;
		driver->addTexture(name.c_str(), image);
		image->drop();
	}
}

video::S3DVertex2TCoords levelVertex(const csm::SVertex& v)
{
	video::S3DVertex2TCoords out;
	out.Pos = v.Position;
	out.Normal = v.Normal;
	out.Color = video::SColor(255, v.Color.Red & 0xff, v.Color.Green & 0xff, v.Color.Blue & 0xff);
	out.TCoords = core::vector2df(v.TextureCoords.X, v.TextureCoords.Y);
	// The light maps' rows run the other way from the textures'.
	out.TCoords2 = core::vector2df(v.LightMapCoords.X, -v.LightMapCoords.Y);
	return out;
}

bool indexIsAddressable(s32 index, size_t vertexCount)
{
	return index >= 0 && size_t(index) < vertexCount && size_t(index) < AddressableVertices;
}
} // namespace

CCSMLoader::CCSMLoader(ISceneManager* manager, io::IFileSystem*) : SceneManager(manager) {}

bool CCSMLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".csm");
}

IAnimatedMesh* CCSMLoader::createMesh(io::IReadFile* file)
{
	IMesh* mesh = createCSMMesh(file);
	if (!mesh)
		return nullptr;
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_CSM);
	mesh->drop();
	return animated;
}

IMesh* CCSMLoader::createCSMMesh(io::IReadFile* file)
{
	std::string bytes;
	if (!CByteCursor::readWholeFile(file, bytes))
		return nullptr;
	CByteCursor in(std::move(bytes));
	// Any file reads as a level: what it lacks reads as nothing.
	csm::CSMFile level;
	csm::readFile(in, level);
	const core::stringc root = SceneManager->getParameters()->getAttributeAsString(TexturePathParameter);
	return createDazizidoMesh(&level, root, file->getFileName());
}

IMesh* CCSMLoader::createDazizidoMesh(const csm::CSMFile* csmFile, core::stringc textureRoot, const c8* lightMapPrefix)
{
	SMesh* mesh = new SMesh();
	if (!csmFile)
		return mesh;
	const csm::CSMFile& level = *csmFile;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	registerLightMaps(driver, level, lightMapPrefix);
	for (const csm::SMeshRecord& record : level.Meshes)
		for (const csm::SSurface& surface : record.Surfaces)
		{
			auto* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
			video::SMaterial& material = buffer->Material;
			material.setTexture(0, driver->getTexture(textureRoot + "/" + surface.TextureName));
			// Only light maps the file holds were registered: any other number names no texture.
			if (surface.LightMapId >= 1 && size_t(surface.LightMapId) <= level.LightMaps.size())
				material.setTexture(1, driver->findTexture(lightMapName(lightMapPrefix, surface.LightMapId).c_str()));
			material.setFlag(video::EMF_LIGHTING, false);
			material.setMaterialType(video::EMT_LIGHTMAP_M4);
			for (const csm::SVertex& v : surface.Vertices)
				buffer->Vertices.push_back(levelVertex(v));
			// The level's fronts are counter-clockwise: each triangle is turned to the loaders' clockwise.
			for (const csm::STriangle& t : surface.Triangles)
			{
				const size_t count = surface.Vertices.size();
				if (!indexIsAddressable(t.A, count) || !indexIsAddressable(t.B, count) ||
				    !indexIsAddressable(t.C, count))
					continue;
				buffer->Indices.push_back(u16(t.A));
				buffer->Indices.push_back(u16(t.C));
				buffer->Indices.push_back(u16(t.B));
			}
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
	mesh->recalculateBoundingBox();
	return mesh;
}
} // namespace scene
} // namespace zaz
