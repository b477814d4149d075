// zaz::scene::CMeshManipulator: the operations that build converted copies of meshes, and tangent frames.
#include "CMeshManipulator.h"

#include "CMeshBuffer.h"
#include "SMesh.h"
#include "osPrinter.h"
#include "triangleGeometry.h"
#include "vertexRecordDispatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

namespace zaz
{
namespace scene
{
namespace
{
//! 16-bit indices reach 65536 vertices at most.
const u32 MaxVerticesPerBuffer = 65536;
//! Texture coordinates weld only when (almost) identical, whatever the tolerance.
const f32 TCoordsWeldTolerance = 0.000001f;
//! Corners closer than this in every axis make a triangle degenerate for smooth tangents.
const f32 DegenerateCornerDistance = 0.000001f;

// ---- buffers of converted copies

//! A new buffer for a copy of source: its material and its box, counters and hints fresh.
template <class T>
CMeshBuffer<T>* newBufferFor(const IMeshBuffer& source)
{
	CMeshBuffer<T>* buffer = new CMeshBuffer<T>();
	buffer->Material = source.getMaterial();
	buffer->setBoundingBox(source.getBoundingBox());
	return buffer;
}

//! Hands a finished buffer to the mesh, which then holds its only reference.
void addAndRelease(SMesh* mesh, IMeshBuffer* buffer)
{
	mesh->addMeshBuffer(buffer);
	buffer->drop();
}

SMesh* newMeshLike(IMesh* source)
{
	SMesh* mesh = new SMesh();
	mesh->setBoundingBox(source->getBoundingBox());
	return mesh;
}

//! Writes triangles on vertices of their own into buffers of TOut, starting with one buffer (so an empty
//! source still has its place in the result). A source whose triangles need more vertices than 16-bit
//! indices reach is split into several buffers of the same material.
template <class TOut>
class CUniqueTriangleWriter
{
public:
	CUniqueTriangleWriter(SMesh* mesh, const IMeshBuffer& source) : Mesh(mesh), Source(source) { startBuffer(); }
	~CUniqueTriangleWriter() { finishBuffer(); }

	// Intended: wrong result: past 65536 vertices the 16-bit indices wrapped and named the wrong vertices.
	void addTriangle(const TOut& a, const TOut& b, const TOut& c)
	{
		if (Current->Vertices.size() + 3 > MaxVerticesPerBuffer)
			startBuffer();
		for (const TOut* v : {&a, &b, &c})
		{
			Current->Indices.push_back(static_cast<u16>(Current->Vertices.size()));
			Current->Vertices.push_back(*v);
		}
	}

	//! A corner of a cut triangle after the whole ones.
	void addCorner(const TOut& v)
	{
		if (Current->Vertices.size() + 1 > MaxVerticesPerBuffer)
			startBuffer();
		Current->Indices.push_back(static_cast<u16>(Current->Vertices.size()));
		Current->Vertices.push_back(v);
	}

private:
	void startBuffer()
	{
		finishBuffer();
		Current = newBufferFor<TOut>(Source);
		const u32 wanted = Source.getIndexCount();
		const u32 capacity = wanted < MaxVerticesPerBuffer ? wanted : MaxVerticesPerBuffer / 3 * 3;
		Current->Vertices.reallocate(capacity);
		Current->Indices.reallocate(capacity);
	}

	void finishBuffer()
	{
		if (Current)
			addAndRelease(Mesh, Current);
		Current = nullptr;
	}

	SMesh* Mesh;
	const IMeshBuffer& Source;
	CMeshBuffer<TOut>* Current = nullptr;
};

//! Calls f(v0, v1, v2) with the records of every triangle of a buffer of T whose indices name its vertices.
// Intended: crash: a triangle naming a vertex the buffer lacks was read past the vertices.
template <class T, class F>
void forEachTriangleOf(const IMeshBuffer& source, F&& f)
{
	const T* v = static_cast<const T*>(source.getVertices());
	const u16* idx = source.getIndices();
	const u32 end = source.getIndexCount() / 3 * 3;
	for (u32 i = 0; i < end; i += 3)
		if (triangleInRange(idx + i, source.getVertexCount()))
			f(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
}

//! Calls f(v) with the record named by each index after the last whole triangle, when it names one.
template <class T, class F>
void forEachTrailingCornerOf(const IMeshBuffer& source, F&& f)
{
	const T* v = static_cast<const T*>(source.getVertices());
	const u16* idx = source.getIndices();
	for (u32 i = source.getIndexCount() / 3 * 3; i < source.getIndexCount(); ++i)
		if (idx[i] < source.getVertexCount())
			f(v[idx[i]]);
}

//! Every triangle of every buffer of a record type on vertices of its own, each made by convert from
//! its source record; the record type convert returns is the type of the new buffers.
template <class Convert>
SMesh* createUniqueTriangleMesh(IMesh* mesh, Convert convert)
{
	SMesh* result = newMeshLike(mesh);
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer& source = *mesh->getMeshBuffer(b);
		visitVertexRecordType(source.getVertexType(), [&](auto record) {
			using T = decltype(record);
			using TOut = decltype(convert(record));
			CUniqueTriangleWriter<TOut> writer(result, source);
			forEachTriangleOf<T>(source, [&](const T& v0, const T& v1, const T& v2) {
				writer.addTriangle(convert(v0), convert(v1), convert(v2));
			});
			forEachTrailingCornerOf<T>(source, [&](const T& v) { writer.addCorner(convert(v)); });
		});
	}
	return result;
}

// ---- conversions of single records

//! From standard and tangent records: position, colour and texture coordinates, the first set repeated
//! as the second; the normal is not carried over.
video::S3DVertex2TCoords toTwoTCoords(const video::S3DVertex& v)
{
	video::S3DVertex2TCoords converted(v);
	converted.Normal.set(0.f, 0.f, 0.f);
	return converted;
}

video::S3DVertex2TCoords toTwoTCoords(const video::S3DVertex2TCoords& v)
{
	return v;
}

video::S3DVertexTangents toTangents(const video::S3DVertex& v)
{
	return video::S3DVertexTangents(v);
}

// ---- tangent frames

//! Corner i of a triangle and the two corners after it, in winding order.
struct SCornerRotation
{
	u32 first, second, third;
};
const SCornerRotation CornerRotations[3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};

bool cornersCoincide(const core::vector3df& a, const core::vector3df& b)
{
	return a.equals(b, DegenerateCornerDistance);
}

void flatTangentFrames(CMeshBuffer<video::S3DVertexTangents>& buffer, bool recalculateNormals)
{
	video::S3DVertexTangents* v = buffer.Vertices.pointer();
	const u16* idx = buffer.Indices.const_pointer();
	for (u32 i = 0; i + 2 < buffer.Indices.size(); i += 3)
	{
		for (const SCornerRotation& r : CornerRotations)
		{
			video::S3DVertexTangents& a = v[idx[i + r.first]];
			const video::S3DVertexTangents& b = v[idx[i + r.second]];
			const video::S3DVertexTangents& c = v[idx[i + r.third]];
			core::vector3df normal;
			CMeshManipulator::calculateTangents(normal, a.Tangent, a.Binormal, a.Pos, b.Pos, c.Pos, a.TCoords,
			                                    b.TCoords, c.TCoords);
			if (recalculateNormals)
				a.Normal = normal;
		}
	}
}

void smoothTangentFrames(CMeshBuffer<video::S3DVertexTangents>& buffer, bool recalculateNormals, bool angleWeighted)
{
	video::S3DVertexTangents* v = buffer.Vertices.pointer();
	const u32 vertexCount = buffer.Vertices.size();
	for (u32 i = 0; i < vertexCount; ++i)
	{
		v[i].Tangent.set(0.f, 0.f, 0.f);
		v[i].Binormal.set(0.f, 0.f, 0.f);
		if (recalculateNormals)
			v[i].Normal.set(0.f, 0.f, 0.f);
	}
	const u16* idx = buffer.Indices.const_pointer();
	for (u32 i = 0; i + 2 < buffer.Indices.size(); i += 3)
	{
		const core::vector3df& p0 = v[idx[i]].Pos;
		const core::vector3df& p1 = v[idx[i + 1]].Pos;
		const core::vector3df& p2 = v[idx[i + 2]].Pos;
		if (cornersCoincide(p0, p1) || cornersCoincide(p1, p2) || cornersCoincide(p2, p0))
			continue;
		const core::vector3df angles = cornerAngles(p0, p1, p2);
		const f32 weights[3] = {angleWeighted ? angles.X : 1.f, angleWeighted ? angles.Y : 1.f,
		                        angleWeighted ? angles.Z : 1.f};
		for (const SCornerRotation& r : CornerRotations)
		{
			video::S3DVertexTangents& a = v[idx[i + r.first]];
			const video::S3DVertexTangents& b = v[idx[i + r.second]];
			const video::S3DVertexTangents& c = v[idx[i + r.third]];
			core::vector3df normal, tangent, binormal;
			CMeshManipulator::calculateTangents(normal, tangent, binormal, a.Pos, b.Pos, c.Pos, a.TCoords,
			                                    b.TCoords, c.TCoords);
			const f32 w = weights[r.first];
			a.Tangent += tangent * w;
			a.Binormal += binormal * w;
			if (recalculateNormals)
				a.Normal += normal * w;
		}
	}
	for (u32 i = 0; i < vertexCount; ++i)
	{
		if (recalculateNormals)
			v[i].Normal.normalize();
		v[i].Tangent.normalize();
		v[i].Binormal.normalize();
	}
}

// ---- welding

bool within(f32 a, f32 b, f32 tolerance)
{
	return fabsf(a - b) <= tolerance;
}

bool within(const core::vector3df& a, const core::vector3df& b, f32 tolerance)
{
	return within(a.X, b.X, tolerance) && within(a.Y, b.Y, tolerance) && within(a.Z, b.Z, tolerance);
}

bool within(const core::vector2d<f32>& a, const core::vector2d<f32>& b, f32 tolerance)
{
	return within(a.X, b.X, tolerance) && within(a.Y, b.Y, tolerance);
}

bool weldable(const video::S3DVertex& a, const video::S3DVertex& b, f32 tolerance)
{
	return within(a.Pos, b.Pos, tolerance) && within(a.Normal, b.Normal, tolerance) &&
	       within(a.TCoords, b.TCoords, TCoordsWeldTolerance) && a.Color == b.Color;
}

bool weldable(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b, f32 tolerance)
{
	return weldable(static_cast<const video::S3DVertex&>(a), static_cast<const video::S3DVertex&>(b), tolerance) &&
	       within(a.TCoords2, b.TCoords2, TCoordsWeldTolerance);
}

bool weldable(const video::S3DVertexTangents& a, const video::S3DVertexTangents& b, f32 tolerance)
{
	return weldable(static_cast<const video::S3DVertex&>(a), static_cast<const video::S3DVertex&>(b), tolerance) &&
	       within(a.Tangent, b.Tangent, tolerance) && within(a.Binormal, b.Binormal, tolerance);
}

//! Files vertices in a grid of cells a little wider than twice the weld tolerance, so that every vertex a
//! position can weld with lies in one of the (at most two) cells per axis that the tolerance around
//! the position touches. Cells are found through a hash of their coordinates; cells sharing a hash
//! share a chain, which costs time, never results.
class CWeldGrid
{
public:
	CWeldGrid(f32 tolerance, u32 vertexCount)
	    : Reach(std::min(static_cast<f64>(tolerance) * 1.0001, MaxReach)),
	      CellSize(tolerance > 0.f ? Reach * 2.02 : 0.001), PreviousInCell(vertexCount)
	{
		PreviousInCell.set_used(vertexCount);
	}

	//! Calls f(j) for every filed vertex j in the cells within reach of p; nothing for a position that is
	//! not finite, since such a position is never within any tolerance of another.
	template <class F>
	void forEachNear(const core::vector3df& p, F&& f) const
	{
		s64 low[3], high[3];
		if (!cellRange(p, -Reach, low) || !cellRange(p, Reach, high))
			return;
		for (s64 x = low[0]; x <= high[0]; ++x)
			for (s64 y = low[1]; y <= high[1]; ++y)
				for (s64 z = low[2]; z <= high[2]; ++z)
				{
					const auto found = LastInCell.find(keyOf(x, y, z));
					if (found == LastInCell.end())
						continue;
					for (u32 link = found->second; link != 0; link = PreviousInCell[link - 1])
						f(link - 1);
				}
	}

	void add(u32 index, const core::vector3df& p)
	{
		s64 cell[3];
		if (!cellRange(p, 0.0, cell))
			return;
		u32& last = LastInCell[keyOf(cell[0], cell[1], cell[2])];
		PreviousInCell[index] = last;
		last = index + 1;
	}

private:
	//! The cell of p shifted by offset on every axis; false when p is not finite.
	bool cellRange(const core::vector3df& p, f64 offset, s64 (&cell)[3]) const
	{
		const f32 coords[3] = {p.X, p.Y, p.Z};
		for (int i = 0; i < 3; ++i)
		{
			if (!std::isfinite(coords[i]))
				return false;
			// Far-out cells are clamped together: they share a chain, which stays correct.
			const f64 c = std::floor((static_cast<f64>(coords[i]) + offset) / CellSize);
			cell[i] = static_cast<s64>(core::clamp(c, -1e15, 1e15));
		}
		return true;
	}

	static u64 keyOf(s64 x, s64 y, s64 z)
	{
		return static_cast<u64>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<u64>(y) * 0xC2B2AE3D27D4EB4Full ^
		       static_cast<u64>(z) * 0x165667B19E3779F9ull;
	}

	//! Beyond the distance between any two floats, so that the reach and the cells stay finite: an
	//! infinite tolerance then still finds every finite position, as comparing each pair would.
	static constexpr f64 MaxReach = 1e300;
	//! How far around a position welding partners can lie, with room for float rounding.
	f64 Reach;
	f64 CellSize;
	//! Per cell hash: the last vertex filed there, plus one.
	std::unordered_map<u64, u32> LastInCell;
	//! Per vertex: the vertex filed before it in the same chain, plus one; 0 ends the chain.
	core::array<u32> PreviousInCell;
};

//! For each source vertex the index of the new vertex it becomes: the one of the first earlier vertex it
//! welds with, else a copy of itself appended to the output.
template <class T>
void weldVertices(const T* source, u32 count, f32 tolerance, core::array<T>& output, core::array<u32>& redirect)
{
	redirect.set_used(count);
	const bool anyPositionsWeld = tolerance >= 0.f;
	CWeldGrid grid(anyPositionsWeld ? tolerance : 0.f, count);
	for (u32 i = 0; i < count; ++i)
	{
		u32 first = i;
		if (anyPositionsWeld)
			grid.forEachNear(source[i].Pos, [&](u32 j) {
				if (j < first && weldable(source[j], source[i], tolerance))
					first = j;
			});
		if (first < i)
			redirect[i] = redirect[first];
		else
		{
			redirect[i] = output.size();
			output.push_back(source[i]);
		}
		// Every source vertex is filed, welded or not: later ones match against all earlier ones.
		grid.add(i, source[i].Pos);
	}
}

template <class T>
void weldBuffer(SMesh* result, const IMeshBuffer& source, f32 tolerance)
{
	CMeshBuffer<T>* buffer = newBufferFor<T>(source);
	core::array<u32> redirect;
	weldVertices(static_cast<const T*>(source.getVertices()), source.getVertexCount(), tolerance, buffer->Vertices,
	             redirect);
	const u16* idx = source.getIndices();
	const u32 end = source.getIndexCount() / 3 * 3;
	buffer->Indices.reallocate(source.getIndexCount());
	// Intended: crash: a triangle naming a vertex the buffer lacks was redirected through memory past the vertices.
	for (u32 i = 0; i < end; i += 3)
		if (triangleInRange(idx + i, source.getVertexCount()))
			for (u32 k = 0; k < 3; ++k)
				buffer->Indices.push_back(static_cast<u16>(redirect[idx[i + k]]));
	for (u32 i = end; i < source.getIndexCount(); ++i)
		if (idx[i] < source.getVertexCount())
			buffer->Indices.push_back(static_cast<u16>(redirect[idx[i]]));
	addAndRelease(result, buffer);
}
} // namespace

SMesh* CMeshManipulator::createMeshCopy(IMesh* mesh) const
{
	if (!mesh)
		return nullptr;
	SMesh* result = newMeshLike(mesh);
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer& source = *mesh->getMeshBuffer(b);
		visitVertexRecordType(source.getVertexType(), [&](auto record) {
			using T = decltype(record);
			CMeshBuffer<T>* buffer = newBufferFor<T>(source);
			buffer->ChangedID_Vertex = source.getChangedID_Vertex();
			buffer->ChangedID_Index = source.getChangedID_Index();
			buffer->MappingHint_Vertex = source.getHardwareMappingHint_Vertex();
			buffer->MappingHint_Index = source.getHardwareMappingHint_Index();
			buffer->Vertices.set_used(source.getVertexCount());
			if (source.getVertexCount())
				memcpy(static_cast<void*>(buffer->Vertices.pointer()), source.getVertices(),
				       source.getVertexCount() * sizeof(T));
			buffer->Indices.set_used(source.getIndexCount());
			if (source.getIndexCount())
				memcpy(buffer->Indices.pointer(), source.getIndices(), source.getIndexCount() * sizeof(u16));
			addAndRelease(result, buffer);
		});
	}
	return result;
}

IMesh* CMeshManipulator::createMeshUniquePrimitives(IMesh* mesh) const
{
	if (!mesh)
		return nullptr;
	return createUniqueTriangleMesh(mesh, [](const auto& v) { return v; });
}

IMesh* CMeshManipulator::createMeshWith2TCoords(IMesh* mesh) const
{
	if (!mesh)
		return nullptr;
	return createUniqueTriangleMesh(mesh, [](const auto& v) { return toTwoTCoords(v); });
}

IMesh* CMeshManipulator::createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                                bool angleWeighted) const
{
	if (!mesh)
		return nullptr;
	SMesh* result =
	    createUniqueTriangleMesh(mesh, [](const auto& v) { return toTangents(v); });
	for (u32 b = 0; b < result->getMeshBufferCount(); ++b)
	{
		auto& buffer = static_cast<CMeshBuffer<video::S3DVertexTangents>&>(*result->getMeshBuffer(b));
		if (smooth)
			smoothTangentFrames(buffer, recalculateNormals, angleWeighted);
		else
			flatTangentFrames(buffer, recalculateNormals);
	}
	return result;
}

IMesh* CMeshManipulator::createMeshWelded(IMesh* mesh, f32 tolerance) const
{
	if (!mesh)
		return nullptr;
	SMesh* result = newMeshLike(mesh);
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer& source = *mesh->getMeshBuffer(b);
		const bool welded = visitVertexRecordType(source.getVertexType(), [&](auto record) {
			weldBuffer<decltype(record)>(result, source, tolerance);
		});
		if (!welded)
			os::Printer::log("Cannot create welded mesh, vertex type unsupported", ELL_ERROR);
	}
	return result;
}

void CMeshManipulator::calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
                                         const core::vector3df& vt1, const core::vector3df& vt2,
                                         const core::vector3df& vt3, const core::vector2d<f32>& tc1,
                                         const core::vector2d<f32>& tc2, const core::vector2d<f32>& tc3)
{
	const core::vector3df a = vt1 - vt2;
	const core::vector3df b = vt3 - vt1;
	normal = a.crossProduct(b);
	normal.normalize();
	binormal = a * (tc3.X - tc1.X) - b * (tc1.X - tc2.X);
	binormal.normalize();
	tangent = a * (tc3.Y - tc1.Y) - b * (tc1.Y - tc2.Y);
	tangent.normalize();
	if (binormal.crossProduct(tangent).dotProduct(normal) < 0.f)
	{
		tangent *= -1.f;
		binormal *= -1.f;
	}
	// The frame above is taken with the normal of clockwise corners; the front faces are the
	// counter-clockwise ones, so the face normal points the other way. The tangent follows rising U and
	// the binormal falling V either way.
	// Intended: wrong result: the clockwise normal pointed to the back of front faces, so surfaces were lit from behind.
	normal *= -1.f;
}
} // namespace scene
} // namespace zaz
