// zaz::scene::CAnimatedMeshMD3: reading MD3 files, and blending surfaces and tags between key frames.
#include "CAnimatedMeshMD3.h"

#include "IReadFile.h"
#include "osPrinter.h"
#include "../../io/fixedNameField.h"
#include "../../io/littleEndian.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
// Loading copies the whole file into memory, checks that each block lies within its bounds and
// unpacks it into SourceMesh, which keeps the data of every key frame. It then makes one buffer in
// BlendedMesh per surface, in the same order, and starts BlendedTags from the first frame's tags.
// A later getMesh call turns a frame number into two key frames and a fraction, and overwrites
// those buffers and tags in place. getTagList goes through the same call, so tags and mesh show
// the same moment. Loading has to succeed first, because the blending relies on counts and array
// sizes checked there.
const u32 ModelHeaderSize = 108;
const u32 SurfaceHeaderSize = 108;
const u32 TagSize = 112;
const u32 ShaderSize = 68;
const u32 TexCoordSize = 8;
const u32 VertexSize = 8;
const u32 TriangleSize = 12;
const u32 NameSize = 64;
//! 16-bit indices reach this many vertices.
const s32 MaxVerticesPerSurface = 65536;
//! Normal angles count 255 steps to the full turn.
const f32 NormalAngleStep = 0.024639944f;
// The shift is applied to 32-bit values, where C++ leaves shifts of 32 or more undefined.
const u32 MaxBlendShift = 31;

core::stringc nameField(const u8* field) { return io::fixedNameField(field, NameSize); }

//! Whether count records of size bytes from offset lie within [begin, end).
bool fits(s64 offset, s64 count, u32 size, s64 begin, s64 end)
{
	// Divided, not multiplied: frame count x tag count x record size overflows 64 bits for hostile counts.
	return offset >= begin && offset <= end && count >= 0 && (size == 0 || count <= (end - offset) / size);
}

// Reads ModelHeaderSize bytes without checking, so the caller makes sure they are there.
SMD3Header readModelHeader(const u8* b)
{
	SMD3Header h;
	std::memcpy(h.identifier, b, 4);
	h.version = io::readS32LE(b + 4);
	std::memcpy(h.name, b + 8, NameSize);
	// The order here is the order in the file: nine 32-bit values from byte 72, after the 4-byte
	// identifier, the version and the 64-byte name, end at byte 108. Reordering the pointers would
	// put values into the wrong fields.
	s32* fields[] = {&h.flags,        &h.frameCount, &h.tagCount,       &h.surfaceCount, &h.skinCount,
	                 &h.framesOffset, &h.tagsOffset, &h.surfacesOffset, &h.endOffset};
	for (u32 i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
		*fields[i] = io::readS32LE(b + 72 + 4 * i);
	return h;
}

SMD3SurfaceHeader readSurfaceHeader(const u8* b)
{
	SMD3SurfaceHeader h;
	std::memcpy(h.identifier, b, 4);
	std::memcpy(h.name, b + 4, NameSize);
	// As in the model header, the order matters: ten values from byte 68 end at byte 108, the
	// header size.
	s32* fields[] = {&h.flags,          &h.frameCount,    &h.shaderCount,     &h.vertexCount,
	                 &h.triangleCount,  &h.trianglesOffset, &h.shadersOffset, &h.texCoordsOffset,
	                 &h.verticesOffset, &h.endOffset};
	for (u32 i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
		*fields[i] = io::readS32LE(b + 68 + 4 * i);
	return h;
}

//! The normal of two encoded angles, in the engine's axes (the file's y and z exchanged).
core::vector3df decodeNormal(const u8 angles[2])
{
	// The first angle is measured from the engine's y axis and the second turns around it. With a
	// first angle of 0 the result is (0, 1, 0) whatever the second one is.
	const f32 s = angles[0] * NormalAngleStep;
	const f32 t = angles[1] * NormalAngleStep;
	return core::vector3df(std::sin(s) * std::cos(t), std::cos(s), std::sin(s) * std::sin(t));
}

// Intended: wrong result: the whole axis matrix becomes the rotation, instead of a formula that reads three of its entries and turns tags about the wrong axis.
//! The rotation of a tag's three axis vectors (m0 to m8, the images of its x, y and z axes) in the
//! engine's axes, where the file's y and z are exchanged.
core::quaternion tagRotation(const f32 m[9])
{
	core::matrix4 rotation;
	const f32 rows[3][3] = {{m[0], m[2], m[1]}, {m[6], m[8], m[7]}, {m[3], m[5], m[4]}};
	for (u32 r = 0; r < 3; ++r)
		for (u32 c = 0; c < 3; ++c)
			rotation[4 * r + c] = rows[r][c];
	return core::quaternion(rotation);
}

s32 clampTo(s32 value, s32 low, s32 high) { return value < low ? low : (value > high ? high : value); }
} // namespace

CAnimatedMeshMD3::CAnimatedMeshMD3() : SourceMesh(new SMD3Mesh()) {}

CAnimatedMeshMD3::~CAnimatedMeshMD3() { SourceMesh->drop(); }

// The result is false as soon as a check fails. A model without surfaces or without tags still
// loads, as both counts may be zero, but at least one frame is required.
bool CAnimatedMeshMD3::loadModelFile(u32, io::IReadFile* file)
{
	if (!file)
		return false;
	const long size = file->getSize();
	std::vector<u8> data(size > 0 ? static_cast<size_t>(size) : 0);
	// A short read counts as failure, so the later bounds checks can take the file size as the
	// number of bytes really in memory.
	const bool whole = !data.empty() && file->read(data.data(), static_cast<u32>(data.size())) == static_cast<s32>(data.size());
	if (!whole || data.size() < ModelHeaderSize || std::memcmp(data.data(), "IDP3", 4) != 0)
	{
		os::Printer::log("MD3 Loader: invalid header", ELL_INFORMATION);
		return false;
	}
	// Stored before anything else is read, because readTags and readSurface take the frame and tag
	// counts from SourceMesh.
	SourceMesh->ModelHeader = readModelHeader(data.data());
	SourceMesh->SourceName = file->getFileName();
	const SMD3Header& header = SourceMesh->ModelHeader;
	if (header.frameCount <= 0 || header.tagCount < 0 || header.surfaceCount < 0)
	{
		os::Printer::log("MD3 Loader: The model has no frames or negative counts", file->getFileName(), ELL_ERROR);
		return false;
	}
	if (!readTags(data.data(), size))
	{
		os::Printer::log("MD3 Loader: Tags reach past the end of the file", file->getFileName(), ELL_ERROR);
		return false;
	}
	// Surfaces have no table of offsets: each one's endOffset leads to the next. readSurface
	// accepts no endOffset below the header size, so start moves forward each time and a huge
	// surface count ends at the file's end.
	s64 start = header.surfacesOffset;
	for (s32 i = 0; i < header.surfaceCount; ++i)
	{
		SMD3MeshBuffer* surface = new SMD3MeshBuffer();
		const bool read = readSurface(data.data(), size, start, surface);
		if (!read)
		{
			surface->drop();
			os::Printer::log("MD3 Loader: A surface does not lie within the file or names vertices it does not have",
			                 file->getFileName(), ELL_ERROR);
			return false;
		}
		SourceMesh->Buffers.push_back(surface);
		start += surface->SurfaceHeader.endOffset;
	}
	// Buffers are added in the order of SourceMesh->Buffers, since getMesh pairs the two lists by
	// index.
	for (u32 i = 0; i < SourceMesh->Buffers.size(); ++i)
	{
		CMeshBuffer<video::S3DVertex>* buffer = createMeshBuffer(SourceMesh->Buffers[i]);
		BlendedMesh.addMeshBuffer(buffer);
		// Gives up the reference from creation; the mesh holds its own, and getMesh writes to the
		// buffer through it.
		buffer->drop();
	}
	// The first frameful of tags sets the length of BlendedTags, which buildTagArray uses as the
	// tags per frame. Blending replaces only position and rotation, so the rest of each tag stays
	// as copied here.
	for (s32 i = 0; i < header.tagCount; ++i)
		BlendedTags.push_back(SourceMesh->Tags[i]);
	return true;
}

// Tags are stored frame by frame: tag i of frame f is at f x tagCount + i, the index buildTagArray
// computes.
bool CAnimatedMeshMD3::readTags(const u8* data, long size)
{
	const SMD3Header& header = SourceMesh->ModelHeader;
	// Widened before multiplying, as the product of two 32-bit counts can exceed 32 bits.
	const s64 count = static_cast<s64>(header.frameCount) * header.tagCount;
	if (!fits(header.tagsOffset, count, TagSize, 0, size))
		return false;
	for (s64 i = 0; i < count; ++i)
	{
		const u8* record = data + header.tagsOffset + i * TagSize;
		SMD3QuaterionTag tag(nameField(record));
		const u8* p = record + NameSize;
		// The file's z is read into y and its y into z, matching the exchange in decodeNormal and
		// buildVertexArray.
		tag.position.set(io::readF32LE(p), io::readF32LE(p + 8), io::readF32LE(p + 4));
		f32 axes[9];
		for (u32 k = 0; k < 9; ++k)
			axes[k] = io::readF32LE(p + 12 + 4 * k);
		tag.rotation = tagRotation(axes);
		SourceMesh->Tags.push_back(tag);
	}
	return true;
}

// Fills surface from the record at start. On false it may be partly filled, and the caller drops
// it.
bool CAnimatedMeshMD3::readSurface(const u8* data, long size, s64 start, SMD3MeshBuffer* surface)
{
	// The header itself must lie in the file before its offsets can be read and checked.
	if (!fits(start, 1, SurfaceHeaderSize, 0, size))
		return false;
	const SMD3SurfaceHeader h = readSurfaceHeader(data + start);
	surface->SurfaceHeader = h;
	// Every part of a surface lies between its header and its end, and the next surface starts there.
	const s64 end = start + h.endOffset;
	// 64 bits wide, so that frames x vertexCount cannot overflow: the vertex limit is tested
	// before the product is formed.
	const s64 frames = SourceMesh->ModelHeader.frameCount;
	if (h.endOffset < static_cast<s32>(SurfaceHeaderSize) || end > size || h.vertexCount > MaxVerticesPerSurface ||
	    !fits(start + h.shadersOffset, h.shaderCount, ShaderSize, start, end) ||
	    !fits(start + h.texCoordsOffset, h.vertexCount, TexCoordSize, start, end) ||
	    !fits(start + h.verticesOffset, frames * h.vertexCount, VertexSize, start, end) ||
	    !fits(start + h.trianglesOffset, h.triangleCount, TriangleSize, start, end))
		return false;
	for (s32 i = 0; i < h.shaderCount; ++i)
		surface->ShaderNames.push_back(nameField(data + start + h.shadersOffset + i * ShaderSize));
	surface->TexCoords.set_used(h.vertexCount);
	for (s32 i = 0; i < h.vertexCount; ++i)
	{
		const u8* p = data + start + h.texCoordsOffset + i * TexCoordSize;
		surface->TexCoords[i] = {io::readF32LE(p), io::readF32LE(p + 4)};
	}
	// One block of vertexCount entries per key frame, so vertex i of frame f is at f x vertexCount
	// + i.
	surface->FrameVertices.set_used(static_cast<u32>(frames * h.vertexCount));
	for (u32 i = 0; i < surface->FrameVertices.size(); ++i)
	{
		const u8* p = data + start + h.verticesOffset + static_cast<s64>(i) * VertexSize;
		SMD3Vertex& v = surface->FrameVertices[i];
		for (u32 k = 0; k < 3; ++k)
			v.position[k] = io::readS16LE(p + 2 * k);
		v.normal[0] = p[6];
		v.normal[1] = p[7];
	}
	surface->FaceIndices.set_used(static_cast<u32>(h.triangleCount) * 3);
	for (u32 i = 0; i < surface->FaceIndices.size(); ++i)
	{
		const s32 index = io::readS32LE(data + start + h.trianglesOffset + 4 * static_cast<s64>(i));
		// Together with the vertex limit this keeps each index at 65535 or below, which
		// createMeshBuffer needs to narrow it to 16 bits.
		if (index < 0 || index >= h.vertexCount)
			return false;
		surface->FaceIndices[i] = index;
	}
	return true;
}

// Sets up what is the same in all frames: colour, texture coordinates and indices. Positions and
// normals stay zero until buildVertexArray fills them. The caller owns the returned reference.
CMeshBuffer<video::S3DVertex>* CAnimatedMeshMD3::createMeshBuffer(const SMD3MeshBuffer* surface) const
{
	CMeshBuffer<video::S3DVertex>* buffer = new CMeshBuffer<video::S3DVertex>();
	const u32 vertexCount = static_cast<u32>(surface->SurfaceHeader.vertexCount);
	buffer->Vertices.reallocate(vertexCount);
	for (u32 i = 0; i < vertexCount; ++i)
		buffer->Vertices.push_back(video::S3DVertex(core::vector3df(), core::vector3df(), video::SColor(255, 255, 255, 255),
		                                            core::vector2df(surface->TexCoords[i].u, surface->TexCoords[i].v)));
	buffer->Indices.set_used(surface->FaceIndices.size());
	for (u32 i = 0; i < surface->FaceIndices.size(); ++i)
		buffer->Indices[i] = static_cast<u16>(surface->FaceIndices[i]);
	return buffer;
}

// Counts blended frames, not key frames: 10 key frames with a shift of 2 give 40.
u32 CAnimatedMeshMD3::getFrameCount() const
{
	return static_cast<u32>(SourceMesh->ModelHeader.frameCount) << BlendShift;
}

// A non-zero loopMode makes getMesh blend from the loop's last key frame back to its first; with
// zero the last one is held.
void CAnimatedMeshMD3::setInterpolationShift(u32 shift, u32 loopMode)
{
	BlendShift = shift > MaxBlendShift ? MaxBlendShift : shift;
	WrapLoop = loopMode;
}

// Returns the same mesh object each time, so a call with other arguments changes what earlier
// callers see. The detail level is ignored.
IMesh* CAnimatedMeshMD3::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
	if (!SourceMesh)
		return nullptr;
	// Repeating the last request skips the blending, which also lets getTagList follow getMesh at
	// little cost.
	if (frame == LastRequest[0] && startFrameLoop == LastRequest[1] && endFrameLoop == LastRequest[2])
		return &BlendedMesh;
	const s32 shift = static_cast<s32>(BlendShift);
	const s32 lastKeyFrame = SourceMesh->ModelHeader.frameCount - 1;
	const s32 start = (startFrameLoop >> shift) > 0 ? (startFrameLoop >> shift) : 0;
	// A negative loop end stands for the model's last key frame.
	const s32 end = endFrameLoop < 0 ? lastKeyFrame : endFrameLoop >> shift;
	// Key frame k shows unblended at frame k x 2^shift + 2^shift / 2.
	const s64 mask = s64(1) << shift;
	// Half a step is taken off so that g counts from key frame 0. With a shift of 2, frame 7 gives
	// g = 5: key frame 1 and a fraction of 0.25. Frame 0 gives g = -2: key frame -1 and a fraction
	// of 0.5, which in a wrapping loop lies halfway between the last and first key frames.
	const s64 g = static_cast<s64>(frame) - mask / 2;
	const f32 fraction = static_cast<f32>(static_cast<u64>(g) & static_cast<u64>(mask - 1)) / static_cast<f32>(mask);
	const s32 keyFrame = static_cast<s32>(g >> shift);
	s32 a, b;
	if (WrapLoop)
	{
		a = keyFrame < start ? end : keyFrame;
		b = a < end ? a + 1 : start;
	}
	else
	{
		a = keyFrame < start ? start : keyFrame;
		a = a > end ? end : a;
		b = a + 1 < end ? a + 1 : end;
	}
	// Frames and loops beyond the model show its nearest key frame.
	a = clampTo(a, 0, lastKeyFrame);
	// Both builders index their arrays with a and b unchecked. In a model of 8 key frames, a loop
	// end of 40 with a shift of 2 names key frame 10 and is brought back to 7.
	b = clampTo(b, 0, lastKeyFrame);
	for (u32 i = 0; i < SourceMesh->Buffers.size(); ++i)
		buildVertexArray(static_cast<u32>(a), static_cast<u32>(b), fraction, SourceMesh->Buffers[i],
		                 static_cast<CMeshBuffer<video::S3DVertex>*>(BlendedMesh.MeshBuffers[i]));
	// Runs after the surfaces are rebuilt, as buildVertexArray renews each buffer's box.
	BlendedMesh.recalculateBoundingBox();
	buildTagArray(static_cast<u32>(a), static_cast<u32>(b), fraction);
	LastRequest[0] = frame;
	LastRequest[1] = startFrameLoop;
	LastRequest[2] = endFrameLoop;
	return &BlendedMesh;
}

// Writes only positions and normals, and expects both frames to be below the frame count. Stored x
// values of 64 and 128 at a fraction of 0.25 give 80, or 1.25 after division.
void CAnimatedMeshMD3::buildVertexArray(u32 frameA, u32 frameB, f32 fraction, const SMD3MeshBuffer* surface,
                                        CMeshBuffer<video::S3DVertex>* buffer) const
{
	const u32 count = static_cast<u32>(surface->SurfaceHeader.vertexCount);
	const f32 mirror = MirrorX ? -1.0f : 1.0f;
	for (u32 i = 0; i < count; ++i)
	{
		const SMD3Vertex& a = surface->FrameVertices[frameA * count + i];
		const SMD3Vertex& b = surface->FrameVertices[frameB * count + i];
		video::S3DVertex& out = buffer->Vertices[i];
		// Differences in integers, then the 1/64 units; the file's y and z are exchanged.
		out.Pos.set(mirror * (a.position[0] + fraction * (b.position[0] - a.position[0])) / 64.0f,
		            (a.position[2] + fraction * (b.position[2] - a.position[2])) / 64.0f,
		            (a.position[1] + fraction * (b.position[1] - a.position[1])) / 64.0f);
		const core::vector3df na = decodeNormal(a.normal);
		const core::vector3df nb = decodeNormal(b.normal);
		// A straight blend of two unit vectors, not normalised again, so it can be shorter than 1
		// between key frames.
		out.Normal = na + (nb - na) * fraction;
		out.Normal.X *= mirror;
	}
	buffer->recalculateBoundingBox();
}

void CAnimatedMeshMD3::buildTagArray(u32 frameA, u32 frameB, f32 fraction)
{
	const u32 count = BlendedTags.size();
	for (u32 i = 0; i < count; ++i)
	{
		const SMD3QuaterionTag& a = SourceMesh->Tags[frameA * count + i];
		const SMD3QuaterionTag& b = SourceMesh->Tags[frameB * count + i];
		// Rotations go along the arc between the two quaternions, while positions are blended in a
		// straight line.
		BlendedTags[i].rotation.slerp(a.rotation, b.rotation, fraction);
		BlendedTags[i].position = a.position + (b.position - a.position) * fraction;
	}
}

SMD3QuaterionTagList* CAnimatedMeshMD3::getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	if (!SourceMesh)
		return nullptr;
	// Called for its effect on BlendedTags; the returned list is overwritten by the next request
	// for another frame or loop.
	getMesh(frame, detailLevel, startFrameLoop, endFrameLoop);
	return &BlendedTags;
}
} // namespace scene
} // namespace zaz
