// The records of a Cartography Shop level file, read in file order with every count bounded by the
// bytes the file has left.
#include "csmFile.h"

#include "CByteCursor.h"

namespace zaz
{
namespace scene
{
namespace csm
{
namespace
{
// The fewest bytes each record takes in the file (a string takes at least its zero byte).
const size_t GroupBytes = 4 + 4 + 1 + 12;
const size_t VisGroupBytes = 1 + 4 + 12;
// Only the two size fields count here, since a light map may have no pixels; readLightMap checks
// the pixel data against the bytes left by itself.
const size_t LightMapBytes = 8;
// The last 4 bytes are the surface count. The visibility group id is left out because only version
// 4.1 has it, so 37 bytes is the minimum for both versions.
const size_t MeshBytes = 4 + 4 + 1 + 12 + 12 + 4;
const size_t SurfaceBytes = 4 + 1 + 4 + 8 + 8 + 4 + 12;
const size_t VertexBytes = 60;
const size_t TriangleBytes = 12;
const size_t LineBytes = 8;
const size_t EntityBytes = 4 + 4 + 1 + 12;

SColorRGB readColor(CByteCursor& in)
{
	SColorRGB c;
	c.Red = in.readS32();
	c.Green = in.readS32();
	c.Blue = in.readS32();
	return c;
}

// Reads a section's count, sizes the vector once and fills the records in place. recordBytes must
// not exceed the smallest real record, or the bound could cut off records that are in the file.
template <class T, class F>
void readRecords(CByteCursor& in, size_t recordBytes, std::vector<T>& records, F&& readOne)
{
	const u32 count = in.boundedCount(in.readS32(), recordBytes);
	records.resize(count);
	for (T& record : records)
		readOne(record);
}

void readLightMap(CByteCursor& in, SLightMap& map)
{
	map.Width = in.readS32();
	map.Height = in.readS32();
	// Widened before multiplying: 65536 by 65536 is 2^32, which does not fit in 32 bits. Even the
	// largest s32 sizes, times 4 bytes a pixel, stay below 2^64 in the test below.
	const s64 pixels = s64(map.Width) * s64(map.Height);
	// Its pixels would take the rest of the file and more: nothing of the file is left to read.
	if (map.Width < 0 || map.Height < 0 || u64(pixels) * 4 > in.left())
	{
		// Width and Height keep the values read while Pixels stays empty, so the size alone does
		// not tell that there are pixels.
		in.skip(in.left());
		return;
	}
	map.Pixels.resize(size_t(pixels));
	for (u32& pixel : map.Pixels)
		pixel = in.readU32();
}

void readSurface(CByteCursor& in, SSurface& s)
{
	s.Flags = in.readS32();
	s.TextureName = in.readString();
	s.LightMapId = in.readS32();
	s.TextureOffset = in.readVector2();
	s.TextureScale = in.readVector2();
	s.TextureRotation = in.readF32();
	// All three counts come before the first array, so they are read together; each is bounded
	// only when its own array starts, against what the earlier ones left.
	const s32 vertices = in.readS32();
	const s32 triangles = in.readS32();
	const s32 lines = in.readS32();
	s.Vertices.resize(in.boundedCount(vertices, VertexBytes));
	for (SVertex& v : s.Vertices)
	{
		v.Position = in.readVector3();
		v.Normal = in.readVector3();
		v.Color = readColor(in);
		v.TextureCoords = in.readVector3();
		v.LightMapCoords = in.readVector3();
	}
	s.Triangles.resize(in.boundedCount(triangles, TriangleBytes));
	for (STriangle& t : s.Triangles)
	{
		t.A = in.readS32();
		t.B = in.readS32();
		t.C = in.readS32();
	}
	s.Lines.resize(in.boundedCount(lines, LineBytes));
	for (SLine& l : s.Lines)
	{
		l.A = in.readS32();
		l.B = in.readS32();
	}
}

void readMesh(CByteCursor& in, SMeshRecord& m, bool hasVisGroupId)
{
	m.Flags = in.readS32();
	m.GroupId = in.readS32();
	m.Properties = in.readString();
	m.Color = readColor(in);
	m.Position = in.readVector3();
	// The id lies between the position and the surface count; reading it for the wrong version
	// would shift every later field by 4 bytes.
	m.VisGroupId = hasVisGroupId ? in.readS32() : 0;
	readRecords(in, SurfaceBytes, m.Surfaces, [&](SSurface& s) { readSurface(in, s); });
}
} // namespace

void readFile(CByteCursor& in, CSMFile& file)
{
	// Clears what an earlier read left, such as visibility groups, which a version 4 file would
	// not overwrite.
	file = CSMFile();
	file.Version = in.readS32();
	const bool version4_1 = file.Version == Version4_1;
	readRecords(in, GroupBytes, file.Groups, [&](SGroup& g) {
		g.Flags = in.readS32();
		g.ParentGroup = in.readS32();
		g.Properties = in.readString();
		g.Color = readColor(in);
	});
	if (version4_1)
		readRecords(in, VisGroupBytes, file.VisGroups, [&](SVisGroup& v) {
			v.Name = in.readString();
			v.Flags = in.readS32();
			v.Color = readColor(in);
		});
	readRecords(in, LightMapBytes, file.LightMaps, [&](SLightMap& map) { readLightMap(in, map); });
	readRecords(in, MeshBytes, file.Meshes, [&](SMeshRecord& m) { readMesh(in, m, version4_1); });
	// Unlike a mesh, an entity has its visibility group id in both versions.
	readRecords(in, EntityBytes, file.Entities, [&](SEntity& e) {
		e.VisGroupId = in.readS32();
		e.GroupId = in.readS32();
		e.Properties = in.readString();
		e.Position = in.readVector3();
	});
	file.Camera.Position = in.readVector3();
	file.Camera.Pitch = in.readF32();
	file.Camera.Yaw = in.readF32();
}
} // namespace csm
} // namespace scene
} // namespace zaz
