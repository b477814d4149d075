// ASpriteData: a checked view of a sprite file (.bsprite): modules cut from images, frames made of
// modules and other frames, animations made of frames.
#include "data/ASpriteData.h"

#include "core/Logs.h"
#include "io/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using zaz::s16;
using zaz::s32;
using zaz::u16;
using zaz::u32;
using zaz::u64;
using zaz::u8;

namespace
{
// Reads a sprite file in place: Load keeps the caller's pointer, copies the seven counts and
// offsets, and runs its checks through the same getters that callers use later. A getter asks
// record() for the address of a table entry and decodes its little-endian fields into a plain
// struct, so nothing points into the file except the names. The getters test indices, but they
// rely on Load having checked the offsets and ranges stored in the file. After a failed Load the
// counts are zero and lookups return false or null.
ASpriteData::__rect readRect(const u8* p)
{
	return {s32(readLE32(p)), s32(readLE32(p + 4)), s32(readLE32(p + 8)), s32(readLE32(p + 12))};
}

//! Whether [start, start + count) lies within a table of `size` records; an empty range always does.
bool isRangeIn(int start, int count, int size)
{
	// A count of zero or below counts as empty, whatever the start, so readers must treat negative
	// counts as none. With 5 records, start 3 and count 2 pass (3 + 2 = 5), while count 3 fails.
	return count <= 0 || (start >= 0 && static_cast<s32>(start) + count <= size);
}
} // namespace

void ASpriteData::clear()
{
	m_data = nullptr;
	m_size = 0;
	std::fill(m_counts, m_counts + TABLE_COUNT, 0);
	std::fill(m_offsets, m_offsets + TABLE_COUNT, 0u);
}

// Intended: unsafe input: the whole file is checked before use (counts, offsets, indices, names, frame loops), so a
// damaged or hostile sprite is refused instead of read and painted beyond its buffer.
bool ASpriteData::Load(const u8* data, u32 size)
{
	// Clearing first means that a second Load which fails early cannot leave the previous file's
	// tables in use.
	clear();
	if (!data || size < u32(HEADER_SIZE))
	{
		Logs::error("Sprite file too short for its header");
		return false;
	}
	// Set before the checks, because they read the file through the getters, which need m_data and
	// the counts.
	m_data = data;
	m_size = size;
	for (int table = 0; table < TABLE_COUNT; ++table)
	{
		// The counts fill bytes 0 to 27 and the offsets bytes 28 to 55, in the order of the Table
		// enum. The frame table, number 3, has its count at byte 12 and its offset at byte 40.
		m_counts[table] = s32(readLE32(data + 4 * table));
		m_offsets[table] = readLE32(data + 28 + 4 * table);
	}
	// The order matters, and || stops at the first failure. checkTables must come first because
	// record() does not compare addresses with the file size, and checkFrames must precede
	// checkFrameReferences, which uses the frame indices as vector subscripts.
	if (!checkTables() || !checkImages() || !checkFrames() || !checkAnims() || !checkFrameReferences())
	{
		clear();
		Logs::error("Sprite file is damaged");
		return false;
	}
	return true;
}

bool ASpriteData::isInFile(u64 offset, u64 length) const
{
	// Subtracting, rather than adding offset and length, cannot wrap around, since the first test
	// ensures offset <= m_size. In a file of 100 bytes, offset 90 takes length 10 but not 11;
	// offset 100 takes only length 0.
	return offset <= m_size && length <= m_size - offset;
}

bool ASpriteData::isName(u32 offset) const
{
	// The terminating zero must lie inside the file, otherwise reading the name as a C string
	// would run past the buffer.
	return offset < m_size && std::memchr(m_data + offset, 0, m_size - offset) != nullptr;
}

bool ASpriteData::checkTables() const
{
	for (int table = 0; table < TABLE_COUNT; ++table)
	{
		// The sign is tested before the cast, which would turn a negative count into a huge one.
		// The product is 64-bit, so a large count cannot wrap to a small length.
		if (m_counts[table] < 0 || !isInFile(m_offsets[table], u64(m_counts[table]) * RECORD_SIZES[table]))
			return false;
	}
	return true;
}

bool ASpriteData::checkImages() const
{
	for (int i = 0; i < GetNumImages(); ++i)
	{
		Image image;
		GetImage(i, image);
		// Two non-negative 32-bit sizes multiply to less than 2^62, so the u64 product is exact
		// once the signs are tested.
		if (image.width < 0 || image.height < 0 || image.palCount < 0 ||
		    !isInFile(image.data, u64(image.width) * u64(image.height)) ||
		    !isInFile(image.palettes, u64(image.palCount) * PALETTE_SIZE))
			return false;
		for (int p = 0; p < image.palCount; ++p)
		{
			const u8* palette = m_data + image.palettes + p * PALETTE_SIZE;
			const s32 colorCount = s32(readLE32(palette));
			// A palette record holds its colour count and then the offset of the colours, counted
			// from the file start, not from the record.
			if (colorCount < 0 || !isInFile(readLE32(palette + 4), u64(colorCount) * 4))
				return false;
		}
	}
	return true;
}

bool ASpriteData::checkFrames() const
{
	for (int f = 0; f < GetNumFrames(); ++f)
	{
		Frame frame;
		GetFrame(f, frame);
		if (!isRangeIn(frame.startFModule, frame.numFModules, GetNumFModules()) ||
		    !isRangeIn(frame.startRect, frame.numRects, GetNumFrameRects()) || !isName(frame.name))
			return false;
		for (int i = 0; i < frame.numFModules; ++i)
		{
			FModule fm;
			GetFModule(frame.startFModule + i, fm);
			// FLAG_FRAME decides which table the index points into. The index is unsigned, so only
			// its upper limit needs a test.
			const int limit = (fm.flags & FLAG_FRAME) ? GetNumFrames() : GetNumModules();
			if (fm.moduleIndex >= limit)
				return false;
		}
	}
	return true;
}

bool ASpriteData::checkAnims() const
{
	for (int a = 0; a < GetNumAnims(); ++a)
	{
		Anim anim;
		GetAnim(a, anim);
		if (!isRangeIn(anim.startFrame, anim.numFrames, GetNumAFrames()) || !isName(anim.name))
			return false;
		for (int i = 0; i < anim.numFrames; ++i)
		{
			AFrame aframe;
			GetAFrame(anim.startFrame + i, aframe);
			// This index is unsigned too, so the upper limit is enough.
			if (aframe.frame >= GetNumFrames())
				return false;
		}
	}
	return true;
}

bool ASpriteData::checkFrameReferences() const
{
	// Depth-first over the frame references with an explicit stack: a reference back into the
	// stack is a loop; each finished frame knows how deep it nests and how many modules it paints.
	enum State : u8
	{
		UNSEEN,
		OPEN,
		DONE
	};
	const int frameCount = GetNumFrames();
	// Frames are entered once and their results reused, so a frame shared by many parents is not
	// walked again for each of them.
	std::vector<u8> state(frameCount, UNSEEN);
	std::vector<int> depth(frameCount, 0);
	std::vector<zaz::s64> painted(frameCount, 0);
	struct Visit
	{
		int frame;
		int next; // the next frame module to look at
	};
	std::vector<Visit> stack;

	for (int root = 0; root < frameCount; ++root)
	{
		if (state[root] != UNSEEN)
			continue;
		state[root] = OPEN;
		stack.push_back({root, 0});
		while (!stack.empty())
		{
			Visit& visit = stack.back();
			FModule fm;
			if (GetFrameFModule(visit.frame, visit.next, fm))
			{
				// Advanced before the entry is handled, so that the walk resumes after it; a
				// reference to an unfinished child is stepped back to when that child is done.
				++visit.next;
				if (!(fm.flags & FLAG_FRAME))
				{
					painted[visit.frame] += 1;
					continue;
				}
				const int child = fm.moduleIndex;
				// OPEN means the child is still on the stack, which includes a frame that refers
				// to itself.
				if (state[child] == OPEN)
					return false;
				if (state[child] == UNSEEN)
				{
					if (int(stack.size()) >= MAX_FRAME_NESTING)
						return false;
					state[child] = OPEN;
					// push_back may move the stack's storage and leave visit dangling, so visit
					// must not be used between here and the next turn of the loop.
					stack.push_back({child, 0});
					continue;
				}
				depth[visit.frame] = std::max(depth[visit.frame], depth[child] + 1);
				// A child referenced three times counts three times. If each frame refers twice to
				// the one before, starting from one module, 16 doublings give 65536, which is
				// accepted; the 17th gives 131072, stored as 65537, which is still over the limit
				// but cannot keep growing.
				painted[visit.frame] = std::min<zaz::s64>(painted[visit.frame] + painted[child], MAX_PAINTED_MODULES + 1);
			}
			else
			{
				// Copied because pop_back destroys the entry that visit refers to.
				const int done = visit.frame;
				state[done] = DONE;
				stack.pop_back();
				// The stack limit alone would miss chains built from frames already finished. If
				// frame 0 has depth 31 and frame 1 refers to it, the stack holds one entry, yet
				// frame 1 gets depth 32 and is refused.
				if (depth[done] >= MAX_FRAME_NESTING || painted[done] > MAX_PAINTED_MODULES)
					return false;
				if (!stack.empty())
				{
					// Let the parent count the finished child: look at the same reference again.
					--stack.back().next;
				}
			}
		}
	}
	return true;
}

const u8* ASpriteData::record(Table table, int index) const
{
	// Also covers the empty view, where there is no data to point into.
	if (!m_data || index < 0 || index >= m_counts[table])
		return nullptr;
	return m_data + m_offsets[table] + u64(index) * RECORD_SIZES[table];
}

bool ASpriteData::GetImage(int index, Image& out) const
{
	const u8* p = record(TABLE_IMAGES, index);
	if (!p)
		return false;
	out = {s32(readLE32(p)), s32(readLE32(p + 4)), s32(readLE32(p + 8)), readLE32(p + 12), readLE32(p + 16)};
	return true;
}

bool ASpriteData::GetModule(int index, Module& out) const
{
	const u8* p = record(TABLE_MODULES, index);
	if (!p)
		return false;
	// The s16 casts restore the sign of the raw 16-bit values: 0xFFFF becomes -1.
	out = {p[0], p[1], s16(readLE16(p + 2)), s16(readLE16(p + 4)), s16(readLE16(p + 6)), s16(readLE16(p + 8))};
	return true;
}

bool ASpriteData::GetFrameRect(int index, __rect& out) const
{
	const u8* p = record(TABLE_RECTS, index);
	if (!p)
		return false;
	out = readRect(p);
	return true;
}

bool ASpriteData::GetFrame(int index, Frame& out) const
{
	const u8* p = record(TABLE_FRAMES, index);
	if (!p)
		return false;
	// The bounding rectangle takes bytes 4 to 19, between the two counts and the two start
	// indices; the name offset comes last, at byte 24.
	out = {s16(readLE16(p)), s16(readLE16(p + 2)), readRect(p + 4), s16(readLE16(p + 20)), s16(readLE16(p + 22)), readLE32(p + 24)};
	return true;
}

bool ASpriteData::GetFModule(int index, FModule& out) const
{
	const u8* p = record(TABLE_FMODULES, index);
	if (!p)
		return false;
	out = {readLE16(p), s16(readLE16(p + 2)), s16(readLE16(p + 4)), p[6], p[7]};
	return true;
}

bool ASpriteData::GetAnim(int index, Anim& out) const
{
	const u8* p = record(TABLE_ANIMS, index);
	if (!p)
		return false;
	out = {s16(readLE16(p)), s16(readLE16(p + 2)), s32(readLE32(p + 4)), readLE32(p + 8)};
	return true;
}

bool ASpriteData::GetAFrame(int index, AFrame& out) const
{
	const u8* p = record(TABLE_AFRAMES, index);
	if (!p)
		return false;
	// Records are 9 bytes long, so neighbours cannot both start at an even address; decode the
	// fields one by one instead of casting the pointer to a struct.
	out = {readLE16(p), readLE16(p + 2), s16(readLE16(p + 4)), s16(readLE16(p + 6)), p[8]};
	return true;
}

int ASpriteData::GetFrameFModuleCount(int frame) const
{
	Frame f;
	// Load accepts a negative count as an empty range, so it is raised to 0 here.
	return GetFrame(frame, f) ? std::max<int>(f.numFModules, 0) : 0;
}

int ASpriteData::GetFrameRectCount(int frame) const
{
	Frame f;
	return GetFrame(frame, f) ? std::max<int>(f.numRects, 0) : 0;
}

int ASpriteData::GetAnimAFrameCount(int anim) const
{
	Anim a;
	return GetAnim(anim, a) ? std::max<int>(a.numFrames, 0) : 0;
}

bool ASpriteData::GetFrameFModule(int frame, int i, FModule& out) const
{
	Frame f;
	// A negative count fails i < f.numFModules for any valid i. checkFrameReferences relies on the
	// false past the last entry to know that a frame is finished.
	return GetFrame(frame, f) && i >= 0 && i < f.numFModules && GetFModule(f.startFModule + i, out);
}

bool ASpriteData::GetFrameRect(int frame, int i, __rect& out) const
{
	Frame f;
	return GetFrame(frame, f) && i >= 0 && i < f.numRects && GetFrameRect(f.startRect + i, out);
}

bool ASpriteData::GetAnimAFrame(int anim, int i, AFrame& out) const
{
	Anim a;
	return GetAnim(anim, a) && i >= 0 && i < a.numFrames && GetAFrame(a.startFrame + i, out);
}

const char* ASpriteData::GetFrameName(int frame) const
{
	Frame f;
	// The pointer leads into the file buffer itself, so it is valid only as long as that buffer.
	return GetFrame(frame, f) ? reinterpret_cast<const char*>(m_data + f.name) : nullptr;
}

const char* ASpriteData::GetAnimName(int anim) const
{
	Anim a;
	return GetAnim(anim, a) ? reinterpret_cast<const char*>(m_data + a.name) : nullptr;
}

bool ASpriteData::GetImagePixel(int image, int x, int y, u8& out) const
{
	Image img;
	if (!GetImage(image, img) || x < 0 || y < 0 || x >= img.width || y >= img.height)
		return false;
	// Rows follow each other without padding: with width 16, the pixel at (3, 2) is byte 2 * 16 +
	// 3 = 35 of the image data.
	out = m_data[img.data + u64(y) * img.width + x];
	return true;
}

bool ASpriteData::GetPaletteColor(int image, int palette, int index, u32& out) const
{
	Image img;
	if (!GetImage(image, img) || palette < 0 || palette >= img.palCount)
		return false;
	const u8* p = m_data + img.palettes + u64(palette) * PALETTE_SIZE;
	const s32 colorCount = s32(readLE32(p));
	if (index < 0 || index >= colorCount)
		return false;
	// The mask drops the top byte, so 0xFF102030 gives 0x102030.
	out = readLE32(m_data + readLE32(p + 4) + u64(index) * 4) & 0xFFFFFF;
	return true;
}

// The getters' results can be ignored here because the loops stay below the table counts; an empty
// view prints just seven zero counts.
void ASpriteData::Debug() const
{
	std::printf("%d images\n", GetNumImages());
	for (int i = 0; i < GetNumImages(); ++i)
	{
		Image img;
		GetImage(i, img);
		std::printf(" img.width : %i\n img.height : %i\n img.palCount : %i\n img.palettes : %i\n img.data : %i\n",
		            img.width, img.height, img.palCount, int(img.palettes), int(img.data));
		for (int p = 0; p < img.palCount; ++p)
		{
			const u8* palette = m_data + img.palettes + p * PALETTE_SIZE;
			std::printf("  Pal.colorCount : %i\n  Pal.colors : %i\n", int(readLE32(palette)), int(readLE32(palette + 4)));
		}
	}
	std::printf("%d modules\n", GetNumModules());
	for (int i = 0; i < GetNumModules(); ++i)
	{
		Module m;
		GetModule(i, m);
		std::printf(" mod.type : %i\n mod.image : %i\n mod.x : %i\n mod.y : %i\n mod.width : %i\n mod.height : %i\n",
		            m.type, m.image, m.x, m.y, m.width, m.height);
	}
	std::printf("%d frame rects\n", GetNumFrameRects());
	for (int i = 0; i < GetNumFrameRects(); ++i)
	{
		__rect rc;
		GetFrameRect(i, rc);
		std::printf(" rc.left : %i\n rc.right : %i\n rc.top : %i\n rc.bottom : %i\n", rc.left, rc.right, rc.top, rc.bottom);
	}
	std::printf("%d frames\n", GetNumFrames());
	for (int i = 0; i < GetNumFrames(); ++i)
	{
		Frame f;
		GetFrame(i, f);
		std::printf(" frame.numFModules : %i\n frame.numRects : %i\n frame.rcBound.left : %i\n"
		            " frame.rcBound.right : %i\n frame.rcBound.top : %i\n frame.rcBound.bottom : %i\n"
		            " frame.startFModule : %i\n frame.startRect : %i\n frame desc : %s\n",
		            f.numFModules, f.numRects, f.rcBound.left, f.rcBound.right, f.rcBound.top, f.rcBound.bottom,
		            f.startFModule, f.startRect, reinterpret_cast<const char*>(m_data + f.name));
	}
	std::printf("%d fmodules\n", GetNumFModules());
	for (int i = 0; i < GetNumFModules(); ++i)
	{
		FModule fm;
		GetFModule(i, fm);
		std::printf(" fmod.moduleIndex : %i\n fmod.ox : %i\n fmod.oy : %i\n fmod.palette : %i\n fmod.flags : %i\n",
		            fm.moduleIndex, fm.ox, fm.oy, fm.palette, fm.flags);
	}
	std::printf("%d anims\n", GetNumAnims());
	for (int i = 0; i < GetNumAnims(); ++i)
	{
		Anim a;
		GetAnim(i, a);
		std::printf(" anim.numFrames : %i\n anim.startFrame : %i\n anim.duration : %i\n anim desc : %s\n", a.numFrames,
		            a.startFrame, a.duration, reinterpret_cast<const char*>(m_data + a.name));
	}
	std::printf("%d aframes\n", GetNumAFrames());
	for (int i = 0; i < GetNumAFrames(); ++i)
	{
		AFrame af;
		GetAFrame(i, af);
		std::printf(" aframe.frame : %i\n aframe.time : %i\n aframe.ox : %i\n aframe.oy : %i\n aframe.flags : %i\n",
		            af.frame, af.time, af.ox, af.oy, af.flags);
	}
}
