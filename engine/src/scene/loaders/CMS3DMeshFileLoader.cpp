// zaz::scene::CMS3DMeshFileLoader: the file's sections, read in order, and the buffers, joints and weights
// they make.
#include "CMS3DMeshFileLoader.h"

#include "../../io/towardZero.h"
#include "CSkinnedMesh.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "SSkinMeshBuffer.h"
#include "binaryCursor.h"
#include "osPrinter.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
const u32 VertexSize = 15;
const u32 TriangleSize = 70;
const u32 MaterialSize = 361;
const u32 JointHeaderSize = 93;
const u32 KeySize = 16;

struct SVertexRecord
{
	core::vector3df Pos;
	s8 BoneId = -1;
};

struct STriangleRecord
{
	u16 Vertex[3] = {0, 0, 0};
	core::vector3df Normal[3];
	f32 S[3] = {0, 0, 0};
	f32 T[3] = {0, 0, 0};
	u8 Group = 0;
};

struct SWeightRecord
{
	s8 BoneIds[3] = {-1, -1, -1};
	u8 Weights[3] = {0, 0, 0};
};

//! Two corners share a vertex when position and normal agree within this in every component.
const f32 SharingTolerance = 0.000001f;

bool withinTolerance(f32 a, f32 b)
{
	return a + SharingTolerance >= b && a - SharingTolerance <= b;
}

bool withinTolerance(const core::vector3df& a, const core::vector3df& b)
{
	return withinTolerance(a.X, b.X) && withinTolerance(a.Y, b.Y) && withinTolerance(a.Z, b.Z);
}

//! The vertices of one buffer, found by the first one (in buffer order) that a new corner may share:
//! position and normal within the tolerance, colour and texture coordinates exactly equal. Positions are
//! filed by cells of ten times the tolerance, so a search looks at the corner's cell and its neighbours
//! only, not at every vertex.
class SSharedVertexIndex
{
public:
	//! The index of the first vertex the corner may share, or -1.
	s32 find(const video::S3DVertex& corner, const core::array<video::S3DVertex>& vertices) const
	{
		s32 first = -1;
		if (!sharable(corner))
			return first;
		const SCell cell = cellOf(corner);
		for (s64 dx = -1; dx <= 1; ++dx)
			for (s64 dy = -1; dy <= 1; ++dy)
				for (s64 dz = -1; dz <= 1; ++dz)
				{
					SCell near = cell;
					near.X += dx;
					near.Y += dy;
					near.Z += dz;
					const auto found = Cells.find(near);
					if (found == Cells.end())
						continue;
					for (u16 index : found->second)
					{
						const video::S3DVertex& v = vertices[index];
						if ((first == -1 || index < first) && withinTolerance(v.Pos, corner.Pos) &&
						    withinTolerance(v.Normal, corner.Normal))
						{
							first = index;
							break; // indices in a cell are in buffer order
						}
					}
				}
		return first;
	}

	void add(const video::S3DVertex& vertex, u16 index)
	{
		if (sharable(vertex))
			Cells[cellOf(vertex)].push_back(index);
	}

private:
	struct SCell
	{
		s64 X, Y, Z;
		u32 Color, U, V;
		bool operator<(const SCell& o) const
		{
			return std::tie(X, Y, Z, Color, U, V) < std::tie(o.X, o.Y, o.Z, o.Color, o.U, o.V);
		}
	};

	//! A corner with a NaN anywhere equals no other.
	static bool sharable(const video::S3DVertex& v)
	{
		const f32 all[] = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z, v.TCoords.X, v.TCoords.Y};
		for (f32 x : all)
			if (x != x)
				return false;
		return true;
	}

	static s64 cellAlong(f32 x)
	{
		const f64 cell = std::floor(f64(x) / (10.0 * SharingTolerance));
		return cell < -4e18 ? s64(-4e18) : cell > 4e18 ? s64(4e18) : s64(cell);
	}

	//! Exact equality of texture coordinates, 0 and -0 alike.
	static u32 bitsOf(f32 x)
	{
		if (x == 0.f)
			x = 0.f;
		u32 bits;
		std::memcpy(&bits, &x, sizeof bits);
		return bits;
	}

	static SCell cellOf(const video::S3DVertex& v)
	{
		return SCell{cellAlong(v.Pos.X), cellAlong(v.Pos.Y), cellAlong(v.Pos.Z), v.Color.toA8R8G8B8(), bitsOf(v.TCoords.X),
		             bitsOf(v.TCoords.Y)};
	}

	std::map<SCell, std::vector<u16>> Cells;
};

//! Root of joint i's tree among the links made so far (union-find with path halving).
u32 treeOf(std::vector<u32>& trees, u32 i)
{
	while (trees[i] != i)
	{
		trees[i] = trees[trees[i]];
		i = trees[i];
	}
	return i;
}

core::vector3df readVector(SBinaryCursor& c)
{
	const f32 x = c.f32le(), y = c.f32le(), z = c.f32le();
	return core::vector3df(x, y, z);
}

//! The file is right-handed: Z negated gives the left-handed frame.
core::vector3df mirrored(core::vector3df v)
{
	v.Z = -v.Z;
	return v;
}

u32 colorByte(f32 value) { return value > 0 ? io::lowByteTowardZero(value * 255.f) : 0; }

video::SColor readColor(SBinaryCursor& c)
{
	f32 v[4];
	for (f32& x : v)
		x = c.f32le();
	return video::SColor(colorByte(v[3]), colorByte(v[0]), colorByte(v[1]), colorByte(v[2]));
}

//! A rotation in the file's angles, mirrored into the left-handed frame.
core::matrix4 mirroredRotation(const core::vector3df& radians)
{
	core::matrix4 m;
	m.makeIdentity();
	m.setRotationRadians(radians);
	for (u32 i : {2u, 6u, 8u, 9u})
		m[i] = -m[i];
	return m;
}

core::quaternion quaternionOf(const core::matrix4& m)
{
	core::quaternion q;
	const f32 d = m[0] + m[5] + m[10];
	if (d > 0)
	{
		const f32 s = std::sqrt(d + 1);
		q = core::quaternion((m[9] - m[6]) * 0.5f / s, (m[2] - m[8]) * 0.5f / s, (m[4] - m[1]) * 0.5f / s, 0.5f * s);
	}
	else if (m[0] > m[5] && m[0] > m[10])
	{
		const f32 s = std::sqrt(1 + m[0] - m[10] - m[5]);
		q = core::quaternion(0.5f * s, (m[4] + m[1]) * 0.5f / s, (m[2] + m[8]) * 0.5f / s, (m[9] - m[6]) * 0.5f / s);
	}
	else if (m[5] > m[10])
	{
		const f32 s = std::sqrt(1 + m[5] - m[0] - m[10]);
		q = core::quaternion((m[4] + m[1]) * 0.5f / s, 0.5f * s, (m[9] + m[6]) * 0.5f / s, (m[2] - m[8]) * 0.5f / s);
	}
	else
	{
		const f32 s = std::sqrt(1 + m[10] - m[0] - m[5]);
		q = core::quaternion((m[8] + m[2]) * 0.5f / s, (m[9] + m[6]) * 0.5f / s, 0.5f * s, (m[4] - m[1]) * 0.5f / s);
	}
	const f32 n = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
	if (n != 1.f && n > 0)
	{
		const f32 r = 1.f / std::sqrt(n);
		q = core::quaternion(q.X * r, q.Y * r, q.Z * r, q.W * r);
	}
	return q;
}

core::stringc trimmed(core::stringc text)
{
	text.trim();
	return text;
}

core::stringc pathPart(const core::stringc& path, bool folder)
{
	s32 slash = -1;
	for (u32 i = 0; i < path.size(); ++i)
		if (path[i] == '/' || path[i] == '\\')
			slash = static_cast<s32>(i);
	if (slash < 0)
		return folder ? core::stringc() : path;
	return folder ? path.subString(0, static_cast<u32>(slash) + 1)
	              : path.subString(static_cast<u32>(slash) + 1, path.size() - static_cast<u32>(slash) - 1);
}
} // namespace

CMS3DMeshFileLoader::CMS3DMeshFileLoader(video::IVideoDriver* driver) : Driver(driver) {}

bool CMS3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return std::strstr(fileName, ".ms3d") != nullptr;
}

IAnimatedMesh* CMS3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || file->getSize() < 0)
		return nullptr;
	FileName = file->getFileName();
	const u32 size = static_cast<u32>(file->getSize());
	std::unique_ptr<u8[]> bytes(new u8[size ? size : 1]);
	file->seek(0);
	if (file->read(bytes.get(), size) != static_cast<s32>(size))
	{
		os::Printer::log("Could not read full file. Loading failed", FileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	CSkinnedMesh* mesh = new CSkinnedMesh();
	SBinaryCursor whole(bytes.get(), 0, size);
	if (!load(whole, *mesh))
	{
		mesh->drop();
		return nullptr;
	}
	mesh->finalize();
	return mesh;
}

bool CMS3DMeshFileLoader::corrupt() const
{
	os::Printer::log("Loading failed. Corrupted data found.", FileName.c_str(), ELL_ERROR);
	return false;
}

bool CMS3DMeshFileLoader::load(SBinaryCursor& file, CSkinnedMesh& mesh)
{
	if (file.left() < 14 || file.fixedString(10) != "MS3D000000")
	{
		os::Printer::log("Not a valid Milkshape3D Model File. Loading failed", FileName.c_str(), ELL_ERROR);
		return false;
	}
	const u32 version = file.u32le();
	if (version != 3 && version != 4)
	{
		os::Printer::log("Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed",
		                 FileName.c_str(), ELL_ERROR);
		return false;
	}

	std::vector<SVertexRecord> vertices(file.u16le());
	if (!file.whole() || file.left() < vertices.size() * VertexSize)
		return corrupt();
	for (SVertexRecord& v : vertices)
	{
		file.u8le(); // flags
		v.Pos = mirrored(readVector(file));
		v.BoneId = static_cast<s8>(file.u8le());
		file.u8le(); // reference count
	}

	std::vector<STriangleRecord> triangles(file.u16le());
	if (!file.whole() || file.left() < triangles.size() * TriangleSize)
		return corrupt();
	for (STriangleRecord& t : triangles)
	{
		file.u16le(); // flags
		for (u16& v : t.Vertex)
			v = file.u16le();
		for (core::vector3df& n : t.Normal)
			n = mirrored(readVector(file));
		for (f32& s : t.S)
			s = file.f32le();
		for (f32& tc : t.T)
			tc = file.f32le();
		file.u8le(); // smoothing group
		t.Group = file.u8le();
	}

	// Each group's material; its list of triangles is not needed: triangles name their group.
	std::vector<u8> groupMaterials(file.u16le());
	for (u8& material : groupMaterials)
	{
		file.skip(1 + 32);
		file.skip(2u * file.u16le());
		material = file.u8le();
		if (material == 255)
			material = 0;
		if (!file.whole())
			return corrupt();
	}

	const u32 materialCount = file.u16le();
	if (!file.whole() || file.left() < materialCount * MaterialSize)
		return corrupt();
	if (materialCount == 0)
		mesh.createBuffer();
	const core::stringc folder = pathPart(FileName, true);
	for (u32 i = 0; i < materialCount; ++i)
	{
		video::SMaterial& m = mesh.createBuffer()->Material;
		file.skip(32); // name
		m.setMaterialType(video::EMT_SOLID);
		const video::SColor ambient = readColor(file), diffuse = readColor(file), specular = readColor(file),
		                    emissive = readColor(file);
		m.setAmbientColor(ambient);
		m.setDiffuseColor(diffuse);
		m.setEmissiveColor(emissive);
		m.setSpecularColor(specular);
		m.setShininess(file.f32le());
		file.f32le(); // transparency
		file.u8le();  // mode
		const u32 layers[2] = {0, 2}; // the texture, then the alpha map
		for (u32 layer : layers)
		{
			const core::stringc name = trimmed(file.fixedString(128));
			if (name.size() == 0 || !Driver)
				continue;
			core::stringc path = folder;
			path.append(pathPart(name, false));
			m.setTexture(layer, Driver->getTexture(path));
		}
	}

	if (file.left() < 14)
		return corrupt();
	const f32 framesPerSecond = file.f32le();
	const f32 frameScale = framesPerSecond >= 1.f ? framesPerSecond : 1.f;
	file.skip(8); // current time, total frames
	const u32 jointCount = file.u16le();
	std::vector<core::stringc> parentNames;
	for (u32 i = 0; i < jointCount; ++i)
	{
		if (file.left() < JointHeaderSize)
			return corrupt();
		ISkinnedMesh::SJoint* joint = mesh.createJoint(nullptr);
		file.u8le(); // flags
		joint->Name = file.fixedString(32);
		parentNames.push_back(file.fixedString(32));
		const core::vector3df rotation = readVector(file);
		const core::vector3df translation = readVector(file);
		joint->LocalMatrix = mirroredRotation(rotation);
		joint->LocalMatrix[12] = translation.X;
		joint->LocalMatrix[13] = translation.Y;
		joint->LocalMatrix[14] = -translation.Z;
		joint->LocalMatrix.setDefinitelyIdentityMatrix(false);
		const u32 rotationKeys = file.u16le(), positionKeys = file.u16le();
		if (file.left() < (rotationKeys + positionKeys) * KeySize)
			return corrupt();
		for (u32 k = 0; k < rotationKeys; ++k)
		{
			ISkinnedMesh::SRotationKey* key = mesh.createRotationKey(joint);
			key->Frame = frameScale * file.f32le();
			key->Rotation = quaternionOf(joint->LocalMatrix * mirroredRotation(readVector(file)));
		}
		for (u32 k = 0; k < positionKeys; ++k)
		{
			ISkinnedMesh::SPositionKey* key = mesh.createPositionKey(joint);
			key->Frame = frameScale * file.f32le();
			const core::vector3df p = readVector(file);
			key->Position = core::vector3df(translation.X + p.X, translation.Y + p.Y, -p.Z - translation.Z);
		}
	}

	std::vector<SWeightRecord> weights;
	if (version == 4 && !file.atEnd())
	{
		file.skip(4); // comment sub-version
		for (u32 block = 0; block < 4; ++block)
		{
			const u32 count = file.u32le();
			for (u32 c = 0; c < count && file.whole(); ++c)
			{
				file.skip(4); // index
				file.skip(file.u32le());
			}
			if (!file.whole())
				return corrupt();
		}
		if (!file.atEnd())
		{
			const u32 recordSize = file.u32le() == 1 ? 6 : 10;
			if (file.left() < vertices.size() * recordSize)
				return corrupt();
			weights.resize(vertices.size());
			for (SWeightRecord& w : weights)
			{
				SBinaryCursor record = file.take(recordSize);
				for (s8& id : w.BoneIds)
					id = static_cast<s8>(record.u8le());
				for (u8& weight : w.Weights)
					weight = record.u8le();
			}
		}
		if (!file.atEnd() && file.left() < 4 + 12 * jointCount)
		{
			os::Printer::log("Loading failed. Corrupted data found", FileName.c_str(), ELL_ERROR);
			return false;
		}
	}

	// Intended: unsafe input: a file whose joints name each other as parents made a cycle, and walking the joints never ended.
	// Each joint under the first other joint of its parent's name, unless that would close a cycle. The
	// first two joints of each name are filed once, and each joint's tree is tracked as links are made, so
	// that many joints link in linear time.
	core::array<ISkinnedMesh::SJoint*>& joints = mesh.getAllJoints();
	std::unordered_map<std::string, std::pair<s32, s32>> byName;
	for (u32 i = 0; i < joints.size(); ++i)
	{
		auto& firstTwo = byName.emplace(joints[i]->Name.c_str(), std::make_pair(-1, -1)).first->second;
		if (firstTwo.first == -1)
			firstTwo.first = s32(i);
		else if (firstTwo.second == -1)
			firstTwo.second = s32(i);
	}
	std::vector<u32> trees(joints.size());
	for (u32 i = 0; i < joints.size(); ++i)
		trees[i] = i;
	for (u32 i = 0; i < joints.size(); ++i)
	{
		const auto found = byName.find(parentNames[i].c_str());
		if (found == byName.end())
			continue;
		const s32 j = found->second.first != s32(i) ? found->second.first : found->second.second;
		// Joint i has no parent yet, so it is the root of its tree: a parent in that same tree lies below i.
		if (j == -1 || treeOf(trees, u32(j)) == i)
			continue;
		joints[u32(j)]->Children.push_back(joints[i]);
		trees[i] = treeOf(trees, u32(j));
	}

	auto boneValid = [&](s8 id) { return static_cast<u8>(id) < joints.size(); };
	auto addWeight = [&](s8 bone, f32 strength, u32 buffer, u32 vertex) {
		ISkinnedMesh::SWeight* weight = mesh.createWeight(joints[static_cast<u8>(bone)]);
		weight->BufferId = static_cast<u16>(buffer);
		weight->VertexId = vertex;
		weight->Strength = strength;
	};
	core::array<SSkinMeshBuffer*>& buffers = mesh.getMeshBuffers();
	std::vector<SSharedVertexIndex> shared(buffers.size());
	for (const STriangleRecord& t : triangles)
	{
		if (t.Vertex[0] >= vertices.size() || t.Vertex[1] >= vertices.size() || t.Vertex[2] >= vertices.size())
		{
			os::Printer::log("Triangle names no vertex of the file - skipped", FileName.c_str(), ELL_WARNING);
			continue;
		}
		const bool grouped = t.Group < groupMaterials.size();
		const u32 material = grouped ? groupMaterials[t.Group] : 0;
		const u32 bufferIndex = material < buffers.size() ? material : 0;
		SSkinMeshBuffer* buffer = buffers[bufferIndex];
		const video::SColor color =
		    grouped && material < buffers.size() ? buffer->Material.DiffuseColor : video::SColor(255, 255, 255, 255);
		u16 corners[3];
		for (u32 c = 0; c < 3; ++c)
		{
			const u32 corner = 2 - c; // reversed: the mirror keeps the faces' fronts
			const SVertexRecord& record = vertices[t.Vertex[corner]];
			video::S3DVertex vertex(record.Pos, t.Normal[corner], color, core::vector2df(t.S[corner], t.T[corner]));
			const s32 found = shared[bufferIndex].find(vertex, buffer->StandardVertices);
			if (found != -1)
			{
				corners[c] = static_cast<u16>(found);
				continue;
			}
			const u32 place = buffer->StandardVertices.size();
			// Intended: wrong result: a buffer past 65536 vertices had its indices cut to 16 bits, naming other vertices.
			if (place > 0xFFFF)
			{
				os::Printer::log("Milkshape3D buffer needs more vertices than 16-bit indices reach", FileName.c_str(),
				                 ELL_ERROR);
				return false;
			}
			const s8 own = record.BoneId;
			if (weights.empty())
			{
				if (boneValid(own))
					addWeight(own, 1.f, bufferIndex, place);
			}
			else
			{
				const SWeightRecord& w = weights[t.Vertex[corner]];
				f32 rest = 1.f;
				const s8 bones[3] = {own, w.BoneIds[0], w.BoneIds[1]};
				for (u32 b = 0; b < 3; ++b)
					if (boneValid(bones[b]) && w.Weights[b] != 0)
					{
						const f32 strength = w.Weights[b] * 0.01f;
						addWeight(bones[b], strength, bufferIndex, place);
						rest -= strength;
					}
				if (boneValid(w.BoneIds[2]) && rest > 0)
					addWeight(w.BoneIds[2], rest, bufferIndex, place);
				if (rest == 1.f && boneValid(own))
					addWeight(own, 1.f, bufferIndex, place);
			}
			buffer->StandardVertices.push_back(vertex);
			shared[bufferIndex].add(vertex, static_cast<u16>(place));
			corners[c] = static_cast<u16>(place);
		}
		for (u16 index : corners)
			buffer->Indices.push_back(index);
	}
	return true;
}
} // namespace scene
} // namespace zaz
