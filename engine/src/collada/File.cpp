// The two loaders of a binary scene image: relocation in place and relocation of a stream-read copy.
#include "collada/File.h"

#include "collada/FileReader.h"
#include "collada/resData.h"

#include <cstring>
#include <vector>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "binary scene images are used in place and are little-endian"
#endif

namespace zaz
{
namespace res
{
namespace
{
const u32 FLAGS_OFFSET = 6;
const u32 BOUNDARY_OFFSET = 8;
const u32 COUNT_OFFSET = 16;
const u32 TABLE_OFFSET = 20;
const u32 ROOT_OFFSET = 28;

s32 readS32(const u8* at)
{
	s32 value;
	memcpy(&value, at, sizeof(value));
	return value;
}

void writeS32(u8* at, s32 value) { memcpy(at, &value, sizeof(value)); }

u16 readFlags(const u8* image)
{
	u16 flags;
	memcpy(&flags, image + FLAGS_OFFSET, sizeof(flags));
	return flags;
}

void markRelocated(u8* image)
{
	const u16 flags = readFlags(image) | File::RELOCATED_FLAG;
	memcpy(image + FLAGS_OFFSET, &flags, sizeof(flags));
}

//! Where the file's offsets land in the image. A stream-loaded image lacks the table, so offsets at or
//! above the boundary move down by the table's length; an image relocated in place keeps every offset.
struct SOffsetMap
{
	s64 Boundary = 0;
	s64 Shift = 0;
	u32 ImageSize = 0;
	//! The table's bytes inside the image (in place only), which no entry may name.
	s64 TableBegin = 0;
	s64 TableEnd = 0;

	s64 toImage(s32 fileOffset) const { return fileOffset < Boundary ? fileOffset : fileOffset - Shift; }
	bool inImage(s64 offset) const { return offset >= 0 && offset < ImageSize; }
};

//! True when every entry but the first names a distinct, aligned word of the image that is the root
//! word or lies after the header and outside the table, and every such word holds an offset into the
//! image. Nothing is written, so a refused image stays as it was.
bool entriesAreSound(const u8* image, const s32* entries, u32 count, const SOffsetMap& map)
{
	std::vector<bool> relocated(map.ImageSize / 4, false);
	for (u32 i = 1; i < count; ++i)
	{
		const s64 word = map.toImage(entries[i]);
		if (word < 0 || word % 4 != 0 || word + 4 > map.ImageSize)
			return false;
		if (word < File::HEADER_SIZE && word != ROOT_OFFSET)
			return false;
		if (word >= map.TableBegin && word < map.TableEnd)
			return false;
		if (relocated[word / 4])
			return false;
		relocated[word / 4] = true;
		if (!map.inImage(map.toImage(readS32(image + word))))
			return false;
	}
	return true;
}

//! Turns each named word into the distance from the word to its target.
void relocateEntries(u8* image, const s32* entries, u32 count, const SOffsetMap& map)
{
	for (u32 i = 1; i < count; ++i)
	{
		const s64 word = map.toImage(entries[i]);
		const s64 target = map.toImage(readS32(image + word));
		writeS32(image + word, static_cast<s32>(target - word));
	}
}
} // namespace

bool File::hasMagic(const u8* image, u32 size)
{
	return image && size >= 4 && image[0] == 'B' && image[1] == 'R' && image[2] == 'E' && image[3] == 'S';
}

void File::setImage(void* image, u32 size)
{
	releaseBlock();
	Image = static_cast<u8*>(image);
	Size = size;
	Loaded = false;
}

s32 File::Init()
{
	if (!hasMagic(Image, Size))
		return ER_BAD_MAGIC_IN_PLACE;
	if (Size < HEADER_SIZE)
		return ER_DAMAGED;
	if (readFlags(Image) & RELOCATED_FLAG)
	{
		Loaded = true;
		return ER_LOADED;
	}
	const u32 count = static_cast<u32>(readS32(Image + COUNT_OFFSET));
	const s64 table = readS32(Image + TABLE_OFFSET);
	const s64 tableEnd = table + 4 * static_cast<s64>(count);
	if (table < HEADER_SIZE || table % 4 != 0 || tableEnd > Size)
		return ER_DAMAGED;

	SOffsetMap map;
	map.Boundary = Size;
	map.ImageSize = Size;
	map.TableBegin = table;
	map.TableEnd = tableEnd;
	const s32* entries = reinterpret_cast<const s32*>(Image + table);
	if (!entriesAreSound(Image, entries, count, map))
		return ER_DAMAGED;
	relocateEntries(Image, entries, count, map);
	markRelocated(Image);
	writeS32(Image + TABLE_OFFSET, static_cast<s32>(table - TABLE_OFFSET));
	Loaded = true;
	return ER_LOADED;
}

s32 File::Init(FileReader* reader)
{
	releaseBlock();
	Image = nullptr;
	Size = 0;
	Loaded = false;
	if (!reader)
		return ER_DAMAGED;
	const long fileSize = reader->getSize();
	u8 header[HEADER_SIZE];
	if (fileSize < static_cast<long>(HEADER_SIZE) || fileSize > 0x7fffffffL ||
	    reader->read(header, HEADER_SIZE) != static_cast<s32>(HEADER_SIZE))
		return ER_DAMAGED;

	const u32 count = static_cast<u32>(readS32(header + COUNT_OFFSET));
	const s64 tableSize = 4 * static_cast<s64>(count);
	if (tableSize > fileSize - static_cast<long>(HEADER_SIZE))
		return ER_DAMAGED;
	std::vector<s32> entries(count);
	// Intended: unsafe input: a short read of the table or the records relocated bytes never read; it is refused.
	if (count && reader->read(entries.data(), static_cast<u32>(tableSize)) != static_cast<s32>(tableSize))
		return ER_DAMAGED;

	const u32 imageSize = static_cast<u32>(fileSize - tableSize);
	u8* block = new u8[imageSize];
	memcpy(block, header, HEADER_SIZE);
	const u32 bodySize = imageSize - HEADER_SIZE;
	if (bodySize && reader->read(block + HEADER_SIZE, bodySize) != static_cast<s32>(bodySize))
	{
		delete[] block;
		return ER_DAMAGED;
	}
	Image = block;
	Size = imageSize;
	OwnsBlock = true;
	if (!hasMagic(Image, Size))
		return ER_BAD_MAGIC;
	if (readFlags(Image) & RELOCATED_FLAG)
	{
		Loaded = true;
		return ER_LOADED;
	}

	SOffsetMap map;
	map.Boundary = readS32(Image + BOUNDARY_OFFSET) + tableSize;
	map.Shift = tableSize;
	map.ImageSize = imageSize;
	if (!entriesAreSound(Image, entries.data(), count, map))
	{
		releaseBlock();
		return ER_DAMAGED;
	}
	relocateEntries(Image, entries.data(), count, map);
	markRelocated(Image);
	// The table was never part of the block, so its word no longer names anything.
	writeS32(Image + TABLE_OFFSET, 0);
	Loaded = true;
	return ER_LOADED;
}

void File::releaseBlock()
{
	if (!OwnsBlock)
		return;
	delete[] Image;
	Image = nullptr;
	Size = 0;
	Loaded = false;
	OwnsBlock = false;
}

void* File::getRoot() const
{
	if (!Loaded || Size < HEADER_SIZE)
		return nullptr;
	const Ptr<void>* root = reinterpret_cast<const Ptr<void>*>(Image + ROOT_OFFSET);
	const s64 target = ROOT_OFFSET + static_cast<s64>(root->Offset);
	if (!root->Offset || target < 0 || target >= Size)
		return nullptr;
	return root->get();
}
} // namespace res
} // namespace zaz
