// zaz::scene::CSMFile and its records: a Cartography Shop level (".csm") read whole into memory.
#ifndef ZAZ_CSM_FILE_H
#define ZAZ_CSM_FILE_H

#include "BinaryFileReader.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Each record reads itself field by field in file order. A new or cleared record holds zeros, empty
//! strings and empty arrays; records own what they hold and are not copied.
class Header
{
public:
	static const s32 VERSION_4 = 4;
	//! Only this version adds the visibility groups and each mesh's visibility group id.
	static const s32 VERSION_4_1 = 5;

	virtual ~Header() { version = 0; }
	void load(BinaryFileReader* reader) { version = reader->readLong(); }

	s32 version = 0;
};

class Group
{
public:
	virtual ~Group() { clear(); }
	void clear();
	void load(BinaryFileReader* reader);

	s32 flags = 0;
	s32 parentGroup = 0;
	core::stringc properties;
	color_rgb_t color;
};

class VisGroup
{
public:
	virtual ~VisGroup() { clear(); }
	void clear();
	void load(BinaryFileReader* reader);

	core::stringc name;
	s32 flags = 0;
	color_rgb_t color;
};

//! pixels holds width x height 0xAARRGGBB values, row after row, or none.
class LightMap
{
public:
	LightMap() = default;
	LightMap(const LightMap&) = delete;
	LightMap& operator=(const LightMap&) = delete;
	virtual ~LightMap() { clear(); }
	void clear();
	//! A size that is negative or larger than the rest of the file leaves the map empty and ends the file.
	void load(BinaryFileReader* reader);

	s32 width = 0;
	s32 height = 0;
	u32* pixels = nullptr;
};

class Vertex
{
public:
	virtual ~Vertex() { clear(); }
	void clear();
	void load(BinaryFileReader* reader);

	core::vector3df position;
	core::vector3df normal;
	color_rgb_t color;
	core::vector3df textureCoords;
	core::vector3df lightMapCoords;
};

//! Indices into the vertices of the same surface.
struct Triangle
{
	s32 a = 0, b = 0, c = 0;
};

struct Line
{
	s32 a = 0, b = 0;
};

class Surface
{
public:
	Surface() = default;
	Surface(const Surface&) = delete;
	Surface& operator=(const Surface&) = delete;
	virtual ~Surface() { clear(); }
	void clear();
	void load(BinaryFileReader* reader);

	s32 flags = 0;
	core::stringc textureName;
	s32 lightMapId = 0;
	core::vector2df textureOffset;
	core::vector2df textureScale;
	f32 textureRotation = 0.f;
	core::array<Vertex*> vertices;
	core::array<Triangle> triangles;
	core::array<Line> lines;
};

class Mesh
{
public:
	Mesh() = default;
	Mesh(const Mesh&) = delete;
	Mesh& operator=(const Mesh&) = delete;
	virtual ~Mesh() { clear(); }
	void clear();
	//! readVisGroupId: the level is of version 4.1.
	void load(BinaryFileReader* reader, bool readVisGroupId);

	s32 flags = 0;
	s32 groupId = 0;
	core::stringc properties;
	color_rgb_t color;
	core::vector3df position;
	s32 visGroupId = 0;
	core::array<Surface*> surfaces;
};

class Entity
{
public:
	virtual ~Entity() { clear(); }
	void clear();
	void load(BinaryFileReader* reader);

	s32 visGroupId = 0;
	s32 groupId = 0;
	core::stringc properties;
	core::vector3df position;
};

class CameraData
{
public:
	virtual ~CameraData() { clear(); }
	void clear();
	void load(BinaryFileReader* reader);

	core::vector3df position;
	f32 pitch = 0.f;
	f32 yaw = 0.f;
};

//! Any version but 4.1 is read as version 4. Past the end of the file every number reads as 0 and every
//! string as empty, so the counts that follow are 0; counts are cut to what the rest of the file holds.
class CSMFile
{
public:
	CSMFile() = default;
	CSMFile(const CSMFile&) = delete;
	CSMFile& operator=(const CSMFile&) = delete;
	virtual ~CSMFile() { clear(); }
	void clear();
	//! Replaces the content with the level the reader gives.
	void load(BinaryFileReader* reader);

	Header header;
	core::array<Group*> groups;
	core::array<VisGroup*> visGroups;
	core::array<LightMap*> lightMaps;
	core::array<Mesh*> meshes;
	core::array<Entity*> entities;
	CameraData camera;
};
} // namespace scene
} // namespace zaz

#endif
