// zaz::scene::CMY3DMeshFileLoader: MY3D scenes as lightmapped meshes.
#include "CMY3DMeshFileLoader.h"

#include "CByteCursor.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "my3dEmbeddedImage.h"
#include "osPrinter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
const u32 FileMagic = 0x4D593344;
const u16 FileVersion = 3;
const u16 SceneHeaderId = 0x1000, MaterialListId = 0x2000, MaterialHeaderId = 0x2100, TextureNameId = 0x2101;
const u16 MeshListId = 0x3000, MeshBlockId = 0x3100, VertsId = 0x3101, FacesId = 0x3102, TVertsId = 0x3103,
          TFacesId = 0x3104, FileEndId = 0xFFFF;
const size_t NameBytes = 256;
// These sizes let boundedCount limit the counts a scene states. A vertex takes 40 bytes: 12 of
// position, 16 that readMesh skips and 12 of normal. A face is three 4-byte corners, and a texture
// vertex is two 4-byte floats.
const size_t VertexBytes = 40, FaceBytes = 12, TVertexBytes = 8;

typedef CMeshBuffer<video::S3DVertex2TCoords> CLevelBuffer;

struct SFace
{
	u32 Corner[3];
};

bool fail(const std::string& message)
{
	os::Printer::log(message.c_str(), ELL_ERROR);
	return false;
}

std::string readName(CByteCursor& in)
{
	// One zeroed byte more than the field, so a name that fills all 256 bytes still ends in a zero
	// when it becomes a string.
	c8 name[NameBytes + 1] = {};
	in.readBytes(name, NameBytes);
	return name;
}

video::SColor readColor(CByteCursor& in)
{
	// Each channel takes four bytes in the file and only its low byte is kept. The reads are
	// separate declarators because those run in order, while constructor arguments may be
	// evaluated in any order.
	const u32 r = in.readU32(), g = in.readU32(), b = in.readU32(), a = in.readU32();
	return video::SColor(a & 0xff, r & 0xff, g & 0xff, b & 0xff);
}

//! Light map files end their stem in "LightingMap" or "_lm".
bool isLightmapName(const std::string& name)
{
	const size_t dot = name.rfind('.');
	const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
	if (dot == std::string::npos)
		return name.compare(0, 11, "LightingMap") == 0;
	return (stem.size() >= 11 && stem.compare(stem.size() - 11, 11, "LightingMap") == 0) ||
	       (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "_lm") == 0);
}

bool startsWith(const std::string& text, const char* start) { return text.compare(0, std::strlen(start), start) == 0; }

// Reads material and mesh blocks from the cursor it shares with readScene, and puts the results
// straight into the loader's two lists. Chunk ids are read one ahead: a finished block leaves the
// id that follows it in pending, and the caller decides from that what comes next. All materials
// must be read before the first mesh, since readMesh looks them up by index and holds a pointer
// into their list, which growth would invalidate.
class CSceneReader
{
public:
	CSceneReader(CByteCursor& in, video::IVideoDriver* driver, const core::stringc& basePath,
	             const core::stringc& lightmapBase, std::vector<SMyMaterialEntry>& materials,
	             std::vector<SMyMeshBufferEntry>& buffers)
	    : In(in), Driver(driver), BasePath(basePath), LightmapBase(lightmapBase), Materials(materials),
	      Buffers(buffers)
	{
	}

	// The header id of this material must already be consumed. On success pending holds the id
	// that follows the last texture. On failure the half-filled entry stays in the list until
	// clearEntries runs.
	bool readMaterial(u16& pending)
	{
		Materials.emplace_back();
		SMyMaterialEntry& m = Materials.back();
		SMyMaterialRecord& record = m.Record;
		record.Name = readName(In).c_str();
		record.MaterialIndex = In.readU32();
		record.AmbientColor = readColor(In);
		record.DiffuseColor = readColor(In);
		record.EmissiveColor = readColor(In);
		record.SpecularColor = readColor(In);
		In.skip(4);
		record.Transparency = In.readF32();
		record.TextureCount = In.readU32();
		const u32 textures = record.TextureCount;
		pending = In.readU16();
		bool lightmapSeen = false, mainSeen = false;
		// Each round handles the chunk whose id is already in pending, then reads the next id. A
		// chunk that is not a texture name is taken to be an embedded lightmap, and one that
		// cannot be read ends the load.
		for (u32 t = 0; t < textures && !In.ranOut(); ++t)
		{
			std::string name;
			if (pending == TextureNameId)
				name = readName(In);
			else
			{
				m.SecondTexture = my3d::readEmbeddedLightmap(In, Driver);
				if (!m.SecondTexture)
					return false;
				lightmapSeen = true;
			}
			// An embedded lightmap arrives here with an empty name and lightmapSeen set, so
			// applyTexture only sets the lightmap type and leaves the texture just stored alone.
			applyTexture(m, name, lightmapSeen, mainSeen);
			pending = In.readU16();
		}
		// A prefix in the material name outranks the type that the textures suggested, so this has
		// to follow the texture loop.
		if (startsWith(record.Name.c_str(), "AlphaChannel-"))
			m.Type = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
		else if (startsWith(record.Name.c_str(), "SphereMap-"))
			m.Type = video::EMT_SPHERE_MAP;
		return true;
	}

	bool readMesh(u16& pending)
	{
		In.skip(NameBytes);
		const u32 materialIndex = In.readU32();
		const u32 channels = In.readU32();
		if (In.readU16() != VertsId)
			return fail("Can not find MY3D_VERTS_ID, loading failed!");
		// The normals are sized from positions, which works because the declarators are
		// initialized from left to right. Both lists then share one index per vertex.
		std::vector<core::vector3df> positions(In.boundedCount(In.readS32(), VertexBytes)), normals(positions.size());
		for (size_t v = 0; v < positions.size(); ++v)
		{
			positions[v] = In.readVector3();
			In.skip(16);
			normals[v] = In.readVector3();
		}
		if (In.readU16() != FacesId)
			return fail("Can not find MY3D_FACES_ID, loading failed!");
		const std::vector<SFace> faces = readFaces();
		std::vector<core::vector2df> tverts[2];
		std::vector<SFace> tfaces[2];
		// Channels beyond the second are parsed in full but not kept, because the vertex format
		// has two texture coordinates and the cursor must still reach the next block.
		for (u32 c = 0; c < channels; ++c)
		{
			if (In.readU16() != TVertsId)
				return fail("Can not find MY3D_TVERTS_ID (" + std::to_string(c) + "texture channel), loading failed!");
			const u32 count = In.boundedCount(In.readS32(), TVertexBytes);
			for (u32 i = 0; i < count; ++i)
			{
				const core::vector2df uv = In.readVector2();
				if (c < 2)
					tverts[c].push_back(uv);
			}
			if (In.readU16() != TFacesId)
				return fail("Can not find MY3D_TFACES_ID (" + std::to_string(c) + "texture channel), loading failed!");
			std::vector<SFace> channelFaces = readFaces();
			if (c < 2)
				tfaces[c] = std::move(channelFaces);
			// Checked once per channel, so that a large channel count cannot keep the loop going
			// on an exhausted cursor.
			if (In.ranOut())
				return fail("MY3D: the scene ends inside a mesh, loading failed!");
		}
		if (In.ranOut())
			return fail("MY3D: the scene ends inside a mesh, loading failed!");

		// A buffer is chosen only once the whole mesh has been read, so a mesh that fails above
		// leaves no buffer behind and no partial geometry in a shared one.
		const SMyMaterialEntry* entry = materialByIndex(materialIndex);
		CLevelBuffer* buffer = bufferFor(materialIndex, entry, positions.size());
		// Taken from the buffer rather than the entry, because dress may have replaced the entry's
		// type with a transparent one.
		const video::E_MATERIAL_TYPE type = buffer->Material.MaterialType;
		video::SColor colour = buffer->Material.DiffuseColor;
		if (entry && (type == video::EMT_TRANSPARENT_VERTEX_ALPHA || type == video::EMT_TRANSPARENT_REFLECTION_2_LAYER))
		{
			// Opacity is folded into all four channels of the vertex colour. With a transparency
			// of 0.25, f is 0.75 and a channel of 200 becomes 150. The clamps keep a transparency
			// outside 0 to 1 from leaving the byte range.
			const f32 f = std::min(std::max(1.f - entry->Record.Transparency, 0.f), 1.f);
			auto scaled = [f](u32 c) { return u32(std::min(std::max(f32(c) * f, 0.f), 255.f)); };
			const video::SColor& diffuse = entry->Record.DiffuseColor;
			colour = video::SColor(scaled(diffuse.getAlpha()), scaled(diffuse.getRed()), scaled(diffuse.getGreen()),
			                       scaled(diffuse.getBlue()));
		}
		// These materials keep back face culling on, so the far side is shown by a second triangle
		// with its own normals, which doubles the vertices per face to six.
		const bool twoSided = type == video::EMT_TRANSPARENT_ALPHA_CHANNEL;
		for (size_t k = 0; k < faces.size(); ++k)
		{
			// Intended: unsafe input: a face naming a vertex its mesh lacks, or a texture corner its channel lacks, was read past the lists; such a face is left out, such a corner reads (0, 0).
			// Faces that 16-bit indices cannot reach are left out as well.
			if (!faceFits(faces[k], positions.size()) ||
			    buffer->Vertices.size() + (twoSided ? 6 : 3) > 65536)
				continue;
			// Vertices are not shared between faces, because positions and texture coordinates
			// have separate face lists and one position may carry different coordinates in each
			// face.
			video::S3DVertex2TCoords corners[3];
			for (u32 c = 0; c < 3; ++c)
			{
				const u32 v = faces[k].Corner[c];
				corners[c] = video::S3DVertex2TCoords(video::S3DVertex(positions[v], normals[v], colour,
				                                                       channelCoord(tverts[0], tfaces[0], k, c)));
				corners[c].TCoords2 = channelCoord(tverts[1], tfaces[1], k, c);
			}
			// The corners go in backwards, which reverses the file's winding; the back triangle
			// below uses the file's own order and so faces the other way.
			for (u32 c : {2u, 1u, 0u})
				append(*buffer, corners[c]);
			if (twoSided)
				for (u32 c : {0u, 1u, 2u})
				{
					video::S3DVertex2TCoords back = corners[c];
					back.Normal = -back.Normal;
					append(*buffer, back);
				}
		}
		// Read last, since readScene tests this id to see whether another mesh follows.
		pending = In.readU16();
		return true;
	}

private:
	// Sorts a texture into a slot by its name and by what came before it. For example, "wall.jpg"
	// becomes the main texture with a solid type, and a following "wall_lm.png" becomes the second
	// texture with a lightmap type. Two ordinary names give a main texture and a reflection layer
	// instead.
	void applyTexture(SMyMaterialEntry& m, const std::string& name, bool& lightmapSeen, bool& mainSeen)
	{
		if (isLightmapName(name) && !lightmapSeen)
		{
			// The mipmap option belongs to the driver and affects other textures too, so it is
			// switched off only while the lightmap loads and then put back as it was.
			const bool mipMaps = Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
			Driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
			m.SecondTexturePath = LightmapBase + "Lightmaps/" + name.c_str();
			if (!name.empty())
				m.SecondTexture = Driver->getTexture(m.SecondTexturePath);
			Driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, mipMaps);
			m.Type = video::EMT_LIGHTMAP_M2;
			lightmapSeen = true;
		}
		else if (lightmapSeen)
			m.Type = video::EMT_LIGHTMAP_M2;
		else if (mainSeen)
		{
			m.SecondTexturePath = LightmapBase + name.c_str();
			if (!name.empty())
				m.SecondTexture = Driver->getTexture(m.SecondTexturePath);
			m.Type = video::EMT_REFLECTION_2_LAYER;
		}
		else
		{
			m.MainTexturePath = BasePath + name.c_str();
			if (!name.empty())
				m.MainTexture = Driver->getTexture(m.MainTexturePath);
			m.Type = video::EMT_SOLID;
			mainSeen = true;
		}
	}

	std::vector<SFace> readFaces()
	{
		std::vector<SFace> faces(In.boundedCount(In.readS32(), FaceBytes));
		for (SFace& f : faces)
			for (u32& c : f.Corner)
				c = In.readU32();
		return faces;
	}

	static bool faceFits(const SFace& f, size_t vertices)
	{
		return f.Corner[0] < vertices && f.Corner[1] < vertices && f.Corner[2] < vertices;
	}

	//! Corner c of texture face k of a channel; (0, 0) where the channel has none.
	static core::vector2df channelCoord(const std::vector<core::vector2df>& tverts, const std::vector<SFace>& tfaces,
	                                    size_t k, u32 c)
	{
		if (k >= tfaces.size() || tfaces[k].Corner[c] >= tverts.size())
			return core::vector2df(0.f, 0.f);
		return tverts[tfaces[k].Corner[c]];
	}

	static void append(CLevelBuffer& buffer, const video::S3DVertex2TCoords& v)
	{
		// The index is the vertex count before the push. The narrowing to 16 bits holds because
		// readMesh stops at 65536 vertices, which makes 65535 the highest index.
		buffer.Indices.push_back(u16(buffer.Vertices.size()));
		buffer.Vertices.push_back(v);
	}

	// Matches the index stored in the material record, not its place in the list; the first match
	// wins. Null is a valid result, for which dress applies a plain white material.
	const SMyMaterialEntry* materialByIndex(u32 index) const
	{
		for (const SMyMaterialEntry& m : Materials)
			if (m.Record.MaterialIndex == index)
				return &m;
		return nullptr;
	}

	// Meshes of one material share a buffer while there is room by the driver's limit. Only the
	// first buffer of that material is tried; if it is too full, a new one is made. The reference
	// from new belongs to Buffers and is dropped in clearEntries.
	CLevelBuffer* bufferFor(u32 materialIndex, const SMyMaterialEntry* entry, size_t vertices)
	{
		for (const SMyMeshBufferEntry& b : Buffers)
			if (b.MaterialId == s32(materialIndex))
			{
				if (b.Buffer->Vertices.size() + vertices <= Driver->getMaximalPrimitiveCount())
					return b.Buffer;
				break;
			}
		CLevelBuffer* buffer = new CLevelBuffer();
		dress(buffer->Material, entry);
		Buffers.push_back({s32(materialIndex), buffer});
		return buffer;
	}

	// Fills a new buffer's material in stages, where later steps override earlier ones: lightmap
	// defaults, then the entry's type, textures and colours, then transparency, and last the
	// fallback to a solid type.
	static void dress(video::SMaterial& material, const SMyMaterialEntry* entry)
	{
		material.setMaterialType(video::EMT_LIGHTMAP_M2);
		material.setFlag(video::EMF_WIREFRAME, false);
		material.setFlag(video::EMF_LIGHTING, false);
		if (!entry)
		{
			material.setAmbientColor(video::SColor(255, 255, 255, 255));
			material.setDiffuseColor(video::SColor(255, 255, 255, 255));
			material.setEmissiveColor(video::SColor(0, 0, 0, 0));
			material.setSpecularColor(video::SColor(0, 0, 0, 0));
		}
		else
		{
			material.setMaterialType(entry->Type);
			const bool reflection = entry->Type == video::EMT_REFLECTION_2_LAYER;
			if (reflection)
				material.setFlag(video::EMF_LIGHTING, true);
			// A reflection material has its layers swapped: the second texture goes to stage 0 and
			// the main one to stage 1.
			material.setTexture(0, reflection ? entry->SecondTexture : entry->MainTexture);
			material.setTexture(1, reflection ? entry->MainTexture : entry->SecondTexture);
			if (entry->Type == video::EMT_TRANSPARENT_ALPHA_CHANNEL)
			{
				material.setFlag(video::EMF_BACK_FACE_CULLING, true);
				material.setFlag(video::EMF_LIGHTING, true);
			}
			else if (entry->Type == video::EMT_SPHERE_MAP)
				material.setFlag(video::EMF_LIGHTING, true);
			material.setAmbientColor(entry->Record.AmbientColor);
			material.setDiffuseColor(entry->Record.DiffuseColor);
			material.setEmissiveColor(entry->Record.EmissiveColor);
			material.setSpecularColor(entry->Record.SpecularColor);
			if (entry->Record.Transparency != 0.f)
			{
				// Any transparency other than zero replaces the type chosen above. The early
				// return keeps the solid fallback below from undoing this when there is no second
				// texture.
				material.setMaterialType(reflection ? video::EMT_TRANSPARENT_REFLECTION_2_LAYER
				                                    : video::EMT_TRANSPARENT_VERTEX_ALPHA);
				material.setFlag(video::EMF_LIGHTING, reflection);
				material.setFlag(video::EMF_BACK_FACE_CULLING, reflection);
				return;
			}
		}
		// A two-layer type needs a second texture. Without one the material becomes solid and lit,
		// as there is no lightmap to supply the light. The two excluded types work with one
		// texture.
		if (!material.getTexture(1) && material.MaterialType != video::EMT_TRANSPARENT_ALPHA_CHANNEL &&
		    material.MaterialType != video::EMT_SPHERE_MAP)
		{
			material.setMaterialType(video::EMT_SOLID);
			material.setFlag(video::EMF_LIGHTING, true);
		}
	}

	CByteCursor& In;
	video::IVideoDriver* Driver;
	core::stringc BasePath, LightmapBase;
	// These refer to the loader's own lists, so what is read here can still be looked up through
	// the loader after this reader is gone.
	std::vector<SMyMaterialEntry>& Materials;
	std::vector<SMyMeshBufferEntry>& Buffers;
};

// Walks the scene in its fixed order: header, materials, meshes. On success pending holds the id
// that stopped the mesh loop, which createMesh compares with the end marker.
bool readScene(CByteCursor& in, CSceneReader& reader, u16& pending)
{
	// Intended: unsafe input: a cut scene was read on past its end; counts are bounded by the bytes left, and a scene cut inside a block is refused with a log line.
	if (in.readU32() != FileMagic || in.readU16() != FileVersion)
		return fail("Bad MY3D file header, loading failed!");
	if (in.readU16() != SceneHeaderId)
		return fail("Cannot find MY3D_SCENE_HEADER_ID, loading failed!");
	in.skip(32);
	const s32 materialCount = in.readS32();
	const s32 meshCount = in.readS32();
	if (in.readU16() != MaterialListId)
		return fail("Can not find MY3D_MAT_LIST_ID, loading failed!");
	pending = in.readU16();
	// The counts are signed, so a negative one runs no rounds. With no materials, the id already
	// in pending must be that of the mesh list.
	for (s32 m = 0; m < materialCount; ++m)
	{
		if (pending != MaterialHeaderId || in.ranOut())
			return fail("Cannot find MY3D_MAT_HEADER_ID, loading failed!");
		if (!reader.readMaterial(pending))
			return false;
	}
	if (pending != MeshListId)
		return fail("Can not find MY3D_MESH_LIST_ID, loading failed!");
	pending = in.readU16();
	// The stated count is only an upper limit. If it says five but the end marker follows the
	// third mesh, the loop stops there and the three meshes are kept.
	for (s32 m = 0; m < meshCount && pending == MeshBlockId && !in.ranOut(); ++m)
		if (!reader.readMesh(pending))
			return false;
	return true;
}
} // namespace

CMY3DMeshFileLoader::CMY3DMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
	if (FileSystem)
		FileSystem->grab();
}

CMY3DMeshFileLoader::~CMY3DMeshFileLoader()
{
	clearEntries();
	if (FileSystem)
		FileSystem->drop();
}

bool CMY3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".my3d");
}

// Drops the results of the previous load first, so entries and uncounted buffer pointers obtained
// from the getters must not be used across a call.
IAnimatedMesh* CMY3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	clearEntries();
	if (!file)
		return nullptr;
	// Noted before the file is read, because a scene may begin part way into it; the cursor is
	// then moved to the same place.
	const long start = file->getPos();
	std::string bytes;
	if (!CByteCursor::readWholeFile(file, bytes))
		return nullptr;
	CByteCursor in(std::move(bytes));
	in.seek(size_t(start));

	const core::stringc basePath = FileSystem->getFileDir(file->getFileName()) + "/";
	// The attribute replaces the scene's own folder for second textures only; main textures still
	// come from basePath. No separator is added to it, so its value must end in one.
	const core::stringc texturePath = SceneManager->getParameters()->getAttributeAsString("MY3D_TexturePath");
	CSceneReader reader(in, SceneManager->getVideoDriver(), basePath, texturePath.size() ? texturePath : basePath,
	                    MaterialEntries, MeshBufferEntries);
	u16 pending = 0;
	if (!readScene(in, reader, pending))
		return nullptr;
	SMesh* mesh = new SMesh();
	for (const SMyMeshBufferEntry& entry : MeshBufferEntries)
	{
		// Each buffer's box has to be current before the mesh works out its own box from them.
		entry.Buffer->recalculateBoundingBox();
		mesh->addMeshBuffer(entry.Buffer);
	}
	mesh->recalculateBoundingBox();
	// A missing end marker is only worth a warning, since the meshes before it were read whole.
	if (pending != FileEndId)
		os::Printer::log("Loading finished, but can not find MY3D_FILE_END_ID token.", ELL_WARNING);
	SAnimatedMesh* animated = new SAnimatedMesh(mesh);
	// The animated mesh holds its own reference, so the one from new is given up here.
	mesh->drop();
	return animated;
}
const core::array<ISceneNode*>& CMY3DMeshFileLoader::getChildNodes() const { return ChildNodes; }

// The pointer leads into the loader's list and is valid until the next load or the loader's end.
// Null means that no material has this index.
SMyMaterialEntry* CMY3DMeshFileLoader::getMaterialEntryByIndex(u32 matIndex)
{
	for (SMyMaterialEntry& entry : MaterialEntries)
		if (entry.Record.MaterialIndex == matIndex)
			return &entry;
	return nullptr;
}

// Where a material was spread over several buffers, this gives the first. No reference is added
// for the caller, who must grab the buffer to keep it past the next load.
CMeshBuffer<video::S3DVertex2TCoords>* CMY3DMeshFileLoader::getMeshBufferByMaterialIndex(u32 matIndex)
{
	for (const SMyMeshBufferEntry& entry : MeshBufferEntries)
		if (entry.MaterialId == s32(matIndex))
			return entry.Buffer;
	return nullptr;
}

void CMY3DMeshFileLoader::clearEntries()
{
	// The entries hold a reference to their buffers, so that they stay valid whatever becomes of the
	// mesh that was made of them.
	for (const SMyMeshBufferEntry& entry : MeshBufferEntries)
		entry.Buffer->drop();
	MeshBufferEntries.clear();
	MaterialEntries.clear();
	ChildNodes.clear();
}
} // namespace scene
} // namespace zaz
