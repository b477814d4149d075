// zaz::scene::C3DSMeshFileLoader: the chunk walk, material records, objects and the buffers they fill.
#include "C3DSMeshFileLoader.h"

#include "../../io/towardZero.h"
#include "CMeshBuffer.h"
#include "IFileSystem.h"
#include "IMeshManipulator.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "binaryCursor.h"
#include "osPrinter.h"

#include <cstring>
#include <memory>

namespace zaz
{
namespace scene
{
namespace
{
enum EChunk : u16
{
	MAIN = 0x4D4D,
	VERSION = 0x0002,
	EDITOR = 0x3D3D,
	MATERIAL = 0xAFFF,
	OBJECT = 0x4000,
	KEYFRAMER = 0xB000,
	KEYFRAME_HEADER = 0xB00A,
	KEYFRAME_OBJECT_NODE = 0xB002,
	TRIANGLE_MESH = 0x4100,
	VERTICES = 0x4110,
	FACES = 0x4120,
	FACE_MATERIAL = 0x4130,
	TEXTURE_COORDS = 0x4140,
	MAT_NAME = 0xA000,
	MAT_AMBIENT = 0xA010,
	MAT_DIFFUSE = 0xA020,
	MAT_SPECULAR = 0xA030,
	MAT_SHININESS = 0xA040,
	MAT_TRANSPARENCY = 0xA050,
	MAT_TWO_SIDED = 0xA081,
	MAT_WIRE = 0xA085,
	MAT_SHADING = 0xA100,
	MAT_MAP_FILE = 0xA300,
	COLOR_F32 = 0x0010,
	COLOR_U8 = 0x0011,
	COLOR_GAMMA_U8 = 0x0012,
	COLOR_GAMMA_F32 = 0x0013,
	PERCENT_S16 = 0x0030,
	PERCENT_F32 = 0x0031,
};

//! The map chunks, by their slot: texture, specular, opacity, reflection and bump map.
const u16 MapChunks[5] = {0xA200, 0xA204, 0xA210, 0xA220, 0xA230};
//! Containers nest no deeper than this in any file the format's tools write.
const u32 MaxDepth = 16;
const u32 HeaderSize = 6;

//! The next chunk of parent: its id and a cursor over its data. False at the end of parent, and for a
//! chunk whose length does not even cover its header, which would make no progress: the walk ends there.
//! A chunk running past its parent is cut at the parent's end.
bool nextChunk(SBinaryCursor& parent, u16& id, SBinaryCursor& body)
{
	if (parent.left() < HeaderSize)
		return false;
	id = parent.u16le();
	const s32 length = parent.s32le();
	if (length < static_cast<s32>(HeaderSize))
	{
		os::Printer::log("3ds chunk shorter than its header, the rest of its parent is skipped.", ELL_WARNING);
		return false;
	}
	body = parent.take(static_cast<u32>(length) - HeaderSize);
	return true;
}

//! A colour sub-chunk: false, with a warning, for an id that holds no colour.
bool readColorChunk(SBinaryCursor& chunk, video::SColor& out)
{
	os::Printer::log("Load color chunk.");
	u16 id;
	SBinaryCursor body(nullptr, 0, 0);
	if (!nextChunk(chunk, id, body))
		return false;
	if (id == COLOR_F32 || id == COLOR_GAMMA_F32)
	{
		u8 rgb[3];
		for (u8& c : rgb)
			c = io::lowByteTowardZero(body.f32le() * 255.f);
		out = video::SColor(255, rgb[0], rgb[1], rgb[2]);
	}
	else if (id == COLOR_U8 || id == COLOR_GAMMA_U8)
	{
		const u8 r = body.u8le(), g = body.u8le(), b = body.u8le();
		out = video::SColor(255, r, g, b);
	}
	else
	{
		os::Printer::log("Unknown size of color chunk in 3Ds file.", ELL_WARNING);
		return false;
	}
	return body.whole();
}

//! A percentage sub-chunk: false, with a warning, for an id that holds no percentage.
bool readPercentageChunk(SBinaryCursor& chunk, f32& out)
{
	os::Printer::log("Load percentage chunk.");
	u16 id;
	SBinaryCursor body(nullptr, 0, 0);
	if (!nextChunk(chunk, id, body))
		return false;
	if (id == PERCENT_S16)
		out = static_cast<s16>(body.u16le()) * 0.01f;
	else if (id == PERCENT_F32)
		out = body.f32le();
	else
	{
		os::Printer::log("Unknown percentage chunk in 3Ds file.", ELL_WARNING);
		return false;
	}
	return body.whole();
}

//! The keyframer's sub-chunks and what reading each one logs; their data is animation this static mesh
//! does not use.
struct SKeyframerChunk
{
	u16 Id;
	const c8* Message;
};
const SKeyframerChunk KeyframerChunks[] = {
    {KEYFRAME_OBJECT_NODE, "Load object tag."},  {0xB008, "Load keyframe segment."},
    {0xB009, "Load keyframe current time."},     {0xB010, "Load keyframe node header."},
    {0xB013, "Load pivot point."},               {0xB014, "Load bounding box."},
    {0xB015, "Load morph smooth."},              {0xB020, "Load track chunk."},
    {0xB021, "Load track chunk."},               {0xB022, "Load track chunk."},
    {0xB030, "Load node ID."},
};

//! The sub-chunks of a keyframer chunk after its header; an object node's own sub-chunks follow in the
//! same walk.
void readKeyframes(SBinaryCursor& parent, u32 depth)
{
	u16 id;
	SBinaryCursor chunk(nullptr, 0, 0);
	while (nextChunk(parent, id, chunk))
		for (const SKeyframerChunk& known : KeyframerChunks)
			if (known.Id == id)
			{
				os::Printer::log(known.Message);
				if (id == KEYFRAME_OBJECT_NODE && depth < MaxDepth)
					readKeyframes(chunk, depth + 1);
			}
}

//! The keyframer chunk: nothing of it changes the mesh. Without the keyframe header first, the rest is
//! passed over.
void readFrameChunk(SBinaryCursor& keyframer)
{
	os::Printer::log("Load frame chunk.");
	u16 id;
	SBinaryCursor header(nullptr, 0, 0);
	if (!nextChunk(keyframer, id, header) || id != KEYFRAME_HEADER)
		return;
	os::Printer::log("Load keyframe header.");
	readKeyframes(keyframer, 0);
}

s32 mapSlotOf(u16 id)
{
	for (s32 slot = 0; slot < 5; ++slot)
		if (MapChunks[slot] == id)
			return slot;
	return -1;
}

core::vector3df filePosition(const std::vector<f32>& vertices, u32 k)
{
	// The file is Z-up: its z is the engine's Y and its y the engine's Z.
	return core::vector3df(vertices[3 * k], vertices[3 * k + 2], vertices[3 * k + 1]);
}
} // namespace

C3DSMeshFileLoader::C3DSMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
	if (FileSystem)
		FileSystem->grab();
}

C3DSMeshFileLoader::~C3DSMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
	if (Mesh)
		Mesh->drop();
}

bool C3DSMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return std::strstr(fileName, ".3ds") || std::strstr(fileName, ".3DS");
}

IAnimatedMesh* C3DSMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || file->getSize() < static_cast<long>(HeaderSize))
		return nullptr;
	const u32 size = static_cast<u32>(file->getSize());
	std::unique_ptr<u8[]> bytes(new u8[size]);
	file->seek(0);
	if (file->read(bytes.get(), size) != static_cast<s32>(size))
		return nullptr;
	SBinaryCursor whole(bytes.get(), 0, size);
	u16 id;
	SBinaryCursor main(nullptr, 0, 0);
	if (!nextChunk(whole, id, main) || id != MAIN)
		return nullptr;

	Materials.clear();
	RecordBuffers.clear();
	ModelFileName = file->getFileName();
	if (Mesh)
		Mesh->drop();
	Mesh = new SMesh();
	readChunks(main, 0);
	finishBuffers();

	SAnimatedMesh* animated = new SAnimatedMesh(Mesh, EAMT_3DS);
	animated->recalculateBoundingBox();
	Mesh->drop();
	Mesh = nullptr;
	return animated;
}

void C3DSMeshFileLoader::readChunks(SBinaryCursor& parent, u32 depth)
{
	u16 id;
	SBinaryCursor chunk(nullptr, 0, 0);
	while (nextChunk(parent, id, chunk))
	{
		switch (id)
		{
		case VERSION:
			if (chunk.u16le() != 3)
				os::Printer::log("3ds file version is other than 3.", ELL_ERROR);
			break;
		case EDITOR:
			if (depth < MaxDepth)
				readChunks(chunk, depth + 1);
			break;
		case MATERIAL:
		{
			os::Printer::log("Load material chunk.");
			SCurrentMaterial material;
			s32 openSlot = -1;
			readMaterial(chunk, material, openSlot, depth);
			Materials.push_back(material);
			break;
		}
		case OBJECT:
		{
			chunk.string(); // the object's name says nothing about its geometry
			SObject object;
			readObject(chunk, object, depth);
			composeObject(object);
			break;
		}
		case KEYFRAMER:
			readFrameChunk(chunk);
			break;
		default:
			// Version values and unknown chunks.
			break;
		}
	}
}

void C3DSMeshFileLoader::readMaterial(SBinaryCursor& parent, SCurrentMaterial& material, s32& openSlot, u32 depth)
{
	video::SMaterial& m = material.Material;
	u16 id;
	SBinaryCursor chunk(nullptr, 0, 0);
	while (nextChunk(parent, id, chunk))
	{
		video::SColor color;
		f32 percent = 0;
		switch (id)
		{
		case MAT_NAME:
		{
			const core::stringc name = chunk.string();
			if (name.size() != 0)
				material.Name = name;
			break;
		}
		case MAT_AMBIENT:
			if (readColorChunk(chunk, color))
				m.setAmbientColor(color);
			break;
		case MAT_DIFFUSE:
			if (readColorChunk(chunk, color))
				m.setDiffuseColor(color);
			break;
		case MAT_SPECULAR:
			if (readColorChunk(chunk, color))
				m.setSpecularColor(color);
			break;
		case MAT_SHININESS:
			if (readPercentageChunk(chunk, percent))
				m.setShininess(percent);
			break;
		case MAT_TRANSPARENCY:
			if (!readPercentageChunk(chunk, percent))
				break;
			if (percent > 0)
			{
				m.setMaterialTypeParam(0, percent);
				m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
			}
			else
				m.setMaterialType(video::EMT_SOLID);
			break;
		case MAT_TWO_SIDED:
			m.setFlag(video::EMF_BACK_FACE_CULLING, false);
			break;
		case MAT_WIRE:
			m.setFlag(video::EMF_WIREFRAME, true);
			break;
		case MAT_SHADING:
		{
			const u16 shading = chunk.u16le();
			if (shading == 0)
				m.setFlag(video::EMF_WIREFRAME, true);
			else if (shading == 1 || shading == 2)
			{
				m.setFlag(video::EMF_WIREFRAME, false);
				m.setFlag(video::EMF_GOURAUD_SHADING, shading == 2);
			}
			break;
		}
		case MAT_MAP_FILE:
			// A file name belongs to the map chunk read last; before any, it has no slot.
			if (openSlot >= 0)
				material.Filename[openSlot] = chunk.string();
			break;
		default:
		{
			const s32 slot = mapSlotOf(id);
			if (slot < 0 || depth >= MaxDepth)
				break;
			// A map's strength comes first when it is given; its file name and scales follow.
			if (chunk.left() >= 2)
			{
				SBinaryCursor peek = chunk;
				const u16 next = peek.u16le();
				if (next == PERCENT_S16 || next == PERCENT_F32)
					readPercentageChunk(chunk, material.Strength[slot]);
			}
			openSlot = slot;
			readMaterial(chunk, material, openSlot, depth + 1);
			break;
		}
		}
	}
}

void C3DSMeshFileLoader::readObject(SBinaryCursor& parent, SObject& object, u32 depth)
{
	os::Printer::log("Load object chunk.");
	u16 id;
	SBinaryCursor chunk(nullptr, 0, 0);
	while (nextChunk(parent, id, chunk))
	{
		switch (id)
		{
		case TRIANGLE_MESH:
			if (depth < MaxDepth)
				readObject(chunk, object, depth + 1);
			break;
		case VERTICES:
		{
			os::Printer::log("Load vertices.");
			const u32 count = chunk.u16le();
			object.Vertices.clear();
			if (chunk.left() != 12 * count)
			{
				os::Printer::log("Invalid size of vertices found in 3ds file.", ELL_WARNING);
				break;
			}
			object.Vertices.resize(3 * count);
			for (f32& value : object.Vertices)
				value = chunk.f32le();
			break;
		}
		case FACES:
		{
			os::Printer::log("Load indices.");
			const u32 count = chunk.u16le();
			object.Indices.clear();
			// Intended: unsafe input: a face count past the chunk's end read the faces out of the following chunks.
			if (chunk.left() < 8 * count)
			{
				os::Printer::log("Invalid size of indices found in 3ds file.", ELL_WARNING);
				break;
			}
			object.Indices.resize(4 * count);
			for (u16& index : object.Indices)
				index = chunk.u16le();
			// The face list's own sub-chunks: material groups and smoothing groups.
			if (depth < MaxDepth)
				readObject(chunk, object, depth + 1);
			break;
		}
		case FACE_MATERIAL:
			readMaterialGroup(chunk, object);
			break;
		case TEXTURE_COORDS:
		{
			os::Printer::log("Load texture coords.");
			const u32 count = chunk.u16le();
			object.TCoords.clear();
			if (chunk.left() != 8 * count)
			{
				os::Printer::log("Invalid size of tcoords found in 3ds file.", ELL_WARNING);
				break;
			}
			object.TCoords.resize(2 * count);
			for (f32& value : object.TCoords)
				value = chunk.f32le();
			break;
		}
		default:
			// Vertex flags, smoothing groups (every face gets its own flat normal), local axes (positions
			// are used as stored), the object colour and unknown chunks.
			break;
		}
	}
}

void C3DSMeshFileLoader::readMaterialGroup(SBinaryCursor& chunk, SObject& object)
{
	os::Printer::log("Load material group.");
	SMaterialGroup group;
	group.MaterialName = chunk.string();
	// Intended: unsafe input: the face numbers the chunk holds, however many its count claims; more were read from the following chunks.
	const u32 count = core::min_<u32>(chunk.u16le(), chunk.left() / 2);
	group.Faces.resize(count);
	for (u16& face : group.Faces)
		face = chunk.u16le();
	object.Groups.push_back(group);
}

void C3DSMeshFileLoader::composeObject(const SObject& object)
{
	if (RecordBuffers.size() != Materials.size())
		loadMaterials();
	std::vector<SMaterialGroup> defaultGroup;
	const std::vector<SMaterialGroup>* groups = &object.Groups;
	if (groups->empty())
	{
		defaultGroup.resize(1);
		for (u32 f = 0; f < object.faceCount(); ++f)
			defaultGroup[0].Faces.push_back(static_cast<u16>(f));
		groups = &defaultGroup;
		if (Materials.empty())
		{
			Materials.push_back(SCurrentMaterial());
			loadMaterials();
		}
	}
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const u32 vertexLimit = core::min_<u32>(driver ? driver->getMaximalPrimitiveCount() : 65535, 65535) - 3;
	for (const SMaterialGroup& group : *groups)
	{
		u32 record = 0;
		while (record < Materials.size() && Materials[record].Name != group.MaterialName)
			++record;
		if (record == Materials.size())
		{
			os::Printer::log("Found no matching material for Group in 3ds file.", ELL_WARNING);
			continue;
		}
		addObjectFaces(object, group, record, vertexLimit);
	}
}

void C3DSMeshFileLoader::addObjectFaces(const SObject& object, const SMaterialGroup& group, u32 record,
                                        u32 vertexLimit)
{
	const SCurrentMaterial& material = Materials[record];
	video::S3DVertex vertex;
	vertex.Color = material.Material.DiffuseColor;
	if (material.Material.MaterialType == video::EMT_TRANSPARENT_VERTEX_ALPHA)
		vertex.Color.setAlpha(io::lowByteTowardZero(255.f * material.Material.MaterialTypeParams[0]));
	auto* buffer = static_cast<CMeshBuffer<video::S3DVertex>*>(Mesh->MeshBuffers[RecordBuffers[record]]);
	for (u16 face : group.Faces)
	{
		if (face >= object.faceCount())
			continue; // a face number beyond the object's face list names no face
		if (buffer->Vertices.size() > vertexLimit)
		{
			// The full buffer moves to the end; a fresh one of the same material takes its place.
			auto* fresh = new CMeshBuffer<video::S3DVertex>();
			fresh->Material = buffer->Material;
			Mesh->MeshBuffers[RecordBuffers[record]] = fresh;
			Mesh->MeshBuffers.push_back(buffer);
			buffer = fresh;
		}
		const u32 first = buffer->Vertices.size();
		for (u32 c = 0; c < 3; ++c)
		{
			const u32 k = object.Indices[4 * face + c];
			if (k < object.vertexCount())
				vertex.Pos = filePosition(object.Vertices, k);
			if (k < object.tcoordCount())
				vertex.TCoords.set(object.TCoords[2 * k], 1.f - object.TCoords[2 * k + 1]);
			buffer->Vertices.push_back(vertex);
		}
		video::S3DVertex* corners = &buffer->Vertices[first];
		core::vector3df normal = (corners[1].Pos - corners[0].Pos).crossProduct(corners[2].Pos - corners[0].Pos);
		if (normal.getLength() != 0)
			normal.normalize();
		for (u32 c = 0; c < 3; ++c)
			corners[c].Normal = normal;
		// Exchanging y and z mirrored the face: its corners are reversed to keep its front.
		buffer->Indices.push_back(static_cast<u16>(first));
		buffer->Indices.push_back(static_cast<u16>(first + 2));
		buffer->Indices.push_back(static_cast<u16>(first + 1));
	}
}

void C3DSMeshFileLoader::loadMaterials()
{
	if (Materials.empty())
		os::Printer::log("No materials found in 3ds file.");
	// Records read after an object get buffers of their own; earlier ones keep theirs.
	for (u32 record = RecordBuffers.size(); record < Materials.size(); ++record)
	{
		const SCurrentMaterial& source = Materials[record];
		auto* buffer = new CMeshBuffer<video::S3DVertex>();
		RecordBuffers.push_back(Mesh->getMeshBufferCount());
		Mesh->addMeshBuffer(buffer);
		buffer->drop();
		video::SMaterial& m = buffer->Material;
		m = source.Material;
		video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
		for (u32 slot : {0u, 2u, 3u, 4u})
		{
			if (source.Filename[slot].size() == 0)
				continue;
			video::ITexture* texture = findTexture(source.Filename[slot]);
			if (!texture)
			{
				os::Printer::log("Could not load a texture for entry in 3ds file", source.Filename[slot].c_str(),
				                 ELL_WARNING);
				continue;
			}
			switch (slot)
			{
			case 0:
				m.setTexture(0, texture);
				break;
			case 2:
				m.setTexture(0, texture);
				m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
				break;
			case 3:
				m.setTexture(1, m.getTexture(0));
				m.setTexture(0, texture);
				m.setMaterialType(video::EMT_REFLECTION_2_LAYER);
				break;
			default:
				m.setTexture(1, texture);
				driver->makeNormalMapTexture(texture, source.Strength[4] * 10.f);
				m.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
				m.setMaterialTypeParam(0, 0.035f);
				break;
			}
		}
	}
}

video::ITexture* C3DSMeshFileLoader::findTexture(const core::stringc& name)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !FileSystem)
		return nullptr;
	if (FileSystem->existFile(name))
		if (video::ITexture* texture = driver->getTexture(name))
			return texture;
	// Files keep the folders of the machine they were made on: look next to the model too.
	core::stringc beside = FileSystem->getFileDir(ModelFileName);
	beside.append('/');
	beside.append(FileSystem->getFileBasename(name, true));
	return FileSystem->existFile(beside) ? driver->getTexture(beside) : nullptr;
}

void C3DSMeshFileLoader::finishBuffers()
{
	core::array<IMeshBuffer*>& buffers = Mesh->MeshBuffers;
	for (u32 i = 0; i < buffers.size();)
	{
		IMeshBuffer* buffer = buffers[i];
		if (buffer->getIndexCount() == 0 || buffer->getVertexCount() == 0)
		{
			buffers.erase(i);
			buffer->drop();
			continue;
		}
		if (buffer->getMaterial().MaterialType == video::EMT_PARALLAX_MAP_SOLID && SceneManager)
		{
			SMesh single;
			single.addMeshBuffer(buffer);
			IMesh* tangents = SceneManager->getMeshManipulator()->createMeshWithTangents(&single, false, false, false);
			if (tangents && tangents->getMeshBufferCount() > 0)
			{
				buffers[i] = tangents->getMeshBuffer(0);
				buffers[i]->grab();
				buffer->drop();
			}
			if (tangents)
				tangents->drop();
		}
		buffers[i]->recalculateBoundingBox();
		++i;
	}
	Mesh->recalculateBoundingBox();
}
} // namespace scene
} // namespace zaz
