// zaz::scene::CCSMLoader: Cartography Shop levels as lightmapped meshes.
#include "CCSMLoader.h"

#include "CMeshBuffer.h"
#include "CSMFile.h"
#include "IAttributes.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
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

void registerLightMaps(video::IVideoDriver* driver, const CSMFile& level, const c8* prefix)
{
	for (u32 i = 0; i < level.lightMaps.size(); ++i)
	{
		const LightMap& map = *level.lightMaps[i];
		const core::stringc name = lightMapName(prefix, s32(i + 1));
		os::Printer::log("CCSMLoader loading light map", name.c_str(), ELL_INFORMATION);
		// A map whose size the file could not hold was left without pixels.
		if (!map.pixels)
			continue;
		video::IImage* image = driver->createImageFromData(
		    video::ECF_A8R8G8B8, core::dimension2d<s32>(map.width, map.height), map.pixels, false, true);
		if (!image)
			continue;
		driver->addTexture(name.c_str(), image);
		image->drop();
	}
}

video::S3DVertex2TCoords levelVertex(const Vertex& v)
{
	video::S3DVertex2TCoords out;
	out.Pos = v.position;
	out.Normal = v.normal;
	out.Color = video::SColor(255, v.color.red & 0xff, v.color.green & 0xff, v.color.blue & 0xff);
	out.TCoords = core::vector2df(v.textureCoords.X, v.textureCoords.Y);
	// The light maps' rows run the other way from the textures'.
	out.TCoords2 = core::vector2df(v.lightMapCoords.X, -v.lightMapCoords.Y);
	return out;
}

bool indexIsAddressable(s32 index, size_t vertexCount)
{
	return index >= 0 && size_t(index) < vertexCount && size_t(index) < AddressableVertices;
}

//! One lightmapped buffer of a surface, owned by the caller.
IMeshBuffer* createSurfaceBuffer(video::IVideoDriver* driver, const Surface& surface, const CSMFile& level,
                                 const core::stringc& textureRoot, const c8* lightMapPrefix)
{
	auto* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
	video::SMaterial& material = buffer->Material;
	material.setTexture(0, driver->getTexture(textureRoot + "/" + surface.textureName));
	// Only light maps the file holds were registered: any other number names no texture.
	if (surface.lightMapId >= 1 && u32(surface.lightMapId) <= level.lightMaps.size())
		material.setTexture(1, driver->getTexture(lightMapName(lightMapPrefix, surface.lightMapId)));
	material.setFlag(video::EMF_LIGHTING, false);
	material.setMaterialType(video::EMT_LIGHTMAP_M4);
	const size_t vertexCount = surface.vertices.size();
	for (u32 i = 0; i < vertexCount; ++i)
		buffer->Vertices.push_back(levelVertex(*surface.vertices[i]));
	// The level's fronts are counter-clockwise: each triangle is turned to the loaders' clockwise.
	for (u32 i = 0; i < surface.triangles.size(); ++i)
	{
		const Triangle& t = surface.triangles[i];
		if (!indexIsAddressable(t.a, vertexCount) || !indexIsAddressable(t.b, vertexCount) ||
		    !indexIsAddressable(t.c, vertexCount))
			continue;
		buffer->Indices.push_back(u16(t.a));
		buffer->Indices.push_back(u16(t.c));
		buffer->Indices.push_back(u16(t.b));
	}
	buffer->recalculateBoundingBox();
	return buffer;
}
} // namespace

CCSMLoader::CCSMLoader(ISceneManager* manager, io::IFileSystem*) : SceneManager(manager) {}

bool CCSMLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".csm");
}

IAnimatedMesh* CCSMLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	// The reader of createCSMMesh lets this reference go.
	file->grab();
	IMesh* mesh = createCSMMesh(file);
	if (!mesh)
		return nullptr;
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_CSM);
	mesh->drop();
	return animated;
}

IMesh* CCSMLoader::createCSMMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	CSMFile level;
	BinaryFileReader reader(file, true);
	// Any file reads as a level: what it lacks reads as nothing.
	level.clear();
	level.load(&reader);
	const core::stringc root = SceneManager->getParameters()->getAttributeAsString(TexturePathParameter);
	return createDazizidoMesh(&level, root, file->getFileName());
}

IMesh* CCSMLoader::createDazizidoMesh(const CSMFile* csmFile, core::stringc textureRoot, const c8* lightMapPrefix)
{
	SMesh* mesh = new SMesh();
	if (!csmFile)
		return mesh;
	const CSMFile& level = *csmFile;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	registerLightMaps(driver, level, lightMapPrefix);
	for (u32 m = 0; m < level.meshes.size(); ++m)
		for (u32 s = 0; s < level.meshes[m]->surfaces.size(); ++s)
		{
			IMeshBuffer* buffer =
			    createSurfaceBuffer(driver, *level.meshes[m]->surfaces[s], level, textureRoot, lightMapPrefix);
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
	mesh->recalculateBoundingBox();
	return mesh;
}
} // namespace scene
} // namespace zaz
