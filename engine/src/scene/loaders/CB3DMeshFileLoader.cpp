// zaz::scene::CB3DMeshFileLoader: the chunk walk, nodes into joints, meshes into buffers, brushes and textures.
#include "CB3DMeshFileLoader.h"

#include "../../io/towardZero.h"
#include "CSkinnedMesh.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SSkinMeshBuffer.h"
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
// Turns a b3d file, held whole in memory, into a skinned mesh by walking its nested tagged chunks.
// Texture and brush chunks fill tables that later chunks name by id, so they must come before
// whatever uses them. A node becomes a joint, and its mesh chunk appends vertices to one table for
// the whole file, from which each triangle chunk copies what it needs into a buffer of its own.
// Two link tables, kept as long as the vertex table, record the buffer and place a vertex went to,
// and bone chunks find their vertices through them.
const u32 HeaderSize = 8;
//! Node chunks nest no deeper than this; deeper ones are skipped.
// Intended: unsafe input: a hostile file of nodes nested without end overflowed the stack.
const u32 MaxNodeDepth = 128;
//! The most vertices one buffer's 16-bit indices can name.
const s32 MaxBufferVertices = 65536;

//! The next chunk inside parent: its tag and a cursor over its data, cut at parent's end. False at the
//! end of parent and for a negative length.
bool nextChunk(SBinaryCursor& parent, c8 tag[5], SBinaryCursor& body)
{
	// The header is four tag bytes and a four-byte length, so a shorter remainder ends the walk
	// without an error.
	if (parent.left() < HeaderSize)
		return false;
	for (u32 i = 0; i < 4; ++i)
		tag[i] = static_cast<c8>(parent.u8le());
	tag[4] = 0;
	const s32 length = parent.s32le();
	if (length < 0)
		return false;
	// Taking the data also moves parent past it, so a caller may skip a chunk or read just part of
	// it and still find the next one.
	body = parent.take(static_cast<u32>(length));
	return true;
}

bool is(const c8* tag, const c8* name) { return std::memcmp(tag, name, 4) == 0; }

// The comparison is false for negative values and for NaN, so both give 0 and neither reaches the
// conversion.
u32 colorByte(f32 value) { return value > 0 ? io::lowByteTowardZero(value * 255.f) : 0; }

core::vector3df readVector(SBinaryCursor& c)
{
	const f32 x = c.f32le(), y = c.f32le(), z = c.f32le();
	return core::vector3df(x, y, z);
}

//! The file's (w, x, y, z), as it stands.
core::quaternion readRotation(SBinaryCursor& c)
{
	const f32 w = c.f32le(), x = c.f32le(), y = c.f32le(), z = c.f32le();
	return core::quaternion(x, y, z, w);
}

core::matrix4 rotationMatrix(const core::quaternion& q)
{
	const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
	core::matrix4 r;
	// The entries are laid out for transformed(), where m[0], m[1] and m[2] are the image of the X
	// axis. With Z = W = 0.7071 and X = Y = 0 they come to 0, -1 and 0, so the X axis turns onto
	// -Y.
	const f32 m[16] = {1 - 2 * Y * Y - 2 * Z * Z, 2 * X * Y - 2 * Z * W,     2 * X * Z + 2 * Y * W,     0,
	                   2 * X * Y + 2 * Z * W,     1 - 2 * X * X - 2 * Z * Z, 2 * Y * Z - 2 * X * W,     0,
	                   2 * X * Z - 2 * Y * W,     2 * Y * Z + 2 * X * W,     1 - 2 * X * X - 2 * Y * Y, 0,
	                   0,                         0,                         0,                         1};
	for (u32 i = 0; i < 16; ++i)
		r[i] = m[i];
	return r;
}

// A w of 1 transforms a point; a w of 0 leaves out the translation in m[12] to m[14], as
// directions such as normals need.
core::vector3df transformed(const core::matrix4& m, const core::vector3df& v, f32 w)
{
	return core::vector3df(m[0] * v.X + m[4] * v.Y + m[8] * v.Z + m[12] * w,
	                       m[1] * v.X + m[5] * v.Y + m[9] * v.Z + m[13] * w,
	                       m[2] * v.X + m[6] * v.Y + m[10] * v.Z + m[14] * w);
}

//! The folder part of a path, up to and including its last slash of either kind, or the part after it.
core::stringc pathPart(const core::stringc& path, bool folder)
{
	// For "a\b/c.png" the last slash is at 3, which gives the folder "a\b/" and the file part
	// "c.png". Without a slash the folder is empty and the whole path is the file part.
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

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* sceneManager) : SceneManager(sceneManager) {}

CB3DMeshFileLoader::~CB3DMeshFileLoader() = default;

bool CB3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return std::strstr(fileName, ".b3d") != nullptr;
}

// The caller receives the mesh with the reference it was created with. The cursors point into
// bytes, which therefore has to outlive the whole of load().
IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || file->getSize() < 0)
		return nullptr;
	const u32 size = static_cast<u32>(file->getSize());
	std::unique_ptr<u8[]> bytes(new u8[size ? size : 1]);
	file->seek(0);
	if (file->read(bytes.get(), size) != static_cast<s32>(size))
		return nullptr;
	FileName = file->getFileName();
	Mesh = new CSkinnedMesh();
	TooManyTexturesWarning = true;
	SBinaryCursor whole(bytes.get(), 0, size);
	const bool loaded = load(whole);
	// Cleared after success and failure alike: ids are places in these tables, so entries left
	// behind would shift the ids of the next file.
	Brushes.clear();
	Textures.clear();
	Vertices.clear();
	BufferIndexLinks.clear();
	BufferLinks.clear();
	if (!loaded)
	{
		Mesh->drop();
		Mesh = nullptr;
		return nullptr;
	}
	// Finalizing waits until the walk is over, when the joints, buffers, weights and keys have
	// been added.
	Mesh->finalize();
	return Mesh;
}

// Only a node chunk can fail the load once the header is accepted; texture and brush chunks that
// are cut short just keep their complete records.
bool CB3DMeshFileLoader::load(SBinaryCursor& file)
{
	c8 tag[5];
	SBinaryCursor base(nullptr, 0, 0);
	if (!nextChunk(file, tag, base) || !is(tag, "BB3D"))
	{
		os::Printer::log("File is not a b3d file. Loading failed (No header found)", FileName.c_str(), ELL_ERROR);
		return false;
	}
	// It still has to be read, since the first inner chunk starts right behind it.
	base.s32le(); // the version: every one loads
	SBinaryCursor chunk(nullptr, 0, 0);
	while (nextChunk(base, tag, chunk))
	{
		if (is(tag, "TEXS"))
			readChunkTEXS(chunk);
		else if (is(tag, "BRUS"))
			readChunkBRUS(chunk);
		else if (is(tag, "NODE"))
		{
			if (!readChunkNODE(chunk, nullptr, 0))
				return false;
		}
		else
			os::Printer::log("Unknown chunk found in mesh base - skipping");
	}
	return true;
}

// Creates the joint before looking at the child chunks, because meshes, weights, keys and child
// nodes all attach to it. A false from any depth is passed straight up and ends the load.
bool CB3DMeshFileLoader::readChunkNODE(SBinaryCursor& chunk, ISkinnedMesh::SJoint* parent, u32 depth)
{
	const core::stringc name = chunk.string();
	const core::vector3df position = readVector(chunk);
	const core::vector3df scale = readVector(chunk);
	const core::quaternion rotation = readRotation(chunk);
	ISkinnedMesh::SJoint* joint = Mesh->createJoint(parent);
	joint->Name = name;
	joint->AnimatedPosition = position;
	joint->AnimatedScale = scale;
	joint->AnimatedRotation = rotation;
	core::matrix4 translation, scaling;
	translation[12] = position.X;
	translation[13] = position.Y;
	translation[14] = position.Z;
	scaling[0] = scale.X;
	scaling[5] = scale.Y;
	scaling[10] = scale.Z;
	// Scale applies first, then rotation, then translation. With scale 2, no rotation and position
	// X = 10, a point at X = 1 lands at 12.
	joint->LocalMatrix = translation * rotationMatrix(rotation) * scaling;
	// Must be set before the child chunks are read: vertices are transformed by it, and child
	// joints build their own global matrix on it.
	joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;

	c8 tag[5];
	SBinaryCursor child(nullptr, 0, 0);
	while (nextChunk(chunk, tag, child))
	{
		bool ok = true;
		// The root node has depth 0, so nodes at depths 0 to 127 are read. One at depth 128 is
		// passed over with its whole subtree, and the load goes on.
		if (is(tag, "NODE"))
			ok = depth + 1 >= MaxNodeDepth || readChunkNODE(child, joint, depth + 1);
		else if (is(tag, "MESH"))
			ok = readChunkMESH(child, joint);
		else if (is(tag, "BONE"))
			readChunkBONE(child, joint);
		else if (is(tag, "KEYS"))
			readChunkKEYS(child, joint);
		else if (!is(tag, "ANIM")) // the animation's frame count and rate: the keys carry the frames
			os::Printer::log("Unknown chunk found in node chunk - skipping");
		if (!ok)
			return false;
	}
	return true;
}

bool CB3DMeshFileLoader::readChunkMESH(SBinaryCursor& chunk, ISkinnedMesh::SJoint* joint)
{
	// Triangle ids count from this mesh's first vertex, while Vertices holds those of all meshes
	// read so far; this offset joins the two.
	const u32 firstVertex = static_cast<u32>(Vertices.size());
	const s32 brushId = chunk.s32le();
	// Set while vertices are read and consulted after each triangle chunk, so the vertex chunk has
	// to come first.
	bool normalsPresent = false;
	c8 tag[5];
	SBinaryCursor child(nullptr, 0, 0);
	while (nextChunk(chunk, tag, child))
	{
		if (is(tag, "VRTS"))
		{
			if (!readChunkVRTS(child, joint, normalsPresent))
				return false;
		}
		else if (is(tag, "TRIS"))
		{
			// Every triangle chunk gets its own buffer. The mesh's brush supplies the material
			// first, and a valid brush named by the triangle chunk then replaces it.
			SSkinMeshBuffer* buffer = Mesh->createBuffer();
			if (SBrush* meshBrush = brush(brushId))
			{
				loadTextures(*meshBrush);
				buffer->Material = meshBrush->Material;
			}
			if (!readChunkTRIS(child, buffer, Mesh->getMeshBuffers().size() - 1, firstVertex))
				return false;
			if (!normalsPresent)
				computeNormals(buffer, firstVertex);
		}
		else
			os::Printer::log("Unknown chunk found in mesh - skipping");
	}
	return true;
}

// The record size follows from the header: with flags 3 and one set of two values, a vertex takes
// 12 + 12 + 16 + 8 = 48 bytes.
bool CB3DMeshFileLoader::readChunkVRTS(SBinaryCursor& chunk, const ISkinnedMesh::SJoint* joint, bool& normalsPresent)
{
	const s32 flags = chunk.s32le();
	const s32 sets = chunk.s32le();
	const s32 valuesPerSet = chunk.s32le();
	// These limits keep the loops below inside coords, which has room for two sets.
	if (sets > 2 || valuesPerSet > 3 || sets < 0 || valuesPerSet < 0)
	{
		os::Printer::log("tex_coord_sets or tex_coord_set_size too big", FileName.c_str(), ELL_ERROR);
		return false;
	}
	// Vertices are stored already moved by the joint's global matrix, not in the node's own space.
	const core::matrix4& m = joint->GlobalMatrix;
	while (!chunk.atEnd())
	{
		video::S3DVertex2TCoords vertex;
		const core::vector3df position = readVector(chunk);
		core::vector3df normal;
		f32 color[4] = {1, 1, 1, 1};
		if (flags & 1)
		{
			normalsPresent = true;
			normal = readVector(chunk);
		}
		if (flags & 2)
			for (f32& c : color)
				c = chunk.f32le();
		// Zeroed so that a coordinate set the file lacks reads as (0, 0), which the triangle
		// reader takes to mean that no second set is needed.
		f32 coords[2][4] = {};
		for (s32 set = 0; set < sets; ++set)
			for (s32 value = 0; value < valuesPerSet; ++value)
				coords[set][value] = chunk.f32le();
		if (!chunk.whole())
			break; // a vertex cut off by the chunk's end
		if (valuesPerSet >= 2)
		{
			vertex.TCoords.set(coords[0][0], coords[0][1]);
			vertex.TCoords2.set(coords[1][0], coords[1][1]);
		}
		vertex.Pos = transformed(m, position, 1);
		vertex.Normal = transformed(m, normal, 0);
		// The file stores red, green, blue, alpha, whereas SColor takes alpha first. A vertex
		// without a stored colour comes out opaque white.
		vertex.Color = video::SColor(colorByte(color[3]), colorByte(color[0]), colorByte(color[1]), colorByte(color[2]));
		Vertices.push_back(vertex);
		// -1 means not yet in any buffer. The link tables must grow together with Vertices, since
		// all three are indexed by the same vertex number.
		BufferIndexLinks.push_back(-1);
		BufferLinks.push_back(-1);
	}
	return true;
}

// Copies each vertex into the buffer on its first use there and reuses that place afterwards. An
// index out of range or a full buffer fails the entire load.
bool CB3DMeshFileLoader::readChunkTRIS(SBinaryCursor& chunk, SSkinMeshBuffer* buffer, u32 bufferIndex,
                                       s64 firstVertex)
{
	SBrush* triangleBrush = brush(chunk.s32le());
	if (triangleBrush)
	{
		loadTextures(*triangleBrush);
		buffer->Material = triangleBrush->Material;
	}
	// chooseMaterial() has already ordered the references, so entry 0 is the first layer, whose
	// scale applies to the first coordinate set.
	const STexture* scaled = triangleBrush ? texture(triangleBrush->Textures[0]) : nullptr;
	bool relinked = false;
	while (chunk.left() >= 12)
	{
		// Summed in 64 bits so that no id from the file can wrap round into range. An id may be
		// negative: with firstVertex 100, an id of -3 names vertex 97 of an earlier mesh.
		s64 ids[3];
		for (s64& id : ids)
			id = firstVertex + chunk.s32le();
		for (s64 v : ids)
		{
			if (v < 0 || v >= static_cast<s64>(Vertices.size()))
			{
				os::Printer::log("Illegal vertex index found", FileName.c_str(), ELL_ERROR);
				return false;
			}
			// Already copied into this very buffer, so the existing place serves.
			if (BufferIndexLinks[v] != -1 && BufferLinks[v] == static_cast<s32>(bufferIndex))
				continue;
			if (BufferIndexLinks[v] != -1)
				relinked = true; // the vertex is copied: its links then name this buffer
			// The count before the push is the index the new vertex will have; 65535 is the last
			// one allowed.
			const s32 place = static_cast<s32>(buffer->getVertexCount());
			// Intended: wrong result: a buffer past 65536 vertices had its indices cut to 16 bits, naming other vertices.
			if (place >= MaxBufferVertices)
			{
				os::Printer::log("B3D mesh buffer needs more vertices than 16-bit indices reach", FileName.c_str(),
				                 ELL_ERROR);
				return false;
			}
			const video::S3DVertex2TCoords& source = Vertices[v];
			// A buffer changes to the two-coordinate vertex type at the first vertex that needs
			// it, so the type has to be tested again for each push.
			if (source.TCoords2 != core::vector2df(0, 0))
				buffer->MoveTo_2TCoords();
			if (buffer->VertexType == video::EVT_STANDARD)
				buffer->StandardVertices.push_back(source);
			else
				buffer->TwoTCoordsVertices.push_back(source);
			BufferIndexLinks[v] = place;
			BufferLinks[v] = static_cast<s32>(bufferIndex);
			if (triangleBrush)
			{
				// Alpha and scale change the buffer's copy, not the entry in Vertices, so another
				// buffer using the same vertex starts from the values as read. A vertex whose
				// alpha is below 255 keeps it; the others take the brush's, so a brush alpha of
				// 0.2 gives 51.
				video::S3DVertex* added = buffer->getVertex(static_cast<u32>(place));
				if (added->Color.getAlpha() == 255)
					added->Color.setAlpha(io::lowByteTowardZero(triangleBrush->Alpha * 255.f));
				if (scaled)
				{
					added->TCoords.X *= scaled->ScaleX;
					added->TCoords.Y *= scaled->ScaleY;
				}
			}
		}
		// Indices are added once all three corners have a place in this buffer.
		for (s64 v : ids)
			buffer->Indices.push_back(static_cast<u16>(BufferIndexLinks[v]));
	}
	if (relinked)
		os::Printer::log("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause "
		                 "problems with animated meshes");
	return true;
}

// Adds the unit normal of every triangle to its three corners, then normalizes the sums, so large
// and small triangles count alike. The sums rely on the normals starting at zero, as they do when
// the file stores none.
void CB3DMeshFileLoader::computeNormals(SSkinMeshBuffer* buffer, u32 firstVertex)
{
	const u16* indices = buffer->getIndices();
	for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
	{
		const core::vector3df p0 = buffer->getPosition(indices[i]);
		// The second edge comes first in the product: corners (0,0,0), (1,0,0) and (0,1,0) give
		// (0,0,-1).
		const core::vector3df n0 =
		    (buffer->getPosition(indices[i + 2]) - p0).crossProduct(buffer->getPosition(indices[i + 1]) - p0);
		// A triangle without area has no direction and adds nothing.
		const core::vector3df n = n0.getLengthSQ() != 0 ? core::vector3df(n0).normalize() : n0;
		for (u32 c = 0; c < 3; ++c)
			buffer->getNormal(indices[i + c]) += n;
	}
	for (u32 l = 0; l < buffer->getVertexCount(); ++l)
	{
		core::vector3df& normal = buffer->getNormal(l);
		if (normal.getLengthSQ() != 0)
			normal.normalize();
		// Vertices reached through ids below the mesh's first one have no place of their own here.
		if (firstVertex + l < Vertices.size())
			Vertices[firstVertex + l].Normal = normal;
	}
}

// Ids here index the file-wide vertex table directly, without a mesh offset. The links come from
// triangle chunks, so those must have been read before the weights.
void CB3DMeshFileLoader::readChunkBONE(SBinaryCursor& chunk, ISkinnedMesh::SJoint* joint)
{
	while (chunk.left() >= 8)
	{
		const s32 vertex = chunk.s32le();
		const f32 strength = chunk.f32le();
		if (vertex < 0 || static_cast<u32>(vertex) >= Vertices.size())
		{
			os::Printer::log("B3dMeshLoader: Weight names no vertex of the file - skipped", FileName.c_str());
			continue;
		}
		ISkinnedMesh::SWeight* weight = Mesh->createWeight(joint);
		weight->Strength = strength;
		if (BufferIndexLinks[vertex] == -1)
		{
			os::Printer::log("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)");
			weight->BufferId = 0;
			weight->VertexId = 0;
		}
		else
		{
			// The links name the last buffer that copied the vertex, so copies in earlier buffers
			// get no weight from this record.
			weight->VertexId = static_cast<u32>(BufferIndexLinks[vertex]);
			weight->BufferId = static_cast<u16>(BufferLinks[vertex]);
		}
	}
}

void CB3DMeshFileLoader::readChunkKEYS(SBinaryCursor& chunk, ISkinnedMesh::SJoint* joint)
{
	const s32 flags = chunk.s32le();
	// A record is the frame number plus whatever the flags announce: flags 5 give 4 + 12 + 16 = 32
	// bytes. Checking the full size first means a cut record creates no key.
	const u32 recordSize = 4 + (flags & 1 ? 12 : 0) + (flags & 2 ? 12 : 0) + (flags & 4 ? 16 : 0);
	while (chunk.left() >= recordSize)
	{
		const f32 frame = static_cast<f32>(chunk.s32le());
		if (flags & 1)
		{
			ISkinnedMesh::SPositionKey* key = Mesh->createPositionKey(joint);
			key->Frame = frame;
			key->Position = readVector(chunk);
		}
		if (flags & 2)
		{
			ISkinnedMesh::SScaleKey* key = Mesh->createScaleKey(joint);
			key->Frame = frame;
			key->Scale = readVector(chunk);
		}
		if (flags & 4)
		{
			ISkinnedMesh::SRotationKey* key = Mesh->createRotationKey(joint);
			key->Frame = frame;
			key->Rotation = readRotation(chunk);
		}
	}
}

// The folder stored in the file is dropped in favour of the model's own: for "levels/a.b3d", a
// texture "C:\art\wall.png" becomes "levels/wall.png".
void CB3DMeshFileLoader::readChunkTEXS(SBinaryCursor& chunk)
{
	const core::stringc folder = pathPart(FileName, true);
	while (!chunk.atEnd())
	{
		STexture texture;
		texture.Name = folder;
		texture.Name.append(pathPart(chunk.string(), false));
		texture.Flags = chunk.s32le();
		texture.Blend = chunk.s32le();
		chunk.f32le(); // x and y position: not used
		chunk.f32le();
		texture.ScaleX = chunk.f32le();
		texture.ScaleY = chunk.f32le();
		chunk.f32le(); // angle: not used
		if (!chunk.whole())
			break;
		// The place in this table is the id brushes use, so records must be kept in file order.
		Textures.push_back(texture);
	}
}

// One count at the head of the chunk holds for all its brushes. With a count of 6, four ids are
// kept and two more are read past, so that the next brush starts at the right byte.
void CB3DMeshFileLoader::readChunkBRUS(SBinaryCursor& chunk)
{
	const s32 count = chunk.s32le();
	const u32 kept = count < 0 ? 0 : core::min_<u32>(static_cast<u32>(count), 4);
	while (!chunk.atEnd())
	{
		chunk.string(); // the brush's name: buffers take its material only
		SBrush brush;
		brush.Red = chunk.f32le();
		brush.Green = chunk.f32le();
		brush.Blue = chunk.f32le();
		brush.Alpha = chunk.f32le();
		brush.Shininess = chunk.f32le();
		chunk.s32le(); // blend: not used
		brush.Fx = chunk.s32le();
		brush.TextureCount = kept;
		for (u32 i = 0; i < kept; ++i)
		{
			const s32 id = chunk.atEnd() ? -1 : chunk.s32le();
			// An id that names no texture read so far becomes -1, the mark for an empty layer.
			brush.Textures[i] = id >= 0 && static_cast<u32>(id) < Textures.size() ? id : -1;
		}
		// Ids past the four a material holds; the count may claim more than the chunk has.
		for (s64 i = kept; i < count && !chunk.atEnd(); ++i)
		{
			const s32 id = chunk.s32le();
			// Logged once per file, and not for a spare id of -1, which drops nothing.
			if (TooManyTexturesWarning && id != -1)
			{
				os::Printer::log("Too many textures used in one material", FileName.c_str(), ELL_WARNING);
				TooManyTexturesWarning = false;
			}
		}
		if (!chunk.whole())
			break;
		chooseMaterial(brush);
		Brushes.push_back(brush);
	}
}

void CB3DMeshFileLoader::chooseMaterial(SBrush& brush) const
{
	s32* refs = brush.Textures;
	// The passes below turn {-1, -1, 3, 5} into {3, 5, -1, -1}, so gaps do not hide a texture from
	// the layer tests that follow.
	const u32 n = brush.TextureCount;
	const STexture* first = texture(refs[0]);
	if (first && (first->Flags & 65536))
		std::swap(refs[0], refs[1]); // a texture for the second coordinate set
	// Set references move in front of empty ones, keeping their order.
	for (u32 k = n > 0 ? n - 1 : 0; k >= 1; --k)
		for (u32 j = k - 1; j + 1 < n; ++j)
			if (refs[j + 1] != -1 && refs[j] == -1)
				std::swap(refs[j], refs[j + 1]);
	video::SMaterial& m = brush.Material;
	const STexture* layer0 = texture(refs[0]);
	const STexture* layer1 = texture(refs[1]);
	// The tests run in order of precedence: a second layer decides first, then the first layer's
	// flags, then the brush's alpha. A single texture with flags 6 therefore gets the alpha
	// channel type, not the reference one.
	if (layer1)
	{
		if (brush.Alpha == 1.f)
		{
			m.setMaterialType(layer1->Blend == 5 ? video::EMT_LIGHTMAP_M2 : video::EMT_LIGHTMAP);
			m.setFlag(video::EMF_LIGHTING, false);
		}
		else
		{
			m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
			m.setFlag(video::EMF_ZWRITE_ENABLE, false);
		}
	}
	else if (layer0 && (layer0->Flags & 2))
	{
		// Blended surfaces do not write depth, so that what lies behind them can still be drawn
		// later.
		m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
		m.setFlag(video::EMF_ZWRITE_ENABLE, false);
	}
	else if (layer0 && (layer0->Flags & 4))
		m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	else if (layer0 && (layer0->Flags & (64 | 128)))
		m.setMaterialType(video::EMT_SPHERE_MAP);
	else if (brush.Alpha != 1.f)
	{
		m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
		m.setFlag(video::EMF_ZWRITE_ENABLE, false);
	}
	else
		m.setMaterialType(video::EMT_SOLID);
	const video::SColor diffuse(colorByte(brush.Alpha), colorByte(brush.Red), colorByte(brush.Green),
	                            colorByte(brush.Blue));
	m.setDiffuseColor(diffuse);
	if (brush.Fx & 1)
	{
		// Replaces the brush's own colour as ambient, which the other branch uses.
		m.setAmbientColor(video::SColor(255, 255, 255, 255));
		m.setFlag(video::EMF_LIGHTING, false);
	}
	else
		m.setAmbientColor(diffuse);
	if (brush.Fx & 4)
		m.setFlag(video::EMF_GOURAUD_SHADING, false);
	if (brush.Fx & 16)
		m.setFlag(video::EMF_BACK_FACE_CULLING, false);
	m.setShininess(brush.Shininess);
}

// Runs when a triangle chunk needs the brush, so brushes no mesh uses load no textures. Without a
// driver the mesh still loads, untextured.
void CB3DMeshFileLoader::loadTextures(SBrush& brush)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	// These options belong to the driver and affect other loads too, so they are saved here and
	// put back at the end.
	const bool always32 = driver->getOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT);
	const bool mipmaps = driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
	driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT, true);
	for (u32 i = 0; i < 4; ++i)
	{
		const STexture* t = texture(brush.Textures[i]);
		// The material lives in the brush table, so a texture found for one buffer is there for
		// the next and is not requested again.
		if (!t || t->Name.size() == 0 || brush.Material.getTexture(i))
			continue;
		driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, (t->Flags & 8) != 0);
		video::ITexture* loaded = driver->getTexture(t->Name);
		brush.Material.setTexture(i, loaded);
		if (loaded && (t->Flags & 16))
			loaded->setWrapS(video::ETC_CLAMP);
		if (loaded && (t->Flags & 32))
			loaded->setWrapT(video::ETC_CLAMP);
	}
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, mipmaps);
	driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT, always32);
}

const CB3DMeshFileLoader::STexture* CB3DMeshFileLoader::texture(s32 place) const
{
	return place >= 0 && static_cast<u32>(place) < Textures.size() ? &Textures[place] : nullptr;
}

// The pointer goes into the Brushes array and must not be kept while brushes are still being
// added.
CB3DMeshFileLoader::SBrush* CB3DMeshFileLoader::brush(s32 id)
{
	return id >= 0 && static_cast<u32>(id) < Brushes.size() ? &Brushes[id] : nullptr;
}
} // namespace scene
} // namespace zaz
