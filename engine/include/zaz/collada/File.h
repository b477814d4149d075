// zaz::res::File: a binary scene image and its two loaders (in place, and through a reader).
#ifndef ZAZ_RES_FILE_H
#define ZAZ_RES_FILE_H

#include "zazTypes.h"

namespace zaz
{
namespace res
{
class FileReader;

//! The image is a 32-byte header ("BRES", flags at 6 with bit 15 = relocated, relocation boundary at
//! 8, entry count at 16, table offset at 20, root offset at 28), a table of 32-bit file offsets
//! naming every stored pointer, and the records. Relocation turns each stored pointer into the
//! distance from its own word to its target (see Ptr). Every entry and every stored offset is checked
//! against the image first: a file that would make the loader touch memory outside the image, or
//! relocate one word twice, is refused and left untouched.
class File
{
public:
	enum E_RESULT
	{
		//! Loaded: relocated now or before.
		ER_LOADED = 0,
		//! Stream loader: the magic is wrong.
		ER_BAD_MAGIC = 1,
		//! The header, the table or a stored offset lies outside the image, or the file is short.
		ER_DAMAGED = 2,
		//! In-place loader: the magic is wrong.
		ER_BAD_MAGIC_IN_PLACE = -1
	};

	static const u32 HEADER_SIZE = 32;
	static const u16 RELOCATED_FLAG = 0x8000;

	File() = default;
	//! Frees a block the stream loader made; an image named by setImage stays its owner's.
	~File() { releaseBlock(); }
	File(const File&) = delete;
	File& operator=(const File&) = delete;

	//! Names an image that lies whole in memory, for the in-place loader; the File never owns it.
	void setImage(void* image, u32 size);

	//! Relocates the named image in place. ER_LOADED (also when it was relocated before),
	//! ER_BAD_MAGIC_IN_PLACE or ER_DAMAGED; nothing is changed unless the result is ER_LOADED.
	s32 Init();

	//! Reads the file from the reader's position into a new block (new[] of u8, which the caller frees
	//! with releaseBlock) without its relocation table, and relocates it. ER_LOADED; ER_BAD_MAGIC with
	//! the unrelocated block kept; ER_DAMAGED with no block when the file is short or its table cannot be
	//! right.
	s32 Init(FileReader* reader);

	//! Frees a block that the stream loader made and forgets it.
	void releaseBlock();

	u8* getImage() const { return Image; }
	u32 getSize() const { return Size; }
	//! True when the image passed the magic check and relocation.
	bool isLoaded() const { return Loaded; }
	//! The address of the word at header offset 28's target, or null when the image is not loaded.
	void* getRoot() const;

	//! True when the four bytes start "BRES".
	static bool hasMagic(const u8* image, u32 size);

private:
	u8* Image = nullptr;
	u32 Size = 0;
	bool Loaded = false;
	bool OwnsBlock = false;
};
} // namespace res
} // namespace zaz

#endif
