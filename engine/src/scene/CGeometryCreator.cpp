// Procedural meshes: UV sphere, cylinder, cone, arrow, tiled hill plane and height-map terrain.
#include "CGeometryCreator.h"

#include "CImage.h"
#include "CMeshBuffer.h"
#include "IVideoDriver.h"
#include "SMesh.h"
#include "mesh/triangleGeometry.h"
#include "osPrinter.h"
#include "osTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zaz
{
namespace scene
{
namespace
{
// Builds meshes from standard vertices and 16-bit indices. The create methods check or limit their
// counts first, fill the vertices and indices of a buffer, give it a bounding box and hand it to a
// mesh whose reference goes to the caller. The index code relies on the exact order in which
// vertices are pushed, so the two must change together. An arrow joins a cylinder and a cone mesh,
// while a terrain is split over as many buffers as its height map needs.
typedef CMeshBuffer<video::S3DVertex> SStandardBuffer;

const f32 TWO_PI = 6.2831855f;
const f32 PI = 3.1415927f;
//! 16-bit indices reach this many vertices.
const u32 MAX_INDEXED_VERTICES = 65536;
const video::SColor OPAQUE_WHITE(255, 255, 255, 255);

// A zero vector is returned as it is, since dividing by its length would give NaNs; a radius of 0
// leads here.
core::vector3df normalisedUnlessZero(const core::vector3df& v)
{
	const f32 len = v.getLength();
	return len != 0.0f ? v / len : v;
}

// The casts keep only 16 bits, so index 65536 would silently become 0. Callers limit their vertex
// counts beforehand.
void addTriangle(SStandardBuffer* buffer, u32 a, u32 b, u32 c)
{
	buffer->Indices.push_back(u16(a));
	buffer->Indices.push_back(u16(b));
	buffer->Indices.push_back(u16(c));
}

//! Hands the buffer to a new mesh, which then holds its only reference.
SMesh* meshOf(SStandardBuffer* buffer)
{
	SMesh* mesh = new SMesh();
	mesh->addMeshBuffer(buffer);
	// Dropped only after the mesh has taken its own reference; the other order would destroy the
	// buffer too early.
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

//! Writes each triangle's face normal into its three corners (the last triangle wins).
void setGridFaceNormals(SStandardBuffer* buffer)
{
	// Adding 2 to i, rather than subtracting from the size, keeps an empty index list from
	// wrapping the unsigned bound, and skips an incomplete last triangle.
	for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3)
	{
		video::S3DVertex& v0 = buffer->Vertices[buffer->Indices[i]];
		video::S3DVertex& v1 = buffer->Vertices[buffer->Indices[i + 1]];
		video::S3DVertex& v2 = buffer->Vertices[buffer->Indices[i + 2]];
		v0.Normal = v1.Normal = v2.Normal = faceNormal(v0.Pos, v1.Pos, v2.Pos);
	}
}

// Works from the layout alone, before any vertex exists: polyCountY rings of pitch vertices, then
// the top pole, then the bottom pole. With 4 x 3 segments the pitch is 5, the rings take 0 to 14,
// the poles are 15 and 16, and the last ring starts at 10. addSphereRings must push in this order.
void addSphereIndices(SStandardBuffer* buffer, u32 polyCountX, u32 polyCountY, u32 pitch)
{
	u32 level = 0;
	// Joins each ring to the next one, so there is one band fewer than there are rings.
	for (u32 ring = 0; ring + 1 < polyCountY; ++ring)
	{
		for (u32 p2 = 0; p2 + 1 < polyCountX; ++p2)
		{
			const u32 c = level + p2;
			addTriangle(buffer, c + pitch, c, c + 1);
			addTriangle(buffer, c + pitch, c + 1, c + 1 + pitch);
		}
		// The closing quad ends on the ring's extra seam vertex at level + polyCountX, not on its
		// first vertex, so the texture runs on to 1 instead of back to 0.
		addTriangle(buffer, level + polyCountX - 1 + pitch, level + polyCountX - 1, level + polyCountX);
		addTriangle(buffer, level + polyCountX - 1 + pitch, level + polyCountX, level + polyCountX + pitch);
		level += pitch;
	}
	const u32 top = pitch * polyCountY;
	const u32 bottom = top + 1;
	const u32 last = (polyCountY - 1) * pitch;
	// Fans close the two ends, with the corner order reversed between them so that both face
	// outwards.
	for (u32 p2 = 0; p2 + 1 < polyCountX; ++p2)
	{
		addTriangle(buffer, top, p2 + 1, p2);
		addTriangle(buffer, last + p2, last + p2 + 1, bottom);
	}
	addTriangle(buffer, top, polyCountX, polyCountX - 1);
	addTriangle(buffer, last + polyCountX - 1, last, bottom);
}

void addSphereRings(SStandardBuffer* buffer, f32 radius, u32 polyCountX, u32 polyCountY, u32 pitch)
{
	const video::SColor color(100, 255, 255, 255);
	const f32 angleX = TWO_PI / f32(polyCountX);
	const f32 angleY = PI / f32(polyCountY);
	f64 ay = 0.0;
	for (u32 y = 0; y < polyCountY; ++y)
	{
		// Raised before use, so the first ring lies one step below the top pole, which gets its
		// own vertex after the loop.
		ay += angleY;
		const f64 sinay = std::sin(ay);
		f64 axz = 0.0;
		const u32 ringStart = buffer->Vertices.size();
		for (u32 x = 0; x < polyCountX; ++x)
		{
			const core::vector3df pos(f32(radius * std::cos(axz) * sinay), f32(radius * std::cos(ay)),
			                          f32(radius * std::sin(axz) * sinay));
			const core::vector3df normal = normalisedUnlessZero(pos);
			f32 tu = 0.5f;
			// Later rings take U from the vertex one pitch back, the same column in the ring
			// above, so every column keeps a single U.
			if (y > 0)
				tu = buffer->Vertices[buffer->Vertices.size() - pitch].TCoords.X;
			else if (normal.Y != -1.0f && normal.Y != 1.0f)
			{
				// Dividing by sinay leaves the cosine of the angle around the axis; the clamp
				// stops rounding from pushing it past 1, where acos gives a NaN. acos covers half
				// a turn, so U reaches 0.5 and negative Z mirrors it: a quarter turn gives 0.25,
				// three quarters give 0.75.
				tu = f32(std::acos(std::clamp(f64(normal.X) / sinay, -1.0, 1.0)) / (2.0 * PI));
				if (normal.Z < 0.0f)
					tu = 1.0f - tu;
			}
			buffer->Vertices.push_back(video::S3DVertex(pos, normal, color, core::vector2d<f32>(tu, f32(ay / PI))));
			axz += angleX;
		}
		// Copied by value before the push, because growing the array may move its elements. The
		// copy shares the first vertex's position but has U 1.
		video::S3DVertex seam = buffer->Vertices[ringStart];
		seam.TCoords.X = 1.0f;
		buffer->Vertices.push_back(seam);
	}
	// The top pole must come first and the bottom second, as addSphereIndices has already numbered
	// them.
	buffer->Vertices.push_back(video::S3DVertex(0, radius, 0, 0, 1, 0, color, 0.5f, 0));
	buffer->Vertices.push_back(video::S3DVertex(0, -radius, 0, 0, -1, 0, color, 0.5f, 1));
}
} // namespace

SMesh* CGeometryCreator::createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY)
{
	// Fewer than 2 segments either way are raised to 2.
	polyCountX = std::max(polyCountX, 2u);
	polyCountY = std::max(polyCountY, 2u);
	// The product is taken in 64 bits (65536 x 65536 would wrap to 0 and pass).
	// Intended: crash: a count so large that the budget cut the other to 0 segments left indices wrapping below 0; the count that stays is held where the cut one keeps 1.
	const u32 budget = 32767;
	// Counts that pass need X * Y + Y + 2 vertices. As X is at least 2, Y is at most 16383, so
	// that is at most 32767 + 16383 + 2 = 49152, within reach of 16-bit indices.
	if (u64(polyCountX) * polyCountY > budget)
	{
		if (polyCountX > polyCountY)
		{
			polyCountY = std::min(polyCountY, budget / 2);
			// The larger count is cut and the other kept: 1000 x 100 becomes 326 x 100, since
			// 32767 / 100 is 327 and one is taken off for the seam column.
			polyCountX = budget / polyCountY - 1;
		}
		else
		{
			polyCountX = std::min(polyCountX, budget - 1);
			// Here the seam column is in the divisor: 100 x 1000 becomes 100 x 324, from 32767 /
			// 101.
			polyCountY = budget / (polyCountX + 1);
		}
	}
	const u32 pitch = polyCountX + 1;
	SStandardBuffer* buffer = new SStandardBuffer();
	buffer->Vertices.reallocate(pitch * polyCountY + 2);
	// The bands take 6 * X * (Y - 1) indices and the two caps 3 * X each, together 6 * X * Y: 72
	// for 4 x 3.
	buffer->Indices.reallocate(polyCountX * polyCountY * 6);
	addSphereIndices(buffer, polyCountX, polyCountY, pitch);
	addSphereRings(buffer, radius, polyCountX, polyCountY, pitch);

	// The box comes from the radius, not the vertices, because a coarse ring may have no vertex at
	// an axis extreme: with 3 segments none lies at -radius on X.
	core::aabbox3df box(core::vector3df(0, -radius, 0), core::vector3df(0, -radius, 0));
	box.addInternalPoint(0, radius, 0);
	box.addInternalPoint(radius, 0, 0);
	box.addInternalPoint(-radius, 0, 0);
	box.addInternalPoint(0, 0, radius);
	box.addInternalPoint(0, 0, -radius);
	buffer->setBoundingBox(box);
	return meshOf(buffer);
}

SMesh* CGeometryCreator::createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
                                            bool closeTop, f32 oblique)
{
	// Each segment gives two bottom and top pairs, one at its start and one half a step on, so
	// there are 2 * tesselation side faces. The last 1 or 2 are the cap centres: 4 segments with a
	// closed top need 18 vertices.
	const u64 vertexCount = 4 * u64(tesselation) + (closeTop ? 2 : 1);
	// No segments would never end the side loop, and more vertices than 16-bit indices reach would wrap.
	if (tesselation == 0 || vertexCount > MAX_INDEXED_VERTICES)
		return nullptr;
	SStandardBuffer* buffer = new SStandardBuffer();
	buffer->Vertices.reallocate(u32(vertexCount));
	// Per side face: 6 indices for its quad, 3 for the bottom fan and 3 more when the top is
	// closed, hence 12 or 9, times two faces per segment.
	buffer->Indices.reallocate((closeTop ? 12 : 9) * 2 * tesselation);
	const f32 recTess = 1.0f / f32(tesselation);
	const f32 angleStep = TWO_PI * recTess;
	const f32 halfStep = angleStep * 0.5f;
	f32 tcx = 0.0f;
	for (u32 i = 0; i < tesselation; ++i)
	{
		const f32 angles[2] = {angleStep * f32(i), angleStep * f32(i) + halfStep};
		const f32 texX[2] = {tcx, tcx + recTess * 0.5f};
		for (u32 k = 0; k < 2; ++k)
		{
			const core::vector3df bottom(radius * std::cos(angles[k]), 0, radius * std::sin(angles[k]));
			// oblique shifts the whole top ring along X, which slants the cylinder without
			// changing its height.
			const core::vector3df top(bottom.X + oblique, length, bottom.Z);
			// Bottom vertices land on even indices and top ones on odd; the side and cap loops
			// below depend on this.
			buffer->Vertices.push_back(
			    video::S3DVertex(bottom, normalisedUnlessZero(bottom), color, core::vector2d<f32>(texX[k], 0)));
			buffer->Vertices.push_back(
			    video::S3DVertex(top, normalisedUnlessZero(top), color, core::vector2d<f32>(texX[k], 1)));
		}
		tcx += recTess;
	}
	// First index of the last pair. With 3 segments there are 12 ring vertices and this is 10: the
	// loop joins pairs 0 to 8 to their successors, then i, left at 10, is joined back to vertices
	// 0 and 1.
	const u32 lastPair = 4 * tesselation - 2;
	u32 i = 0;
	for (; i != lastPair; i += 2)
	{
		addTriangle(buffer, i + 2, i, i + 1);
		addTriangle(buffer, i + 2, i + 1, i + 3);
	}
	addTriangle(buffer, 0, i, i + 1);
	addTriangle(buffer, 0, i + 1, 1);

	// Read before the push, so it is the index the centre is about to get.
	const u32 bottomCentre = buffer->Vertices.size();
	buffer->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, -1, 0, color, 1, 1));
	for (i = 0; i != lastPair; i += 2)
		addTriangle(buffer, bottomCentre, i, i + 2);
	addTriangle(buffer, bottomCentre, i, 0);

	if (closeTop)
	{
		const u32 topCentre = buffer->Vertices.size();
		buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0, 0, 1, 0, color, 0, 0));
		// Uses the odd, upper vertices through i + 1 and i + 3, where the bottom fan used the even
		// ones.
		for (i = 0; i != lastPair; i += 2)
			addTriangle(buffer, i + 1, topCentre, i + 3);
		addTriangle(buffer, i + 1, topCentre, 1);
	}
	buffer->recalculateBoundingBox();
	return meshOf(buffer);
}

SMesh* CGeometryCreator::createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
                                        const video::SColor& colorBottom, f32 oblique)
{
	// No segments would give a rim of no vertices closed by triangles naming them; more vertices than
	// 16-bit indices reach would wrap.
	if (tesselation == 0 || 2 * u64(tesselation) + 2 > MAX_INDEXED_VERTICES)
		return nullptr;
	SStandardBuffer* buffer = new SStandardBuffer();
	const f32 angleStep = TWO_PI / f32(tesselation);
	const f32 halfStep = angleStep * 0.5f;
	// Two rim vertices per segment, as in the cylinder. The side and the base share them, so the
	// base blends from colorTop at its rim to colorBottom at its centre.
	for (u32 i = 0; i < tesselation; ++i)
		for (f32 angle : {angleStep * f32(i), angleStep * f32(i) + halfStep})
		{
			const core::vector3df pos(radius * std::cos(angle), 0, radius * std::sin(angle));
			buffer->Vertices.push_back(
			    video::S3DVertex(pos, normalisedUnlessZero(pos), colorTop, core::vector2d<f32>(0, 0)));
		}
	const u32 rim = 2 * tesselation;
	// The apex is pushed right after the rim, so the rim's vertex count is its index: 3 segments
	// give rim 0 to 5, apex 6 and bottom centre 7.
	const u32 apex = rim;
	buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0, 0, 1, 0, colorTop, 0, 0));
	for (u32 i = 0; i + 1 < rim; ++i)
		addTriangle(buffer, i, apex, i + 1);
	addTriangle(buffer, rim - 1, apex, 0);

	const u32 bottomCentre = apex + 1;
	buffer->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, -1, 0, colorBottom, 0, 0));
	// Runs round the rim in the opposite sense to the side fan, so that the base faces down.
	for (u32 i = 0; i + 1 < rim; ++i)
		addTriangle(buffer, bottomCentre, i, i + 1);
	addTriangle(buffer, bottomCentre, rim - 1, 0);
	buffer->recalculateBoundingBox();
	return meshOf(buffer);
}

SMesh* CGeometryCreator::createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                         f32 cylinderHeight, f32 width0, f32 width1, video::SColor vtxColor0,
                                         video::SColor vtxColor1)
{
	SMesh* arrow = createCylinderMesh(width0, cylinderHeight, tesselationCylinder, vtxColor0, false, 0.0f);
	// The head gets the height left above the shaft, and its base centre takes the shaft's colour.
	SMesh* head = createConeMesh(width1, height - cylinderHeight, tesselationCone, vtxColor1, vtxColor0, 0.0f);
	// Either part may be null for an unusable segment count; the one that was made is dropped so
	// that it does not leak.
	if (!arrow || !head)
	{
		if (arrow)
			arrow->drop();
		if (head)
			head->drop();
		return nullptr;
	}
	for (u32 b = 0; b < head->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = head->getMeshBuffer(b);
		// The cone was built standing on Y 0 and is lifted onto the shaft: with height 1 and
		// cylinderHeight 0.6 it spans 0.6 to 1. Its box is recalculated after the move.
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			buffer->getPosition(i).Y += cylinderHeight;
		buffer->recalculateBoundingBox();
		arrow->addMeshBuffer(buffer);
	}
	// Dropped after the loop: the moved buffers live on through the arrow's references.
	head->drop();
	arrow->recalculateBoundingBox();
	return arrow;
}

SMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2df& tileSize, const core::dimension2du& tileCount,
                                             const video::SMaterial* material, f32 hillHeight,
                                             const core::dimension2df& countHills,
                                             const core::dimension2df& textureRepeatCount)
{
	// A grid has one more vertex than tiles along each side: 255 x 255 tiles give exactly 65536
	// and pass, 256 x 255 give 65792 and are refused.
	const u64 vertexCount = (u64(tileCount.Width) + 1) * (u64(tileCount.Height) + 1);
	if (tileCount.Width == 0 || tileCount.Height == 0 || vertexCount > MAX_INDEXED_VERTICES)
		return nullptr;
	// Counts below 0.01, zero and negative ones included, are taken as one hill.
	const f32 hillsX = countHills.Width < 0.01f ? 1.0f : countHills.Width;
	const f32 hillsZ = countHills.Height < 0.01f ? 1.0f : countHills.Height;
	// Half the plane's extent; it centres the grid on the origin and also scales the hill angles.
	const f32 cX = tileSize.Width * f32(tileCount.Width) * 0.5f;
	const f32 cY = tileSize.Height * f32(tileCount.Height) * 0.5f;
	// Intended: wrong result: a plane whose extent is no finite number (twice it, for the rounding its steps gather) gave vertices that are no numbers; it is not built.
	if (!std::isfinite(4.0f * cX) || !std::isfinite(4.0f * cY))
		return nullptr;
	const f32 texStepX = textureRepeatCount.Width / f32(tileCount.Width);
	const f32 texStepY = textureRepeatCount.Height / f32(tileCount.Height);

	// Intended: wrong result: hills that cannot be numbers (on a plane of no width or depth, whose zero centre divides, or of a height or count that is no finite number) made heights that are no numbers; such a plane stays flat.
	const bool hills = hillHeight != 0.0f && cX != 0.0f && cY != 0.0f && std::isfinite(hillHeight) &&
	                   std::isfinite(hillsX) && std::isfinite(hillsZ);

	SStandardBuffer* buffer = new SStandardBuffer();
	buffer->Vertices.reallocate(u32(vertexCount));
	f32 sx = 0.0f, tsx = 0.0f;
	for (u32 x = 0; x <= tileCount.Width; ++x)
	{
		f32 sy = 0.0f, tsy = 0.0f;
		for (u32 y = 0; y <= tileCount.Height; ++y)
		{
			const f32 px = sx - cX, pz = sy - cY;
			// The angles in double precision: a count of hills near the float range would overflow them.
			const f32 h = !hills ? 0.0f
			                     : f32(std::sin(f64(px) * hillsX * PI / cX) * std::cos(f64(pz) * hillsZ * PI / cY) *
			                           hillHeight);
			// At px = cX the sine's angle is hillsX * PI, so one hill is one full wave across the
			// plane; with one hill each way, px = cX / 2 and pz = 0 give the full hillHeight. The
			// upward normal is a placeholder that setGridFaceNormals overwrites, and V runs from 1
			// down as Z grows.
			buffer->Vertices.push_back(video::S3DVertex(px, h, pz, 0, 1, 0, OPAQUE_WHITE, tsx, 1.0f - tsy));
			sy += tileSize.Height;
			tsy += texStepY;
		}
		sx += tileSize.Width;
		tsx += texStepX;
	}
	// Vertices were pushed along Z first, so the next one in Z is 1 further and the next in X a
	// whole rowPitch further: with 2 tiles in Z, x 1 and y 0 is vertex 3.
	const u32 rowPitch = tileCount.Height + 1;
	for (u32 x = 0; x < tileCount.Width; ++x)
		for (u32 y = 0; y < tileCount.Height; ++y)
		{
			const u32 c = x * rowPitch + y;
			addTriangle(buffer, c, c + 1, c + rowPitch);
			addTriangle(buffer, c + 1, c + 1 + rowPitch, c + rowPitch);
		}
	setGridFaceNormals(buffer);
	// Without a material the buffer keeps its default one.
	if (material)
		buffer->Material = *material;
	buffer->recalculateBoundingBox();
	return meshOf(buffer);
}

namespace
{
//! One block of terrain samples, W x H from (originX, originY) of the height map.
SStandardBuffer* buildTerrainBlock(video::IImage* heightmap, s32 originX, s32 originY, s32 w, s32 h,
                                   const core::dimension2df& stretchSize, f32 heightFactor)
{
	SStandardBuffer* buffer = new SStandardBuffer();
	buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
	buffer->Vertices.reallocate(u32(w * h));
	// Coordinates start half a step in, so they fall on sample centres: 4 samples give 0.125,
	// 0.375, 0.625 and 0.875.
	const f32 tcStepX = 1.0f / f32(w), tcStepY = 1.0f / f32(h);
	f32 posZ = f32(originY) * stretchSize.Height;
	f32 tcY = 0.5f * tcStepY;
	for (s32 y = 0; y < h; ++y)
	{
		f32 posX = f32(originX) * stretchSize.Width;
		f32 tcX = 0.5f * tcStepX;
		for (s32 x = 0; x < w; ++x)
		{
			const video::SColor sample = heightmap->getPixel(u32(originX + x), u32(originY + y));
			// The mean of the three colour channels, 0 to 255, is the height; any grey keeps its
			// own value.
			const s32 average = (s32(sample.getRed()) + s32(sample.getGreen()) + s32(sample.getBlue())) / 3;
			// The normal stays zero until setGridFaceNormals fills it from the triangles below.
			buffer->Vertices.push_back(
			    video::S3DVertex(posX, f32(average) * heightFactor, posZ, 0, 0, 0, OPAQUE_WHITE, tcX, tcY));
			posX += stretchSize.Width;
			tcX += tcStepX;
		}
		posZ += stretchSize.Height;
		tcY += tcStepY;
	}
	// Rows hold w vertices each, so c + w is the sample one row on. A block a single sample wide
	// or high gets vertices but no triangles.
	for (s32 y = 0; y + 1 < h; ++y)
		for (s32 x = 0; x + 1 < w; ++x)
		{
			const u32 c = u32(y * w + x);
			addTriangle(buffer, c, c + u32(w), c + 1);
			addTriangle(buffer, c + 1, c + u32(w), c + 1 + u32(w));
		}
	setGridFaceNormals(buffer);
	return buffer;
}

void textureTerrainBlock(SStandardBuffer* buffer, video::IImage* texture, video::IVideoDriver* driver,
                         const core::position2d<s32>& origin, const core::dimension2d<s32>& size, const c8* name)
{
	video::CImage* part = new video::CImage(texture, origin, size);
	// Without a driver made stays null: the block then keeps no texture and an error is logged,
	// but the mesh is still built.
	video::ITexture* made = driver ? driver->addTexture(name, part) : nullptr;
	buffer->Material.setTexture(0, made);
	c8 line[256];
	if (made)
	{
		std::snprintf(line, sizeof(line), "Generated terrain texture (%dx%d): %s", made->getSize().Width,
		              made->getSize().Height, name);
		os::Printer::log(line, ELL_INFORMATION);
	}
	else
		os::Printer::log("Could not create terrain texture.", name, ELL_ERROR);
	// Releases this function's reference to the image part once the texture has been made from it.
	part->drop();
}
} // namespace

SMesh* CGeometryCreator::createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                           const core::dimension2df& stretchSize, f32 maxHeight,
                                           video::IVideoDriver* driver, const core::dimension2di& maxVtxBlockSize,
                                           bool debugBorders)
{
	if (!texture || !heightmap)
		return nullptr;
	// Neighbouring blocks repeat one row or column of samples so that their edges meet;
	// debugBorders turns this off and leaves gaps that show the blocks.
	const s32 borderSkip = debugBorders ? 0 : 1;
	// A block must advance past the shared border (or the loop would never end), and its vertices must
	// fit 16-bit indices.
	if (maxVtxBlockSize.Width <= borderSkip || maxVtxBlockSize.Height <= borderSkip ||
	    u64(maxVtxBlockSize.Width) * u64(maxVtxBlockSize.Height) > MAX_INDEXED_VERTICES)
	{
		os::Printer::log("Could not create terrain mesh: unusable vertex block size.", ELL_ERROR);
		return nullptr;
	}
	SMesh* mesh = new SMesh();
	const u32 tm = os::Timer::getRealTime() / 1000;
	const core::dimension2d<s32> hMap = heightmap->getDimension();
	const core::dimension2d<s32> tMap = texture->getDimension();
	// Texture pixels per height sample: a 512 wide texture over 128 samples gives 4, so a block at
	// px 32 with 33 samples takes pixels from 128, 132 wide.
	const f32 thRelX = f32(tMap.Width) / f32(hMap.Width);
	const f32 thRelY = f32(tMap.Height) / f32(hMap.Height);
	// Scales a mean of 255 to maxHeight, so white is the highest point and black is 0.
	const f32 heightFactor = maxHeight * 0.003921569f;

	for (s32 py = 0; py < hMap.Height; py += maxVtxBlockSize.Height - borderSkip)
		for (s32 px = 0; px < hMap.Width; px += maxVtxBlockSize.Width - borderSkip)
		{
			// Blocks at the far edge are clipped to what is left: 10 samples in blocks of 5
			// sharing a border start at 0, 4 and 8, with widths 5, 5 and 2.
			const s32 w = std::min(maxVtxBlockSize.Width, hMap.Width - px);
			const s32 h = std::min(maxVtxBlockSize.Height, hMap.Height - py);
			SStandardBuffer* buffer = buildTerrainBlock(heightmap, px, py, w, h, stretchSize, heightFactor);
			c8 name[64];
			// The buffer count grows by one per block, which keeps the names distinct within this
			// mesh; the time in seconds helps tell separate terrains apart.
			std::snprintf(name, sizeof(name), "terrain%u_%u", tm, mesh->getMeshBufferCount());
			textureTerrainBlock(buffer, texture, driver,
			                    core::position2d<s32>(s32(std::floor(f32(px) * thRelX)),
			                                          s32(std::floor(f32(py) * thRelY))),
			                    core::dimension2d<s32>(s32(std::floor(f32(w) * thRelX)),
			                                           s32(std::floor(f32(h) * thRelY))),
			                    name);
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			// The mesh holds its own reference now, so the one from buildTerrainBlock is given up.
			buffer->drop();
		}
	mesh->recalculateBoundingBox();
	return mesh;
}
} // namespace scene
} // namespace zaz
