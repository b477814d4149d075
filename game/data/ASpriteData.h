// ASpriteData: a checked view of a sprite file (.bsprite): modules cut from images, frames made of
// modules and other frames, animations made of frames.
#ifndef GAME_DATA_A_SPRITE_DATA_H
#define GAME_DATA_A_SPRITE_DATA_H

#include "zazTypes.h"

#include <vector>

class ASpriteData
{
public:
	//! Header: seven record counts, then the seven table offsets (bytes from the file start).
	static constexpr int HEADER_SIZE = 56;
	// Record sizes on disk; the file is little-endian and records are not aligned.
	static constexpr int IMAGE_SIZE = 20, PALETTE_SIZE = 8, MODULE_SIZE = 10, RECT_SIZE = 16, FRAME_SIZE = 28,
	                 FMODULE_SIZE = 8, ANIM_SIZE = 12, AFRAME_SIZE = 9;
	//! Frames nest at most this deep, and one frame expands to at most MAX_PAINTED_MODULES modules,
	//! so painting a frame always ends and stays small.
	static constexpr int MAX_FRAME_NESTING = 32;
	static constexpr int MAX_PAINTED_MODULES = 65536;

	enum ModuleType
	{
		MODULE_IMAGE = 0,  // a rectangle of an image
		MODULE_MARKER = 5  // a position only, never drawn
	};
	enum FModuleFlags
	{
		FLAG_MIRROR = 0x01,
		FLAG_FLIP = 0x02,
		FLAG_FRAME = 0x08  // the frame module refers to a frame, not a module
	};

	struct Image
	{
		zaz::s32 width = 0, height = 0, palCount = 0;
		zaz::u32 palettes = 0; // offset of palCount palette records
		zaz::u32 data = 0;     // offset of width x height colour indices, row by row
	};
	struct Palette
	{
		zaz::s32 colorCount = 0;
		zaz::u32 colors = 0; // offset of colorCount 32-bit colours (RGB in the low 24 bits)
	};
	struct Module
	{
		zaz::u8 type = 0, image = 0;
		zaz::s16 x = 0, y = 0, width = 0, height = 0;
	};
	struct __rect
	{
		zaz::s32 left = 0, right = 0, top = 0, bottom = 0;
	};
	struct Frame
	{
		zaz::s16 numFModules = 0, numRects = 0;
		__rect rcBound;
		zaz::s16 startFModule = 0, startRect = 0;
		zaz::u32 name = 0;
	};
	struct FModule
	{
		zaz::u16 moduleIndex = 0; // a frame index when flags has FLAG_FRAME
		zaz::s16 ox = 0, oy = 0;
		zaz::u8 palette = 0, flags = 0;
	};
	struct Anim
	{
		zaz::s16 numFrames = 0, startFrame = 0;
		zaz::s32 duration = 0;
		zaz::u32 name = 0;
	};
	struct AFrame
	{
		zaz::u16 frame = 0, time = 0;
		zaz::s16 ox = 0, oy = 0;
		zaz::u8 flags = 0;
	};

	//! Checks the whole file in `data` (kept, not copied: it must outlive this view): the header,
	//! every table, offset, count and index, and that frame references end. False, with an empty
	//! view and an error line, for a file that fails any check.
	bool Load(const zaz::u8* data, zaz::u32 size);
	bool IsLoaded() const { return m_data != nullptr; }

	int GetNumImages() const { return m_counts[TABLE_IMAGES]; }
	int GetNumModules() const { return m_counts[TABLE_MODULES]; }
	int GetNumFrameRects() const { return m_counts[TABLE_RECTS]; }
	int GetNumFrames() const { return m_counts[TABLE_FRAMES]; }
	int GetNumFModules() const { return m_counts[TABLE_FMODULES]; }
	int GetNumAnims() const { return m_counts[TABLE_ANIMS]; }
	int GetNumAFrames() const { return m_counts[TABLE_AFRAMES]; }

	// Records by table index; false for an index outside its table.
	bool GetImage(int index, Image& out) const;
	bool GetModule(int index, Module& out) const;
	bool GetFrameRect(int index, __rect& out) const;
	bool GetFrame(int index, Frame& out) const;
	bool GetFModule(int index, FModule& out) const;
	bool GetAnim(int index, Anim& out) const;
	bool GetAFrame(int index, AFrame& out) const;

	//! Frame modules and rectangles in a frame, animation frames in an animation (0 when empty).
	int GetFrameFModuleCount(int frame) const;
	int GetFrameRectCount(int frame) const;
	int GetAnimAFrameCount(int anim) const;
	// Entry i of a frame or an animation; false when either index is out of range.
	bool GetFrameFModule(int frame, int i, FModule& out) const;
	bool GetFrameRect(int frame, int i, __rect& out) const;
	bool GetAnimAFrame(int anim, int i, AFrame& out) const;
	//! Names of frames and animations; null for an index out of range.
	const char* GetFrameName(int frame) const;
	const char* GetAnimName(int anim) const;

	//! Colour index at (x, y) of an image; false outside the image.
	bool GetImagePixel(int image, int x, int y, zaz::u8& out) const;
	//! Colour `index` of palette `palette` of an image, low 24 bits kept; false when out of range.
	bool GetPaletteColor(int image, int palette, int index, zaz::u32& out) const;

	//! Prints every table and record field on standard output.
	void Debug() const;

private:
	enum Table
	{
		TABLE_IMAGES,
		TABLE_MODULES,
		TABLE_RECTS,
		TABLE_FRAMES,
		TABLE_FMODULES,
		TABLE_ANIMS,
		TABLE_AFRAMES,
		TABLE_COUNT
	};
	static constexpr int RECORD_SIZES[TABLE_COUNT] = {IMAGE_SIZE,   MODULE_SIZE, RECT_SIZE,  FRAME_SIZE,
	                                                  FMODULE_SIZE, ANIM_SIZE,   AFRAME_SIZE};

	const zaz::u8* record(Table table, int index) const;
	bool isInFile(zaz::u64 offset, zaz::u64 length) const;
	bool isName(zaz::u32 offset) const;
	bool checkTables() const;
	bool checkImages() const;
	bool checkFrames() const;
	bool checkAnims() const;
	bool checkFrameReferences() const;
	void clear();

	const zaz::u8* m_data = nullptr;
	zaz::u32 m_size = 0;
	int m_counts[TABLE_COUNT] = {};
	zaz::u32 m_offsets[TABLE_COUNT] = {};
};

#endif
