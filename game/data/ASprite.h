// ASprite: a sprite file with the texture its modules are cut from: frame and animation queries, and
// painting of modules, frames and animation frames with the video driver's 2D drawing.
#ifndef GAME_DATA_A_SPRITE_H
#define GAME_DATA_A_SPRITE_H

#include "data/ASpriteData.h"
#include "io/FileSystemBase.h"

#include "IVideoDriver.h"
#include "zazTypes.h"

#include <vector>

class ASprite
{
public:
	//! Bits of the paint flags; a frame module's or animation frame's own flags, shifted left by 4,
	//! are XOR-ed into them.
	enum PaintFlags
	{
		PAINT_MIRROR = 0x10, // mirror horizontally
		PAINT_FLIP = 0x20    // flip vertically
	};
	enum Transform
	{
		TRANS_NONE = 0,
		TRANS_MIRROR = 1,
		TRANS_ROT180 = 2,
		TRANS_MIRROR_ROT180 = 3
	};
	//! While m_setViewport is set, modules are drawn this many pixels right of the asked position.
	static constexpr int VIEWPORT_SHIFT = 120;
	//! The largest sprite file read whole; bigger ones are refused instead of allocated.
	static constexpr zaz::u32 MAX_FILE_SIZE = 16u << 20;

	// ---- construction and ownership

	//! An empty sprite: no data, no image.
	ASprite();
	//! Shares the other's data (which must outlive this sprite), without its image.
	ASprite(const ASprite& other);
	ASprite& operator=(const ASprite&) = delete;
	//! Uses `size` bytes at `data` in place (not owned; they must outlive the sprite), no image.
	ASprite(const unsigned char* data, zaz::u32 size);
	//! Reads the whole stream from its start into an owned buffer and puts the stream back where it was.
	explicit ASprite(IFileStream* stream);
	//! Reads the resource `fileName`, then takes as its image the texture of the same name with the
	//! extension bmp, png, tga or psd, the first the driver loads. A missing or damaged file leaves an
	//! empty sprite. The driver (grabbed, may be null) draws the sprite.
	ASprite(const char* fileName, FileSystemBase& fileSystem, zaz::video::IVideoDriver* driver);
	//! Frees an owned buffer and takes the image out of the driver.
	virtual ~ASprite();

	//! Uses `size` bytes at `data` in place (not owned) from now on; the image stays.
	void _setPtr(const unsigned char* data, zaz::u32 size);
	//! As the destructor, leaving an empty sprite.
	void _erasePtr();

	//! The image comes from the texture file, so there is nothing to make.
	void MakeImage(int, unsigned) {}
	//! Modules have no names in this format.
	int GetModuleIdx(const char*) const { return -1; }
	void _trace(const char*) const {}

	// ---- records (an index outside its table gives an all-zero record, -1 for an index result)

	ASpriteData::Anim GetAnim(int anim) const;
	ASpriteData::AFrame GetAFrame(int aframe) const;
	ASpriteData::Frame GetFrame(int frame) const;
	ASpriteData::FModule GetFModule(int fmodule) const;
	ASpriteData::Module GetModule(int module) const;
	//! Frame rectangle i of the frame.
	ASpriteData::__rect GetFrameRect(int frame, int i) const;
	ASpriteData::__rect GetFrameBoundingRect(int frame) const;
	//! The bounding rectangle of the frame shown by animation frame `aframe` of `anim`.
	ASpriteData::__rect GetAnimFrameBoundingRect(int anim, int aframe) const;
	//! Ticks that animation frame `aframe` of `anim` shows.
	int GetAFrameTime(int anim, int aframe) const;
	//! The frame shown by animation frame `aframe` of `anim`.
	int GetFrameFromAFrame(int anim, int aframe) const;
	//! The module (or frame) index of frame module i of the frame.
	int GetModuleFromAFrame(int frame, int i) const;

	// ---- queries

	//! Index of the first animation or frame of that name (case-sensitive); -1 when none.
	int GetAnimIdx(const char* name) const;
	int GetFrameIdx(const char* name) const;
	//! Sum of the ticks of the animation's frames; 0 for an empty animation.
	int GetAnimDuration(int anim) const;
	//! The animation frame shown at `time` ticks; the last one at or past the end; -1 for an empty animation.
	int GetAFrame(int anim, int time) const;
	//! Frame modules of the frame that place a marker module (frame references not counted).
	int GetNumberOfFrameMarkers(int frame) const;
	//! Writes the (ox, oy) pairs of the frame's markers, in order, to `out` (room for twice their number).
	void GetFrameMarkers(int frame, int* out) const;
	//! Hit test of a point relative to the frame origin against the frame's image modules: on a hit,
	//! `fmodule` is the frame module's table index and `colour` the pixel's RGB through the image's
	//! first palette (0 when the palette has no such colour). False, outputs untouched, on a miss.
	bool GetPixelInfoInFrame(int frame, int x, int y, int& fmodule, int& colour) const;
	//! Both PAINT_MIRROR and PAINT_FLIP: TRANS_ROT180; one alone: TRANS_MIRROR or TRANS_MIRROR_ROT180.
	static Transform GetTransformFromFlags(unsigned flags);

	// ---- painting (nothing without an image; indices outside their tables paint nothing)

	void PaintModule(int module, int x, int y, int flags);
	void PaintFModule(int frame, int fmodule, int x, int y, int flags);
	void PaintFrame(int frame, int x, int y, int flags);
	//! The animation frame's own offset is not applied.
	void PaintAFrame(int anim, int aframe, int x, int y, int flags);

	//! Grown by painting while m_calcRectOnly is set; the owner sets its starting value.
	ASpriteData::__rect m_targetRect;
	//! Painting only measures into m_targetRect (markers included, no viewport shift).
	bool m_calcRectOnly = false;
	//! Modules are drawn VIEWPORT_SHIFT pixels to the right.
	bool m_setViewport = true;

private:
	bool readStream(IFileStream& stream);
	//! Counts the frame's markers, writing their offsets to `out` when it is not null.
	int collectFrameMarkers(int frame, int* out) const;
	void findImage(const char* fileName);
	void releaseImage();
	void growTargetRect(int x, int y, int width, int height);

	ASpriteData m_data;
	//! The file bytes when the sprite read them itself; empty when it uses a buffer in place.
	std::vector<zaz::u8> m_ownData;
	zaz::video::IVideoDriver* m_driver = nullptr;
	zaz::video::ITexture* m_image = nullptr;
};

#endif
