// The terrain node's data side: height-map loaders, smoothing, normals, patches, transform, heights,
// texture scale, attributes and cloning.
#include "CTerrainSceneNode.h"

#include "CDynamicMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"
#include "osTimer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
//! The largest number of levels each patch size allows: the coarsest uses half a patch side per cell.
struct SPatchSizeRow
{
	E_TERRAIN_PATCH_SIZE size;
	s32 maxLOD;
};
const SPatchSizeRow PATCH_SIZES[] = {{ETPS_9, 3}, {ETPS_17, 4}, {ETPS_33, 5}, {ETPS_65, 6}, {ETPS_129, 7}};

//! Above this many vertices a 16-bit index cannot name them all.
const s32 LARGEST_16_BIT_VERTEX_COUNT = 65534;
//! The largest terrain grid built: 2049 x 2049 vertices, whose two vertex buffers and index buffer take
//! about 470 MB. The grid is square, so a map's width alone sets what it costs.
const s32 LARGEST_SIDE = 2049;
const s64 LARGEST_VERTEX_COUNT = s64(LARGEST_SIDE) * LARGEST_SIDE;
const f32 NO_HEIGHT = -999999.9f;
const f32 UNSET_EXTENT = 999999.9f;

video::S3DVertex2TCoords& vertexAt(IVertexBuffer& vertices, s32 i)
{
	return static_cast<video::S3DVertex2TCoords&>(vertices[u32(i)]);
}

//! (x, y, z) turned by the quaternion as stored, without normalising it.
core::vector3df rotated(const core::quaternion& q, const core::vector3df& p)
{
	const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
	const core::vector3df row0(1 - 2 * Y * Y - 2 * Z * Z, 2 * X * Y - 2 * Z * W, 2 * X * Z + 2 * Y * W);
	const core::vector3df row1(2 * X * Y + 2 * Z * W, 1 - 2 * X * X - 2 * Z * Z, 2 * Y * Z - 2 * X * W);
	const core::vector3df row2(2 * X * Z - 2 * Y * W, 2 * Y * Z + 2 * X * W, 1 - 2 * X * X - 2 * Y * Y);
	return core::vector3df(row0.dotProduct(p), row1.dotProduct(p), row2.dotProduct(p));
}

core::vector3df normalOf(const core::vector3df& p1, const core::vector3df& p2, const core::vector3df& p3)
{
	core::vector3df n = (p2 - p1).crossProduct(p3 - p1);
	const f32 length = n.getLength();
	return length != 0.0f ? n / length : n;
}

//! One raw sample of 1, 2 or 4 bytes, little-endian: unsigned integers, or a float (not-a-number and
//! infinities read as 0).
f32 rawSample(const u8* p, s32 bytes)
{
	switch (bytes)
	{
	case 1:
		return f32(p[0]);
	case 2:
		return f32(u32(p[0]) | (u32(p[1]) << 8));
	case 4:
	{
		const u32 bits = u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
		f32 value;
		std::memcpy(&value, &bits, 4);
		return std::isfinite(value) ? value : 0.0f;
	}
	default:
		return 0.0f;
	}
}

//! Texture coordinates of grid vertex (r, c): they follow the picture read mirrored along its width.
core::vector2df gridTCoords(s32 r, s32 c, s32 size)
{
	return core::vector2df(1.0f - f32(r) / f32(size - 1), f32(c) / f32(size - 1));
}

void logGenerated(s32 size, u32 milliseconds)
{
	c8 text[96];
	std::snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", size, size,
	              milliseconds * 0.001);
	os::Printer::log(text, ELL_INFORMATION);
}
} // namespace

CTerrainSceneNode::CTerrainSceneNode(io::IFileSystem* fileSystem, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
                                     const core::vector3df& position, const core::quaternion& rotation,
                                     const core::vector3df& scale)
    : ITerrainSceneNode(id, position, rotation, scale),
      RenderBuffer(new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_16BIT)), FileSystem(fileSystem)
{
	TerrainData.Position = position;
	TerrainData.Rotation = rotation;
	TerrainData.Scale = scale;
	TerrainData.PatchSize = patchSize;
	TerrainData.CellsPerPatch = patchSize - 1;
	// Intended: crash: a negative number of levels sized the threshold table; it is taken as none.
	TerrainData.MaxLOD = maxLOD < 0 ? 0 : maxLOD;
	if (FileSystem)
		FileSystem->grab();
	// The node culls patch by patch itself.
	setAutomaticCulling(EAC_OFF);
}

CTerrainSceneNode::~CTerrainSceneNode()
{
	if (FileSystem)
		FileSystem->drop();
	RenderBuffer->drop();
}

IDynamicMeshBuffer* CTerrainSceneNode::getRenderBuffer() { return RenderBuffer; }

const core::aabbox3df& CTerrainSceneNode::getBoundingBox(s32 patchRow, s32 patchColumn) const
{
	const s32 count = TerrainData.PatchCount;
	// Intended: crash: a patch outside the terrain was read past the patch array; it answers the terrain's box.
	if (patchRow < 0 || patchColumn < 0 || patchRow >= count || patchColumn >= count)
		return TerrainData.BoundingBox;
	return TerrainData.Patches[u32(patchRow * count + patchColumn)].BoundingBox;
}

video::SMaterial* CTerrainSceneNode::getMaterial(u32 i)
{
	// Intended: crash: an index past the buffers (every index before a load) was read past the buffer list; it answers no material.
	IMeshBuffer* buffer = i < Mesh.getMeshBufferCount() ? Mesh.getMeshBuffer(i) : nullptr;
	return buffer ? &buffer->getMaterial() : nullptr;
}

// ---- loading

bool CTerrainSceneNode::isAffordableSize(s32 size)
{
	// Intended: unsafe input: a height map's square grid of width x width vertices sized buffers beyond memory (a 263-byte 4097 x 1 picture took 1.46 GB); a grid of more than 2049 x 2049 vertices is refused with a log line before anything is allocated.
	if (s64(size) * size > LARGEST_VERTEX_COUNT)
	{
		c8 text[128];
		std::snprintf(text, sizeof(text),
		              "A height map of %d x %d vertices is not loaded: a terrain holds at most %d x %d.", size, size,
		              LARGEST_SIDE, LARGEST_SIDE);
		os::Printer::log(text, ELL_INFORMATION);
		return false;
	}
	return true;
}

CDynamicMeshBuffer* CTerrainSceneNode::createHeightMapBuffer(s32 size)
{
	const bool wide = size * size > LARGEST_16_BIT_VERTEX_COUNT;
	return new CDynamicMeshBuffer(video::EVT_2TCOORDS, wide ? video::EIT_32BIT : video::EIT_16BIT);
}

bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor)
{
	if (!file)
		return false;
	const u32 startTime = os::Timer::getRealTime();
	// Intended: crash: a terrain loaded before it was attached read the video driver through a null scene manager; it finds no image.
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	video::IImage* image = driver ? driver->createImageFromFile(file) : nullptr;
	if (!image)
	{
		os::Printer::log("Unable to load heightmap.", ELL_INFORMATION);
		return false;
	}
	// The image is taken as square; pixels past a shorter height read as black.
	const s32 size = image->getDimension().Width;
	const s32 height = image->getDimension().Height;
	if (!isAffordableSize(size))
	{
		image->drop();
		return false;
	}
	CDynamicMeshBuffer* heightMap = createHeightMapBuffer(size);
	IVertexBuffer& vertices = heightMap->getVertexBuffer();
	vertices.set_used(u32(size * size));
	auto* out = static_cast<video::S3DVertex2TCoords*>(vertices.pointer());
	// Row r, column c reads the pixel in column size - 1 - r, row c: the picture is read mirrored along its
	// width, and the texture coordinates follow it.
	for (s32 r = 0; r < size; ++r)
		for (s32 c = 0; c < size; ++c, ++out)
		{
			f32 h = 0.0f;
			if (c < height)
			{
				const video::SColor pixel = image->getPixel(u32(size - 1 - r), u32(c));
				h = 0.3f * pixel.getRed() + 0.59f * pixel.getGreen() + 0.11f * pixel.getBlue();
			}
			out->Pos = core::vector3df(f32(r), h, f32(c));
			out->Normal = core::vector3df(0, 1, 0);
			out->Color = vertexColor;
			out->TCoords = out->TCoords2 = gridTCoords(r, c, size);
		}
	image->drop();
	HeightmapName = file->getFileName();
	installHeightMap(heightMap, size, smoothFactor);
	RenderBuffer->setDirty(EBT_VERTEX_AND_INDEX);
	logGenerated(size, os::Timer::getRealTime() - startTime);
	return true;
}

bool CTerrainSceneNode::loadHeightMapRAW(io::IReadFile* file, s32 bitsPerSample, video::SColor vertexColor,
                                         s32 smoothFactor)
{
	if (!file)
		return false;
	const u32 startTime = os::Timer::getTime();
	const s32 bytesPerSample = bitsPerSample / 8;
	// Intended: crash: fewer than 8 bits per sample are refused with a log line instead of dividing the file size by zero.
	if (bytesPerSample < 1)
	{
		os::Printer::log("A raw height map needs at least 8 bits per sample.", ELL_INFORMATION);
		return false;
	}
	const long fileSize = file->getSize();
	const s32 size = fileSize > 0 ? s32(std::sqrt(f32(fileSize / bytesPerSample))) : 0;
	if (!isAffordableSize(size))
		return false;
	// Samples of another width are not read: the terrain is flat.
	const bool readable = bytesPerSample == 1 || bytesPerSample == 2 || bytesPerSample == 4;
	std::vector<u8> samples;
	if (readable)
	{
		samples.resize(size_t(size) * size_t(size) * size_t(bytesPerSample));
		if (file->read(samples.data(), u32(samples.size())) != s32(samples.size()))
		{
			os::Printer::log("Error reading heightmap RAW file.", ELL_INFORMATION);
			return false;
		}
	}
	CDynamicMeshBuffer* heightMap = createHeightMapBuffer(size);
	IVertexBuffer& vertices = heightMap->getVertexBuffer();
	vertices.reallocate(u32(size * size));
	video::S3DVertex2TCoords vertex;
	vertex.Normal = core::vector3df(0, 1, 0);
	vertex.Color = vertexColor;
	const u8* sample = samples.data();
	for (s32 r = 0; r < size; ++r)
		for (s32 c = 0; c < size; ++c)
		{
			const f32 h = readable ? rawSample(sample, bytesPerSample) : 0.0f;
			if (readable)
				sample += bytesPerSample;
			vertex.Pos = core::vector3df(f32(r), h, f32(c));
			vertex.TCoords = vertex.TCoords2 = gridTCoords(r, c, size);
			vertices.push_back(vertex);
		}
	installHeightMap(heightMap, size, smoothFactor);
	logGenerated(size, os::Timer::getTime() - startTime);
	return true;
}

void CTerrainSceneNode::installHeightMap(CDynamicMeshBuffer* heightMap, s32 size, s32 smoothFactor)
{
	TerrainData.Size = size;
	limitMaxLOD();
	smoothTerrain(heightMap, smoothFactor);
	calculateNormals(heightMap);
	// Intended: lost data: both loaders emptied the mesh before reading, so a failed reload threw away the terrain loaded before; it is replaced only by a built one.
	for (u32 i = 0; i < Mesh.MeshBuffers.size(); ++i)
		Mesh.MeshBuffers[i]->drop();
	Mesh.MeshBuffers.clear();
	heightMap->recalculateBoundingBox();
	Mesh.addMeshBuffer(heightMap);
	Mesh.setBoundingBox(heightMap->getBoundingBox());

	RenderBuffer->getIndexBuffer().setType(heightMap->getIndexType());
	IVertexBuffer& source = heightMap->getVertexBuffer();
	IVertexBuffer& target = RenderBuffer->getVertexBuffer();
	target.set_used(source.size());
	for (s32 i = 0; i < s32(source.size()); ++i)
	{
		video::S3DVertex2TCoords& v = vertexAt(target, i);
		v = vertexAt(source, i);
		v.Pos = v.Pos * TerrainData.Scale + TerrainData.Position;
	}
	heightMap->drop();

	calculateDistanceThresholds();
	createPatches();
	calculatePatchData();
	TerrainData.RotationPivot = TerrainData.Center;
	setRotation(TerrainData.Rotation);
	const s32 cells = TerrainData.CellsPerPatch;
	RenderBuffer->getIndexBuffer().set_used(u32(TerrainData.PatchCount * TerrainData.PatchCount * cells * cells * 6));
	RenderIndexCount = 0;
}

void CTerrainSceneNode::limitMaxLOD()
{
	for (const SPatchSizeRow& row : PATCH_SIZES)
		if (row.size == TerrainData.PatchSize && TerrainData.MaxLOD > row.maxLOD)
			TerrainData.MaxLOD = row.maxLOD;
}

void CTerrainSceneNode::smoothTerrain(IDynamicMeshBuffer* heightMap, s32 smoothFactor) const
{
	const s32 size = TerrainData.Size;
	for (s32 pass = 0; pass < smoothFactor; ++pass)
		for (s32 r = 1; r < size - 1; ++r)
			for (s32 c = 1; c < size - 1; ++c)
			{
				auto h = [&](s32 row, s32 column) { return heightMap->getPosition(u32(row * size + column)).Y; };
				heightMap->getPosition(u32(r * size + c)).Y =
				    (h(r, c - 1) + h(r, c + 1) + h(r - 1, c) + h(r + 1, c)) / 4.0f;
			}
}

void CTerrainSceneNode::calculateNormals(IDynamicMeshBuffer* heightMap) const
{
	const s32 size = TerrainData.Size;
	auto V = [&](s32 r, s32 c) -> const core::vector3df& { return heightMap->getPosition(u32(r * size + c)); };
	// Intended: wrong result: each cell adds the normals of the two triangles it is drawn with, wound as drawn, so flat ground faces up; the other winding turned flat ground's normals down (and cancelled them at two corners), lighting the terrain from below.
	auto addCell = [&](core::vector3df& sum, s32 r0, s32 c0) {
		if (r0 < 0 || c0 < 0 || r0 >= size - 1 || c0 >= size - 1)
			return;
		const core::vector3df &a = V(r0, c0), &b = V(r0, c0 + 1), &c = V(r0 + 1, c0), &d = V(r0 + 1, c0 + 1);
		sum += normalOf(c, a, d);
		sum += normalOf(d, a, b);
	};
	for (s32 r = 0; r < size; ++r)
		for (s32 c = 0; c < size; ++c)
		{
			core::vector3df sum;
			addCell(sum, r - 1, c - 1);
			addCell(sum, r - 1, c);
			addCell(sum, r, c);
			addCell(sum, r, c - 1);
			const f32 length = sum.getLength();
			heightMap->getNormal(u32(r * size + c)) = length != 0.0f ? sum / length : core::vector3df(0, 1, 0);
		}
}

void CTerrainSceneNode::createPatches()
{
	TerrainData.PatchCount = (TerrainData.Size - 1) / TerrainData.CellsPerPatch;
	TerrainData.Patches.clear();
	const u32 count = u32(TerrainData.PatchCount * TerrainData.PatchCount);
	TerrainData.Patches.reallocate(count);
	for (u32 i = 0; i < count; ++i)
		TerrainData.Patches.push_back(STerrainPatch());
}

void CTerrainSceneNode::calculatePatchData()
{
	const s32 count = TerrainData.PatchCount, cells = TerrainData.CellsPerPatch, size = TerrainData.Size;
	const core::aabbox3df unset(UNSET_EXTENT, UNSET_EXTENT, UNSET_EXTENT, -UNSET_EXTENT, -UNSET_EXTENT, -UNSET_EXTENT);
	TerrainData.BoundingBox = unset;
	IVertexBuffer& vertices = RenderBuffer->getVertexBuffer();
	for (s32 pr = 0; pr < count; ++pr)
		for (s32 pc = 0; pc < count; ++pc)
		{
			STerrainPatch& patch = TerrainData.Patches[u32(pr * count + pc)];
			patch.CurrentLOD = 0;
			patch.BoundingBox = unset;
			for (s32 r = pr * cells; r <= (pr + 1) * cells; ++r)
				for (s32 c = pc * cells; c <= (pc + 1) * cells; ++c)
					patch.BoundingBox.addInternalPoint(vertices[u32(r * size + c)].Pos);
			TerrainData.BoundingBox.addInternalBox(patch.BoundingBox);
			patch.Center = patch.BoundingBox.getCenter();
			auto at = [&](s32 r, s32 c) {
				return r >= 0 && c >= 0 && r < count && c < count ? &TerrainData.Patches[u32(r * count + c)] : nullptr;
			};
			patch.PrevRow = at(pr - 1, pc);
			patch.NextRow = at(pr + 1, pc);
			patch.PrevColumn = at(pr, pc - 1);
			patch.NextColumn = at(pr, pc + 1);
		}
	TerrainData.Center = TerrainData.BoundingBox.getCenter();
	if (PivotIsCenter)
		TerrainData.RotationPivot = TerrainData.Center;
}

// ---- transform

void CTerrainSceneNode::setPosition(const core::vector3df& position)
{
	TerrainData.Position = position;
	applyTransformation();
	ForceLODUpdate = true;
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation)
{
	TerrainData.Rotation = rotation;
	applyTransformation();
	ForceLODUpdate = true;
}

void CTerrainSceneNode::setScale(const core::vector3df& scale)
{
	TerrainData.Scale = scale;
	applyTransformation();
	ForceLODUpdate = true;
}

void CTerrainSceneNode::setRotationPivot(const core::vector3df& pivot)
{
	TerrainData.RotationPivot = pivot;
	PivotIsCenter = false;
}

void CTerrainSceneNode::applyTransformation()
{
	if (!Mesh.getMeshBufferCount())
		return;
	IMeshBuffer* heightMap = Mesh.getMeshBuffer(0);
	IVertexBuffer& target = RenderBuffer->getVertexBuffer();
	const core::vector3df& pivot = TerrainData.RotationPivot;
	for (u32 i = 0; i < heightMap->getVertexCount(); ++i)
	{
		const core::vector3df p = heightMap->getPosition(i) * TerrainData.Scale + TerrainData.Position;
		target[i].Pos = rotated(TerrainData.Rotation, p - pivot) + pivot;
	}
	calculateDistanceThresholds();
	calculatePatchData();
	RenderBuffer->setDirty(EBT_VERTEX);
}

// ---- queries

bool CTerrainSceneNode::gridCoordinates(f32 x, f32 z, f32& row, f32& column) const
{
	const core::quaternion& q = TerrainData.Rotation;
	const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
	const core::vector3df& scale = TerrainData.Scale;
	// A flattened axis has no grid cell to find.
	// Intended: wrong result: a flattened axis or a non-finite coordinate finds no cell; dividing by it made grid indices of not-a-number.
	if (scale.X == 0.0f || scale.Z == 0.0f)
		return false;
	row = (x * (1 - 2 * Y * Y - 2 * Z * Z) + z * (2 * X * Z - 2 * Y * W) - TerrainData.Position.X) / scale.X;
	column = (x * (2 * X * Z + 2 * Y * W) + z * (1 - 2 * X * X - 2 * Y * Y) - TerrainData.Position.Z) / scale.Z;
	return std::isfinite(row) && std::isfinite(column);
}

f32 CTerrainSceneNode::getHeight(f32 x, f32 z) const
{
	if (!Mesh.getMeshBufferCount())
		return 0.0f;
	f32 gx = 0, gz = 0;
	if (!gridCoordinates(x, z, gx, gz))
		return NO_HEIGHT;
	const f32 R = std::floor(gx), C = std::floor(gz);
	const s32 size = TerrainData.Size;
	if (R < 0 || C < 0 || R > f32(size - 2) || C > f32(size - 2))
		return NO_HEIGHT;
	const IMeshBuffer* heightMap = Mesh.getMeshBuffer(0);
	auto h = [&](s32 r, s32 c) { return heightMap->getPosition(u32(r * size + c)).Y; };
	const s32 r = s32(R), c = s32(C);
	const f32 h00 = h(r, c), h10 = h(r + 1, c), h01 = h(r, c + 1), h11 = h(r + 1, c + 1);
	const f32 dx = gx - R, dz = gz - C;
	const f32 local = dx > dz ? h00 + dx * (h10 - h00) + dz * (h11 - h10) : h00 + dz * (h01 - h00) + dx * (h11 - h01);
	return local * TerrainData.Scale.Y + TerrainData.Position.Y;
}

void CTerrainSceneNode::scaleTexture(f32 resolution, f32 resolution2)
{
	TextureScale1 = resolution;
	TextureScale2 = resolution2;
	const s32 size = TerrainData.Size;
	IVertexBuffer& vertices = RenderBuffer->getVertexBuffer();
	const bool twoSets = vertices.getType() == video::EVT_2TCOORDS;
	const f32 s1 = resolution / f32(size - 1), s2 = resolution2 / f32(size - 1);
	// The steps add up row by row and column by column.
	f32 row1 = 0.0f, row2 = 0.0f;
	for (s32 r = 0; r < size; ++r, row1 += s1, row2 += s2)
	{
		f32 column1 = 0.0f, column2 = 0.0f;
		for (s32 c = 0; c < size; ++c, column1 += s1, column2 += s2)
		{
			video::S3DVertex& v = vertices[u32(r * size + c)];
			v.TCoords = core::vector2df(1.0f - row1, column1);
			if (twoSets)
				static_cast<video::S3DVertex2TCoords&>(v).TCoords2 =
				    resolution2 != 0.0f ? core::vector2df(1.0f - row2, column2) : v.TCoords;
		}
	}
	RenderBuffer->setDirty(EBT_VERTEX);
}

// ---- attributes and cloning

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ITerrainSceneNode::serializeAttributes(out, options);
	out->addString("Heightmap", HeightmapName.c_str(), false);
	out->addFloat("TextureScale1", TextureScale1, false);
	out->addFloat("TextureScale2", TextureScale2, false);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const core::stringc name = in->getAttributeAsString("Heightmap");
	f32 scale1 = in->getAttributeAsFloat("TextureScale1");
	f32 scale2 = in->getAttributeAsFloat("TextureScale2");
	if (name.size() > 0 && !(name == HeightmapName))
	{
		io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(name.c_str()) : nullptr;
		if (file)
		{
			loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
			file->drop();
		}
		else
			os::Printer::log("could not open heightmap", name.c_str(), ELL_INFORMATION);
	}
	if (std::fabs(scale1) < 0.000001f)
		scale1 = 1.0f;
	if (std::fabs(scale2) < 0.000001f)
		scale2 = 1.0f;
	if (std::fabs(scale1 - TextureScale1) > 0.000001f || std::fabs(scale2 - TextureScale2) > 0.000001f)
		scaleTexture(scale1, scale2);
	ITerrainSceneNode::deserializeAttributes(in, options);
}

ISceneNode* CTerrainSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;
	// Intended: wrong result: the copy has this terrain's patch size; made of 17-vertex patches whatever the original used, a clone of a map that fills its own patches exactly left rows and columns undrawn.
	const E_TERRAIN_PATCH_SIZE patchSize = E_TERRAIN_PATCH_SIZE(TerrainData.PatchSize);
	CTerrainSceneNode* copy = new CTerrainSceneNode(FileSystem, ID, 4, patchSize, getPosition(), getRotation(), getScale());
	copy->cloneMembers(this);
	if (newParent)
		newParent->addChild(copy);
	else
		copy->setSceneManager(newManager);
	if (io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(HeightmapName.c_str()) : nullptr)
	{
		copy->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
		file->drop();
	}
	copy->scaleTexture(TextureScale1, TextureScale2);
	for (u32 i = 0; i < Mesh.getMeshBufferCount() && i < copy->Mesh.getMeshBufferCount(); ++i)
		copy->Mesh.getMeshBuffer(i)->getMaterial() = Mesh.getMeshBuffer(i)->getMaterial();
	copy->RenderBuffer->Material = RenderBuffer->Material;
	if (newParent)
		copy->drop();
	return copy;
}
} // namespace scene
} // namespace zaz
