// zaz::scene::CAnimatedMeshMD2: reading MD2 files, and blending quarter frames between key frames.
#include "CAnimatedMeshMD2.h"

#include "IReadFile.h"
#include "osPrinter.h"
#include "../../io/littleEndian.h"

#include <vector>

namespace zaz
{
namespace scene
{
// Loads an MD2 model and plays it by blending between its key frames. loadFile checks the header,
// reads texture coordinates and triangles, then unrolls each key frame into an array with one
// vertex per triangle corner, so the arrays share one length and one order. Frame numbers outside
// the class count quarters of a key frame, and getMesh turns such a number into two key frames and
// a fraction, writing the blend into InterpolatedBuffer. That buffer is the only one, so each
// getMesh call replaces the shape the previous one produced. The table holds the unit normals that
// packed vertices refer to by index.
const f32 Q2_VERTEX_NORMAL_TABLE[Q2_VERTEX_NORMAL_COUNT][3] = {
    {-0.525731f, 0.000000f, 0.850651f}, {-0.442863f, 0.238856f, 0.864188f}, {-0.295242f, 0.000000f, 0.955423f},
    {-0.309017f, 0.500000f, 0.809017f}, {-0.162460f, 0.262866f, 0.951056f}, {0.000000f, 0.000000f, 1.000000f},
    {0.000000f, 0.850651f, 0.525731f}, {-0.147621f, 0.716567f, 0.681718f}, {0.147621f, 0.716567f, 0.681718f},
    {0.000000f, 0.525731f, 0.850651f}, {0.309017f, 0.500000f, 0.809017f}, {0.525731f, 0.000000f, 0.850651f},
    {0.295242f, 0.000000f, 0.955423f}, {0.442863f, 0.238856f, 0.864188f}, {0.162460f, 0.262866f, 0.951056f},
    {-0.681718f, 0.147621f, 0.716567f}, {-0.809017f, 0.309017f, 0.500000f}, {-0.587785f, 0.425325f, 0.688191f},
    {-0.850651f, 0.525731f, 0.000000f}, {-0.864188f, 0.442863f, 0.238856f}, {-0.716567f, 0.681718f, 0.147621f},
    {-0.688191f, 0.587785f, 0.425325f}, {-0.500000f, 0.809017f, 0.309017f}, {-0.238856f, 0.864188f, 0.442863f},
    {-0.425325f, 0.688191f, 0.587785f}, {-0.716567f, 0.681718f, -0.147621f}, {-0.500000f, 0.809017f, -0.309017f},
    {-0.525731f, 0.850651f, 0.000000f}, {0.000000f, 0.850651f, -0.525731f}, {-0.238856f, 0.864188f, -0.442863f},
    {0.000000f, 0.955423f, -0.295242f}, {-0.262866f, 0.951056f, -0.162460f}, {0.000000f, 1.000000f, 0.000000f},
    {0.000000f, 0.955423f, 0.295242f}, {-0.262866f, 0.951056f, 0.162460f}, {0.238856f, 0.864188f, 0.442863f},
    {0.262866f, 0.951056f, 0.162460f}, {0.500000f, 0.809017f, 0.309017f}, {0.238856f, 0.864188f, -0.442863f},
    {0.262866f, 0.951056f, -0.162460f}, {0.500000f, 0.809017f, -0.309017f}, {0.850651f, 0.525731f, 0.000000f},
    {0.716567f, 0.681718f, 0.147621f}, {0.716567f, 0.681718f, -0.147621f}, {0.525731f, 0.850651f, 0.000000f},
    {0.425325f, 0.688191f, 0.587785f}, {0.864188f, 0.442863f, 0.238856f}, {0.688191f, 0.587785f, 0.425325f},
    {0.809017f, 0.309017f, 0.500000f}, {0.681718f, 0.147621f, 0.716567f}, {0.587785f, 0.425325f, 0.688191f},
    {0.955423f, 0.295242f, 0.000000f}, {1.000000f, 0.000000f, 0.000000f}, {0.951056f, 0.162460f, 0.262866f},
    {0.850651f, -0.525731f, 0.000000f}, {0.955423f, -0.295242f, 0.000000f}, {0.864188f, -0.442863f, 0.238856f},
    {0.951056f, -0.162460f, 0.262866f}, {0.809017f, -0.309017f, 0.500000f}, {0.681718f, -0.147621f, 0.716567f},
    {0.850651f, 0.000000f, 0.525731f}, {0.864188f, 0.442863f, -0.238856f}, {0.809017f, 0.309017f, -0.500000f},
    {0.951056f, 0.162460f, -0.262866f}, {0.525731f, 0.000000f, -0.850651f}, {0.681718f, 0.147621f, -0.716567f},
    {0.681718f, -0.147621f, -0.716567f}, {0.850651f, 0.000000f, -0.525731f}, {0.809017f, -0.309017f, -0.500000f},
    {0.864188f, -0.442863f, -0.238856f}, {0.951056f, -0.162460f, -0.262866f}, {0.147621f, 0.716567f, -0.681718f},
    {0.309017f, 0.500000f, -0.809017f}, {0.425325f, 0.688191f, -0.587785f}, {0.442863f, 0.238856f, -0.864188f},
    {0.587785f, 0.425325f, -0.688191f}, {0.688191f, 0.587785f, -0.425325f}, {-0.147621f, 0.716567f, -0.681718f},
    {-0.309017f, 0.500000f, -0.809017f}, {0.000000f, 0.525731f, -0.850651f}, {-0.525731f, 0.000000f, -0.850651f},
    {-0.442863f, 0.238856f, -0.864188f}, {-0.295242f, 0.000000f, -0.955423f}, {-0.162460f, 0.262866f, -0.951056f},
    {0.000000f, 0.000000f, -1.000000f}, {0.295242f, 0.000000f, -0.955423f}, {0.162460f, 0.262866f, -0.951056f},
    {-0.442863f, -0.238856f, -0.864188f}, {-0.309017f, -0.500000f, -0.809017f}, {-0.162460f, -0.262866f, -0.951056f},
    {0.000000f, -0.850651f, -0.525731f}, {-0.147621f, -0.716567f, -0.681718f}, {0.147621f, -0.716567f, -0.681718f},
    {0.000000f, -0.525731f, -0.850651f}, {0.309017f, -0.500000f, -0.809017f}, {0.442863f, -0.238856f, -0.864188f},
    {0.162460f, -0.262866f, -0.951056f}, {0.238856f, -0.864188f, -0.442863f}, {0.500000f, -0.809017f, -0.309017f},
    {0.425325f, -0.688191f, -0.587785f}, {0.716567f, -0.681718f, -0.147621f}, {0.688191f, -0.587785f, -0.425325f},
    {0.587785f, -0.425325f, -0.688191f}, {0.000000f, -0.955423f, -0.295242f}, {0.000000f, -1.000000f, 0.000000f},
    {0.262866f, -0.951056f, -0.162460f}, {0.000000f, -0.850651f, 0.525731f}, {0.000000f, -0.955423f, 0.295242f},
    {0.238856f, -0.864188f, 0.442863f}, {0.262866f, -0.951056f, 0.162460f}, {0.500000f, -0.809017f, 0.309017f},
    {0.716567f, -0.681718f, 0.147621f}, {0.525731f, -0.850651f, 0.000000f}, {-0.238856f, -0.864188f, -0.442863f},
    {-0.500000f, -0.809017f, -0.309017f}, {-0.262866f, -0.951056f, -0.162460f}, {-0.850651f, -0.525731f, 0.000000f},
    {-0.716567f, -0.681718f, -0.147621f}, {-0.716567f, -0.681718f, 0.147621f}, {-0.525731f, -0.850651f, 0.000000f},
    {-0.500000f, -0.809017f, 0.309017f}, {-0.238856f, -0.864188f, 0.442863f}, {-0.262866f, -0.951056f, 0.162460f},
    {-0.864188f, -0.442863f, 0.238856f}, {-0.809017f, -0.309017f, 0.500000f}, {-0.688191f, -0.587785f, 0.425325f},
    {-0.681718f, -0.147621f, 0.716567f}, {-0.442863f, -0.238856f, 0.864188f}, {-0.587785f, -0.425325f, 0.688191f},
    {-0.309017f, -0.500000f, 0.809017f}, {-0.147621f, -0.716567f, 0.681718f}, {-0.425325f, -0.688191f, 0.587785f},
    {-0.162460f, -0.262866f, 0.951056f}, {0.442863f, -0.238856f, 0.864188f}, {0.162460f, -0.262866f, 0.951056f},
    {0.309017f, -0.500000f, 0.809017f}, {0.147621f, -0.716567f, 0.681718f}, {0.000000f, -0.525731f, 0.850651f},
    {0.425325f, -0.688191f, 0.587785f}, {0.587785f, -0.425325f, 0.688191f}, {0.688191f, -0.587785f, 0.425325f},
    {-0.955423f, 0.295242f, 0.000000f}, {-0.951056f, 0.162460f, 0.262866f}, {-1.000000f, 0.000000f, 0.000000f},
    {-0.850651f, 0.000000f, 0.525731f}, {-0.955423f, -0.295242f, 0.000000f}, {-0.951056f, -0.162460f, 0.262866f},
    {-0.864188f, 0.442863f, -0.238856f}, {-0.951056f, 0.162460f, -0.262866f}, {-0.809017f, 0.309017f, -0.500000f},
    {-0.864188f, -0.442863f, -0.238856f}, {-0.951056f, -0.162460f, -0.262866f}, {-0.809017f, -0.309017f, -0.500000f},
    {-0.681718f, 0.147621f, -0.716567f}, {-0.681718f, -0.147621f, -0.716567f}, {-0.850651f, 0.000000f, -0.525731f},
    {-0.688191f, 0.587785f, -0.425325f}, {-0.587785f, 0.425325f, -0.688191f}, {-0.425325f, 0.688191f, -0.587785f},
    {-0.425325f, -0.688191f, -0.587785f}, {-0.587785f, -0.425325f, -0.688191f}, {-0.688191f, -0.587785f, -0.425325f}
};

namespace
{
//! First key frame, last key frame and key frames per second of each standard animation.
struct SMD2AnimationType
{
	// Both ends are key frame numbers and both belong to the animation; getFrameLoop turns them
	// into quarter frames.
	s32 begin;
	s32 end;
	s32 fps;
};

// Indexed by EMD2_ANIMATION_TYPE, so the rows must keep the order of that enumeration. The numbers
// assume a model with the standard frame layout; they are not checked against the loaded one.
const SMD2AnimationType MD2AnimationTypeList[EMAT_COUNT] = {
    {0, 39, 9},      {40, 45, 10},    {46, 53, 10},    {54, 57, 7},     {58, 61, 7},     {62, 65, 7},
    {66, 71, 7},     {72, 83, 7},     {84, 94, 7},     {95, 111, 10},   {112, 122, 7},   {123, 134, 6},
    {135, 153, 10},  {154, 159, 7},   {160, 168, 10},  {169, 172, 7},   {173, 177, 5},   {178, 183, 7},
    {184, 189, 7},   {190, 197, 7},   {198, 198, 5},
};

const u32 MD2Magic = 0x32504449; // "IDP2"
const s32 MD2Version = 8;
const u32 HeaderSize = 68;
//! Scale, translation and name in front of the packed vertices of a frame record.
const u32 FrameHeaderSize = 40;
//! A frame record is read into a buffer of this size: 2048 packed vertices and 128 bytes.
const u32 MaxFrameSize = 8320;
//! Triangle corners each get a vertex of one buffer with 16-bit indices.
const s32 MaxTriangles = 65535 / 3;

// The members after magic are signed 32-bit values straight from the file, so they may be negative
// or far too large until loadFile and headerFault have checked them.
struct SMD2Header
{
	u32 magic;
	s32 version, skinWidth, skinHeight, frameSize, numSkins, numVertices, numTexcoords, numTriangles,
	    numGlCommands, numFrames, offsetSkins, offsetTexcoords, offsetTriangles, offsetFrames, offsetGlCommands,
	    offsetEnd;
};

SMD2Header readHeader(const u8* b)
{
	SMD2Header h;
	h.magic = io::readU32LE(b);
	// Lists the members in file order, because the loop finds each value by its place here:
	// version, at index 0, is read from byte 4, and offsetEnd, at index 15, from byte 64, which
	// ends at HeaderSize. Swapping two entries would swap their values without any error.
	s32* fields[] = {&h.version,      &h.skinWidth,      &h.skinHeight,      &h.frameSize,     &h.numSkins,
	                 &h.numVertices,  &h.numTexcoords,   &h.numTriangles,    &h.numGlCommands, &h.numFrames,
	                 &h.offsetSkins,  &h.offsetTexcoords, &h.offsetTriangles, &h.offsetFrames,
	                 &h.offsetGlCommands, &h.offsetEnd};
	for (u32 i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
		*fields[i] = io::readS32LE(b + 4 + 4 * i);
	return h;
}

//! Whether count records of size bytes from offset lie inside a file of fileSize bytes.
bool fitsInFile(s32 offset, s32 count, u32 size, long fileSize)
{
	// The sum is formed in 64 bits, so a large count times the record size cannot wrap round to a
	// small number and pass.
	return offset >= 0 && count >= 0 && static_cast<s64>(offset) + static_cast<s64>(count) * size <= fileSize;
}

//! Reads count records of size bytes at offset; false when the file delivers fewer.
bool readRecords(io::IReadFile* file, s32 offset, s32 count, u32 size, std::vector<u8>& out)
{
	// Takes memory for the whole block before reading, so callers first limit count and size, by
	// fitsInFile or by headerFault.
	out.resize(static_cast<size_t>(count) * size);
	return file->seek(offset) && file->read(out.data(), static_cast<u32>(out.size())) == static_cast<s32>(out.size());
}

//! The reasons a header's counts and offsets cannot describe a model held by this file; null when sound.
const c8* headerFault(const SMD2Header& h, long fileSize)
{
	// Zero key frames are allowed here; loadFile then yields a model for which getMesh has nothing
	// to blend.
	if (h.numFrames < 0)
		return "MD2 Loader: Negative frame count.";
	// Intended: wrong result: a model of more corners than 16-bit indices reach is refused, instead of its indices wrapping onto the first corners.
	if (h.numTriangles > MaxTriangles)
		return "MD2 Loader: More triangles than one buffer can index.";
	// Checked before the frames are read, as this size is what the frame buffer grows to.
	if (h.frameSize < 0 || static_cast<u32>(h.frameSize) > MaxFrameSize)
		return "MD2 Loader: Frame size too large.";
	// Also guarantees at least 40 bytes per frame, so loadFile can read scale, translation and
	// name without further checks. For example, 2048 vertices need 40 + 8192 = 8232 bytes.
	if (h.numVertices < 0 || FrameHeaderSize + 4 * static_cast<s64>(h.numVertices) > h.frameSize)
		return "MD2 Loader: Frame vertices do not fit their frame.";
	if (!fitsInFile(h.offsetFrames, h.numFrames, static_cast<u32>(h.frameSize), fileSize))
		return "MD2 Loader: Frames reach past the end of the file.";
	return nullptr;
}
} // namespace

// The buffer is created once and reused for the object's whole life; the destructor drops this
// reference.
CAnimatedMeshMD2::CAnimatedMeshMD2() : InterpolatedBuffer(new CMeshBuffer<video::S3DVertex>()) {}

CAnimatedMeshMD2::~CAnimatedMeshMD2()
{
	delete[] KeyFrames;
	InterpolatedBuffer->drop();
}

// Reads the blocks in the order in which their checks depend on each other: header, texture
// coordinates, triangles, then the frames. The members are first changed after the triangle
// corners have been checked, so a file refused before that point leaves the object as it was. A
// frame that cannot be read still makes the load fail later, when members are already set.
bool CAnimatedMeshMD2::loadFile(io::IReadFile* file)
{
	if (!file)
		return false;
	u8 headerBytes[HeaderSize];
	const bool headerRead = file->read(headerBytes, HeaderSize) == static_cast<s32>(HeaderSize);
	const SMD2Header header = readHeader(headerBytes);
	if (!headerRead || header.magic != MD2Magic || header.version != MD2Version)
	{
		// A wrong header is logged only as a warning, while the later failures are errors.
		os::Printer::log("MD2 Loader: Wrong file header", file->getFileName(), ELL_WARNING);
		return false;
	}
	const long fileSize = file->getSize();
	std::vector<u8> texcoords, triangles;
	// A count of 0 reads nothing, which refuses the model as a failed read would.
	if (header.numTexcoords <= 0 || !fitsInFile(header.offsetTexcoords, header.numTexcoords, 4, fileSize) ||
	    !readRecords(file, header.offsetTexcoords, header.numTexcoords, 4, texcoords))
	{
		os::Printer::log("MD2 Loader: Error reading TextureCoords.", file->getFileName(), ELL_ERROR);
		return false;
	}
	if (header.numTriangles <= 0 || !fitsInFile(header.offsetTriangles, header.numTriangles, 12, fileSize) ||
	    !readRecords(file, header.offsetTriangles, header.numTriangles, 12, triangles))
	{
		os::Printer::log("MD2 Loader: Error reading triangles.", file->getFileName(), ELL_ERROR);
		return false;
	}
	// Must come before the corner check and the frame loop, which rely on the limits it sets for
	// vertices, triangles and frame size.
	if (const c8* fault = headerFault(header, fileSize))
	{
		os::Printer::log(fault, file->getFileName(), ELL_ERROR);
		return false;
	}
	// Every corner must name a packed vertex and a texture coordinate record.
	for (s32 t = 0; t < header.numTriangles; ++t)
		for (u32 c = 0; c < 3; ++c)
			if (io::readU16LE(&triangles[12 * t + 2 * c]) >= header.numVertices ||
			    io::readU16LE(&triangles[12 * t + 6 + 2 * c]) >= header.numTexcoords)
			{
				os::Printer::log("MD2 Loader: A triangle names a vertex or texture coordinate the file does not have.",
				                 file->getFileName(), ELL_ERROR);
				return false;
			}

	// From here on the header's counts and the triangle indices are known to be in range, so the
	// loops below index positions, normals and texcoords directly.
	TriangleCount = header.numTriangles;
	delete[] KeyFrames;
	KeyFrameCount = header.numFrames;
	// One array for each key frame; getMesh picks its two by key frame number.
	KeyFrames = new core::array<video::S3DVertex>[KeyFrameCount];

	// Intended: wrong result: a skin size of 0 scales coordinates by 1, instead of by 1 / 0 into infinities.
	const f32 sw = 1.0f / static_cast<f32>(header.skinWidth != 0 ? header.skinWidth : 1);
	const f32 sh = 1.0f / static_cast<f32>(header.skinHeight != 0 ? header.skinHeight : 1);
	// Scratch space for one frame's packed vertices, overwritten by the next frame. The corners
	// copy from it, so a vertex used by several triangles is unpacked only once.
	std::vector<core::vector3df> positions(header.numVertices), normals(header.numVertices);
	std::vector<u8> frame;
	for (s32 f = 0; f < KeyFrameCount; ++f)
	{
		// Frame records lie one after another, frameSize bytes apart, and headerFault has checked
		// that the last one ends inside the file.
		if (!readRecords(file, header.offsetFrames + f * header.frameSize, 1, static_cast<u32>(header.frameSize), frame))
		{
			os::Printer::log("MD2 Loader: Error reading frames.", file->getFileName(), ELL_ERROR);
			return false;
		}
		// The name follows the three scale and three translation floats, 6 * 4 = 24 bytes into the
		// record, and takes the 16 bytes up to the packed vertices.
		addFrameName(reinterpret_cast<const c8*>(&frame[24]), f);
		const core::vector3df scale(io::readF32LE(&frame[0]), io::readF32LE(&frame[4]), io::readF32LE(&frame[8]));
		const core::vector3df translate(io::readF32LE(&frame[12]), io::readF32LE(&frame[16]), io::readF32LE(&frame[20]));
		for (s32 j = 0; j < header.numVertices; ++j)
		{
			// Four bytes per vertex: three coordinates from 0 to 255 and a normal index. A
			// coordinate byte of 100 with scale 0.5 and translation -20 becomes 30.
			const u8* packed = &frame[FrameHeaderSize + 4 * j];
			// File axes (x, y, z) are the engine's (x, z, y).
			positions[j].set(packed[0] * scale.X + translate.X, packed[2] * scale.Z + translate.Z,
			                 packed[1] * scale.Y + translate.Y);
			const u8 n = packed[3];
			// Indices past the table have no normal; they point straight up.
			if (n < Q2_VERTEX_NORMAL_COUNT)
				normals[j].set(Q2_VERTEX_NORMAL_TABLE[n][0], Q2_VERTEX_NORMAL_TABLE[n][2], Q2_VERTEX_NORMAL_TABLE[n][1]);
			else
				normals[j].set(0.0f, 1.0f, 0.0f);
		}
		if (header.numVertices > 0)
		{
			// Starts at the first vertex rather than at an empty box, so the origin is included
			// only if the model reaches it.
			core::aabbox3df box(positions[0]);
			for (s32 j = 1; j < header.numVertices; ++j)
				box.addInternalPoint(positions[j]);
			// Boxes are added in key frame order, because updateInterpolationBuffer looks them up
			// by key frame number.
			KeyFrameBoxes.push_back(box);
		}
		core::array<video::S3DVertex>& vertices = KeyFrames[f];
		vertices.reallocate(3 * TriangleCount);
		for (s32 t = 0; t < TriangleCount; ++t)
			for (u32 c = 0; c < 3; ++c)
			{
				// A triangle record is 12 bytes: three 16-bit vertex indices, then three 16-bit
				// texture coordinate indices starting at byte 6. The two are separate, which is
				// why corners are unrolled instead of sharing vertices.
				const u16 v = io::readU16LE(&triangles[12 * t + 2 * c]);
				const u8* st = &texcoords[4 * io::readU16LE(&triangles[12 * t + 6 + 2 * c])];
				// Adding 0.5 aims at the middle of a texel: on a skin 256 wide, column 10 becomes
				// 10.5 / 256, about 0.041.
				vertices.push_back(video::S3DVertex(positions[v], normals[v], video::SColor(255, 255, 255, 255),
				                                    core::vector2df((io::readS16LE(st) + 0.5f) * sw,
				                                                    (io::readS16LE(st + 2) + 0.5f) * sh)));
			}
	}

	// The corners are already in triangle order, so the indices simply count up. They stay the
	// same for every frame, since blending changes only vertices.
	InterpolatedBuffer->Indices.reallocate(3 * TriangleCount);
	for (s32 i = 0; i < 3 * TriangleCount; ++i)
		InterpolatedBuffer->Indices.push_back(static_cast<u16>(i));
	// A model without key frames has no vertices to show.
	if (KeyFrameCount > 0)
	{
		// Texture coordinates and colours are the same in every key frame, so they are set once
		// here. Positions and normals are written by updateInterpolationBuffer, which means that
		// getMesh has to be called before the buffer shows a pose. It also writes by index and
		// does not grow the array, so the size must be right from the start.
		InterpolatedBuffer->Vertices.reallocate(KeyFrames[0].size());
		for (u32 i = 0; i < KeyFrames[0].size(); ++i)
		{
			video::S3DVertex v;
			v.TCoords = KeyFrames[0][i].TCoords;
			v.Color = video::SColor(255, 255, 255, 255);
			InterpolatedBuffer->Vertices.push_back(v);
		}
	}
	calculateBoundingBox();
	return true;
}

// Groups neighbouring frames into named ranges: "run1" and "run2" at key frames 40 and 41 become
// one range "run" from 40 to 41. Frames must be passed in rising order, because only the last
// range is compared and its end moves by one. If a name returns after another one, it starts a
// second range.
void CAnimatedMeshMD2::addFrameName(const c8* nameField, s32 keyFrame)
{
	// The range name is the frame name up to its first digit; frames without a name start no range.
	if (nameField[0] == 0)
		return;
	u32 length = 0;
	// The limit of 16 is the size of the name field, which need not end in a zero byte.
	while (length < 16 && nameField[length] != 0 && (nameField[length] < '0' || nameField[length] > '9'))
		++length;
	const core::stringc name(nameField, length);
	if (!AnimationRanges.empty() && AnimationRanges.getLast().name == name)
	{
		++AnimationRanges.getLast().end;
		return;
	}
	// The file gives no speed, so each range gets 7 key frames per second.
	AnimationRanges.push_back({name, keyFrame, keyFrame, 7});
}

// There is one buffer, so the result is either that buffer or null when its material differs from
// the one given.
IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(const video::SMaterial& material) const
{
	return InterpolatedBuffer->Material == material ? InterpolatedBuffer : nullptr;
}

void CAnimatedMeshMD2::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
	InterpolatedBuffer->Material.setFlag(flag, value);
}

// Each key frame counts as four frames, so 40 key frames give 160. The frame numbers of getMesh
// and getFrameLoop use the same scale.
u32 CAnimatedMeshMD2::getFrameCount() const { return static_cast<u32>(KeyFrameCount) << 2; }

// Returns this object itself, not a separate mesh. A caller that needs two poses at once has to
// copy the first before asking for the second. The unnamed second parameter has no effect.
IMesh* CAnimatedMeshMD2::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
	const u32 frameCount = getFrameCount();
	if (frameCount == 0 || KeyFrameBoxes.empty())
		return this;
	// The comparison is unsigned, so a negative frame counts as a very large one and is brought
	// into range as well. A frame equal to frameCount passes unchanged and is later limited to the
	// last key frame.
	if (static_cast<u32>(frame) > frameCount)
		frame = static_cast<s32>(static_cast<u32>(frame) % frameCount);
	// Two values of -1 mean that the caller gave no loop, and the whole model is used.
	if (startFrameLoop == -1 && endFrameLoop == -1)
	{
		startFrameLoop = 0;
		endFrameLoop = static_cast<s32>(frameCount);
	}
	updateInterpolationBuffer(frame, startFrameLoop, endFrameLoop);
	return this;
}

void CAnimatedMeshMD2::updateInterpolationBuffer(s32 frame, s32 startFrame, s32 endFrame)
{
	// The upper bits of frame are the key frame and the lowest two are the quarters toward the
	// next: frame 9 is key frame 2 and a fraction of 0.25. In a loop from 160 to 183, frame 181 is
	// key frame 45, the loop's last, so it blends a quarter of the way to key frame 40. With equal
	// loop bounds, second stays first and the pose is shown unblended.
	s32 first = frame >> 2;
	s32 second = first;
	f32 fraction = 1.0f;
	if (startFrame != endFrame)
	{
		// The last key frame of a loop blends toward the loop's first one.
		second = static_cast<u32>(endFrame >> 2) < static_cast<u32>(first + 1) ? startFrame >> 2 : first + 1;
		fraction = static_cast<f32>(frame & 3) * 0.25f;
	}
	// Frames and loop bounds outside the model show its nearest key frame.
	const s32 last = KeyFrameCount - 1;
	// These limits keep both array lookups below in range, whatever frame or loop the caller
	// passed. They need at least one key frame, which getMesh has made sure of.
	first = first < 0 ? 0 : (first > last ? last : first);
	second = second < 0 ? 0 : (second > last ? last : second);

	const core::array<video::S3DVertex>& a = KeyFrames[first];
	const core::array<video::S3DVertex>& b = KeyFrames[second];
	core::array<video::S3DVertex>& out = InterpolatedBuffer->Vertices;
	// The arrays match corner by corner, since loadFile built them all from the same triangle
	// list.
	for (u32 i = 0; i < a.size(); ++i)
	{
		out[i].Pos = a[i].Pos + (b[i].Pos - a[i].Pos) * fraction;
		out[i].Normal = a[i].Normal + (b[i].Normal - a[i].Normal) * fraction;
	}
	const core::aabbox3df& boxA = KeyFrameBoxes[first < static_cast<s32>(KeyFrameBoxes.size()) ? first : 0];
	const core::aabbox3df& boxB = KeyFrameBoxes[second < static_cast<s32>(KeyFrameBoxes.size()) ? second : 0];
	// Blends the two stored boxes with the fraction used for the vertices, which saves going
	// through all of them again. As each corner lies between its two positions, the blended box
	// still encloses the blended model.
	InterpolatedBuffer->BoundingBox.MinEdge = boxA.MinEdge * (1.0f - fraction) + boxB.MinEdge * fraction;
	InterpolatedBuffer->BoundingBox.MaxEdge = boxA.MaxEdge * (1.0f - fraction) + boxB.MaxEdge * fraction;
	InterpolatedBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

// Converts key frames to quarter frames: a row of 0, 39, 9 gives begin 0, end 159 and speed 36.
// The added 3 takes in the quarters after the last key frame, in which the loop blends back to its
// start. A type outside the table leaves the three outputs unchanged, so the caller should set
// them first.
void CAnimatedMeshMD2::getFrameLoop(EMD2_ANIMATION_TYPE type, s32& outBegin, s32& outEnd, s32& outFPS) const
{
	if (static_cast<u32>(type) >= EMAT_COUNT)
		return;
	outBegin = MD2AnimationTypeList[type].begin << 2;
	outEnd = (MD2AnimationTypeList[type].end << 2) + 3;
	outFPS = MD2AnimationTypeList[type].fps << 2;
}

// Does the same conversion for the ranges that addFrameName collected from the file. The first
// range of that name is used; for an unknown or null name the result is false and the outputs keep
// their values.
bool CAnimatedMeshMD2::getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const
{
	if (!name)
		return false;
	for (u32 i = 0; i < AnimationRanges.size(); ++i)
		if (AnimationRanges[i].name == name)
		{
			outBegin = AnimationRanges[i].begin << 2;
			outEnd = (AnimationRanges[i].end << 2) + 3;
			outFPS = AnimationRanges[i].fps << 2;
			return true;
		}
	return false;
}

const c8* CAnimatedMeshMD2::getAnimationName(s32 nr) const
{
	// The cast turns a negative number into a very large one, so this single comparison refuses
	// both ends. The pointer belongs to the stored range and is valid only as long as that range
	// is.
	return static_cast<u32>(nr) < AnimationRanges.size() ? AnimationRanges[nr].name.c_str() : nullptr;
}

void CAnimatedMeshMD2::calculateBoundingBox()
{
	// The box starts as a point at the origin, so the origin is always inside it, and it stays
	// there alone for a model without key frames.
	InterpolatedBuffer->BoundingBox.reset(0.f, 0.f, 0.f);
	if (KeyFrameCount == 0)
		return;
	// Uses the second key frame when there is one. This box serves only until getMesh first blends
	// a frame, which replaces it with one made from KeyFrameBoxes.
	const core::array<video::S3DVertex>& frame = KeyFrames[KeyFrameCount > 1 ? 1 : 0];
	for (u32 i = 0; i < frame.size(); ++i)
		InterpolatedBuffer->BoundingBox.addInternalPoint(frame[i].Pos);
}
} // namespace scene
} // namespace zaz
