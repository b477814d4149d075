// zaz::scene::COCTLoader: OCT levels as lightmapped meshes, and their lights as light scene nodes.
#include "COCTLoader.h"

#include "CByteCursor.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "CMeshFrameTurn.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "osPrinter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
const size_t HeaderBytes = 20, VertexBytes = 28, FaceBytes = 32, TextureBytes = 68, LightBytes = 28;
const u32 LightmapSide = 128;
const size_t LightmapBytes = 4 + LightmapSide * LightmapSide * 3;
const size_t TextureNameBytes = 64;
const u32 AddressableVertices = 65536;

typedef CMeshBuffer<video::S3DVertex2TCoords> CLevelBuffer;

struct SHeader
{
	u32 Vertices = 0, Faces = 0, Textures = 0, Lightmaps = 0, Lights = 0;
};

struct SVertex
{
	core::vector2df Tex, Lightmap;
	core::vector3df Pos;
};

struct SFace
{
	u32 First = 0, Count = 0;
	s32 Texture = -1, Lightmap = -1;
};

struct SLevel
{
	SHeader Header;
	std::vector<SVertex> Vertices;
	std::vector<SFace> Faces;
	//! By record id; a slot no record fills keeps an empty name or no pixels.
	std::vector<std::string> TextureNames;
	std::vector<std::string> Lightmaps;
};

SHeader readHeader(CByteCursor& in)
{
	SHeader h;
	h.Vertices = in.readU32();
	h.Faces = in.readU32();
	h.Textures = in.readU32();
	h.Lightmaps = in.readU32();
	h.Lights = in.readU32();
	return h;
}

bool fail(const c8* why)
{
	os::Printer::log(why, ELL_ERROR);
	return false;
}

bool readLevel(CByteCursor& in, SLevel& level)
{
	SHeader& h = level.Header = readHeader(in);
	const u64 needed = u64(h.Vertices) * VertexBytes + u64(h.Faces) * FaceBytes + u64(h.Textures) * TextureBytes +
	                   u64(h.Lightmaps) * LightmapBytes + u64(h.Lights) * LightBytes;
	if (in.ranOut() || needed > in.left())
		return fail("OCT: the level ends before its counts say");
	level.Vertices.resize(h.Vertices);
	for (SVertex& v : level.Vertices)
	{
		v.Tex = in.readVector2();
		v.Lightmap = in.readVector2();
		v.Pos = in.readVector3();
	}
	level.Faces.resize(h.Faces);
	for (SFace& f : level.Faces)
	{
		f.First = in.readU32();
		f.Count = in.readU32();
		f.Texture = in.readS32();
		f.Lightmap = in.readS32();
		in.skip(16);
		if (u64(f.First) + f.Count > h.Vertices)
			return fail("OCT: a face names vertices the level does not have");
	}
	// Records fill the slot of their own id; an id past the table is left out.
	level.TextureNames.resize(h.Textures);
	for (u32 i = 0; i < h.Textures; ++i)
	{
		const u32 id = in.readU32();
		c8 name[TextureNameBytes + 1] = {};
		in.readBytes(name, TextureNameBytes);
		if (id < h.Textures)
		{
			level.TextureNames[id] = name;
			std::replace(level.TextureNames[id].begin(), level.TextureNames[id].end(), '\\', '/');
		}
	}
	level.Lightmaps.resize(h.Lightmaps);
	for (u32 i = 0; i < h.Lightmaps; ++i)
	{
		const u32 id = in.readU32();
		std::string texels(LightmapBytes - 4, '\0');
		in.readBytes(&texels[0], texels.size());
		if (id < h.Lightmaps)
			level.Lightmaps[id] = texels;
	}
	return true;
}

core::vector3df faceNormal(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
	core::vector3df n = (c - a).crossProduct(b - a);
	const f32 lengthSquared = n.getLengthSQ();
	if (lengthSquared != 0.f)
		n *= 1.f / std::sqrt(lengthSquared);
	return n;
}

void addFace(CLevelBuffer& buffer, const SVertex* corners, u32 n, bool textured)
{
	// A face that 16-bit indices cannot reach in its buffer is left out.
	if (buffer.Vertices.size() + n > AddressableVertices)
		return;
	const core::vector3df normal = faceNormal(corners[0].Pos, corners[1].Pos, corners[2].Pos);
	const u16 base = u16(buffer.Vertices.size());
	for (u32 k = 0; k < n; ++k)
	{
		video::S3DVertex2TCoords v(video::S3DVertex(corners[k].Pos, normal, video::SColor(0, 255, 255, 255),
		                                            textured ? corners[k].Tex : corners[k].Lightmap));
		v.TCoords2 = textured ? corners[k].Lightmap : core::vector2df(0.f, 0.f);
		buffer.Vertices.push_back(v);
	}
	// Triangles walk in from both ends of the polygon and keep its winding: a quad 0, 1, 2, 3 gives
	// (3, 0, 1) and (3, 1, 2).
	u32 lo = 0, hi = n - 1;
	for (u32 k = 0; k + 2 < n; ++k)
	{
		const u32 third = k % 2 == 0 ? lo + 1 : hi - 1;
		buffer.Indices.push_back(u16(base + hi));
		buffer.Indices.push_back(u16(base + lo));
		buffer.Indices.push_back(u16(base + third));
		if (k % 2 == 0)
			++lo;
		else
			--hi;
	}
}

//! Texture slot i, found by its name or else next to the level.
video::ITexture* loadTexture(video::IVideoDriver* driver, io::IFileSystem* fileSystem, const std::string& fileName,
                             const core::stringc& levelName)
{
	if (fileName.empty())
		return nullptr;
	const core::stringc name(fileName.c_str());
	return driver->getTexture(fileSystem->existFile(name) ? name : fileSystem->getFileDir(levelName) + "/" + name);
}

//! Light map slot i as a texture named after the level; the driver makes it without mip-maps.
video::ITexture* makeLightmap(video::IVideoDriver* driver, const std::string& texels, u32 slot,
                              const core::stringc& levelName)
{
	if (texels.empty())
		return nullptr;
	video::CImage* image = new video::CImage(video::ECF_R8G8B8, core::dimension2d<s32>(LightmapSide, LightmapSide));
	// Columns vary slowest; each texel is blue, green, red.
	for (u32 x = 0; x < LightmapSide; ++x)
		for (u32 y = 0; y < LightmapSide; ++y)
		{
			const u8* t = reinterpret_cast<const u8*>(texels.data()) + 384 * x + 3 * y;
			image->setPixel(x, y, video::SColor(255, t[2], t[1], t[0]));
		}
	core::stringc name = levelName + ".lightmap.";
	name += core::stringc(slot + 1);
	const bool mipMaps = driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	video::ITexture* texture = driver->addTexture(name.c_str(), image);
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, mipMaps);
	image->drop();
	return texture;
}
} // namespace

COCTLoader::COCTLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
	if (FileSystem)
		FileSystem->grab();
}

COCTLoader::~COCTLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool COCTLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".oct");
}

IAnimatedMesh* COCTLoader::createMesh(io::IReadFile* file)
{
	std::string bytes;
	if (!CByteCursor::readWholeFile(file, bytes))
		return nullptr;
	CByteCursor in(std::move(bytes));
	SLevel level;
	if (!readLevel(in, level))
		return nullptr;
	const s32 T = s32(level.Header.Textures), L = s32(level.Header.Lightmaps);

	// The grid of (T + 1) x (L + 1) buffers, column 0 and row 0 for faces without a texture or a light
	// map; only the cells faces use are made, so that a level of many textures and light maps costs no
	// more than the faces it has.
	const u64 columns = u64(T) + 1;
	std::map<u64, CLevelBuffer*> grid;
	for (const SFace& face : level.Faces)
	{
		if (face.Count < 3)
			continue;
		const s32 t = std::max(std::min(face.Texture, T - 1), -1);
		const s32 l = std::max(std::min(face.Lightmap, L - 1), -1);
		CLevelBuffer*& buffer = grid[u64(l + 1) * columns + u64(t + 1)];
		if (!buffer)
		{
			buffer = new CLevelBuffer();
			buffer->Material.setMaterialType(video::EMT_LIGHTMAP);
			buffer->Material.setFlag(video::EMF_LIGHTING, false);
		}
		addFace(*buffer, &level.Vertices[face.First], face.Count, t != -1);
	}

	// Every texture and light map of the level, in slot order, whether a face uses it or not.
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const core::stringc levelName = file->getFileName();
	std::vector<video::ITexture*> textures, lightmaps;
	for (u32 i = 0; i < u32(T); ++i)
		textures.push_back(loadTexture(driver, FileSystem, level.TextureNames[i], levelName));
	for (u32 i = 0; i < u32(L); ++i)
		lightmaps.push_back(makeLightmap(driver, level.Lightmaps[i], i, levelName));
	SMesh* mesh = new SMesh();
	for (const auto& cell : grid)
	{
		const u64 column = cell.first % columns, row = cell.first / columns;
		video::ITexture* texture = column ? textures[column - 1] : nullptr;
		video::ITexture* lightmap = row ? lightmaps[row - 1] : nullptr;
		if (!texture)
			std::swap(texture, lightmap);
		CLevelBuffer* buffer = cell.second;
		video::SMaterial& material = buffer->Material;
		material.setTexture(0, texture);
		material.setTexture(1, lightmap);
		if (!lightmap)
		{
			material.setMaterialType(video::EMT_SOLID);
			material.setFlag(video::EMF_LIGHTING, true);
		}
		// Buffers without triangles or without any picture are left out; the others keep grid order.
		if (texture && buffer->getIndexCount())
			mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		mesh->getMeshBuffer(i)->recalculateBoundingBox();
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_OCT);
	mesh->drop();
	return animated;
}

void COCTLoader::OCTLoadLights(io::IReadFile* file, ISceneNode* parent, f32 lightRadius, f32 intensityFactor,
                               bool seekToStart)
{
	if (!file || (seekToStart && !file->seek(0)))
		return;
	std::string bytes;
	const long start = file->getPos();
	if (!CByteCursor::readWholeFile(file, bytes))
		return;
	CByteCursor in(std::move(bytes));
	in.seek(size_t(start));
	const SHeader h = readHeader(in);
	in.skip(size_t(u64(h.Vertices) * VertexBytes + u64(h.Faces) * FaceBytes + u64(h.Textures) * TextureBytes +
	               u64(h.Lightmaps) * LightmapBytes));
	for (u32 i = 0; i < h.Lights && in.left() >= LightBytes; ++i)
	{
		// The record's second and third values change places.
		const core::vector3df stored = in.readVector3();
		core::vector3df p(stored.X, stored.Z, stored.Y);
		// Intended: wrong result: the level a light belongs to is mirrored in X into the engine's frame, so a light left in the file's frame lit the mirror place of the one it was made for.
		CMeshFrameTurn::turnPoint(p);
		const f32 r = in.readF32(), g = in.readF32(), b = in.readF32();
		const f32 k = intensityFactor * f32(in.readU32());
		SceneManager->addLightSceneNode(parent, p, video::SColorf(k * r, k * g, k * b, 1.f), lightRadius, -1);
	}
}
} // namespace scene
} // namespace zaz
