// An online UI sprite: rectangular modules of one picture, frames that place modules, timed animations.
#ifndef KESTRA_C_KESTRA_A_SPRITE_H
#define KESTRA_C_KESTRA_A_SPRITE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestra
{

class CGLImage;
class CKestraGraphics;
class CKestraImage;
class CKestraIndexedImage;
class CKestraStream;

//! Sprite record (".bsprite"), little-endian: version u16 (0x03DF compact layout, else plain), flags u32
//! (0x10 module sizes, 0x20 module positions, 0x400 six-byte frame modules, 0x1000 no frame rectangles,
//! 0x2000 collision rectangles), then tables each after a u16 count: modules (plain layout: a leading zero
//! byte skipped; x, y s16 with 0x20; width, height u16 with 0x10), frame modules (module u8, x, y s16, flags
//! u8: bits 0-3 its transform flags, bits 6-7 module index bits 8-9), frames (frame-module count u8, a byte,
//! first frame module s16) followed by their rectangles (x, y, w, h as s8 compact or s16 plain) and collision
//! rectangles (s8 each), animation frames (frame u8, duration u8, x, y s16, flags u8) and animations
//! (count u8, a byte, first animation frame s16).
//!
//! Transform flags: 1 mirror horizontally, 2 mirror vertically, 4 turn a quarter (see CKestraGraphics).
//! A record that is cut short, or has four-byte frame modules, loads as an empty sprite; frames, frame
//! modules, modules and animation frames whose indices point outside their tables are not painted. Frame
//! module i of a frame is entry first + i of the table even past the frame's count, which a byte holds:
//! a font's frame 0 has a frame module for each of its 256 glyphs.
class CKestraASprite
{
public:
	static constexpr int kAnimationSlots = 12;

	CKestraASprite();
	//! Loads the record "<name>.bsprite" and the picture "<imageName>.gtx" (name when imageName is null),
	//! sharing the picture through the host's texture table; palette is not used.
	CKestraASprite(const char* name, const char* imageName, int palette, bool flipRows);
	//! Parses a record of length bytes held in memory, from offset on; no picture.
	CKestraASprite(const uint8_t* data, int length, int offset);
	~CKestraASprite();
	CKestraASprite(const CKestraASprite&) = delete;
	CKestraASprite& operator=(const CKestraASprite&) = delete;

	// Loading.
	//! Lets go of this sprite's picture, then loads the record and the picture again.
	void Load(const char* name, const char* imageName, int palette, bool flipRows);
	//! The record from memory; false (and an empty sprite) when it is cut short or not understood.
	bool Load(const uint8_t* data, int length, int offset);
	//! The record "<name>.bsprite" through a named memory stream.
	bool LoadSprite(const char* name);
	//! The picture "<name>.gtx": the one in the host's texture table, else a new texture added to it.
	void LoadImage(const char* name, int palette, bool flipRows);

	// Painting through the drawing interface; x, y in pixels.
	//! Frame modules 0 to count - 1 of the frame in order; the last two arguments are not used.
	void PaintFrame(CKestraGraphics* g, int frame, int x, int y, int flags, int = 0, int = 0) const;
	//! One frame module, placed by its offsets (mirrored with the flags) and painted in flags combined with its
	//! own by exclusive or.
	void PaintFModule(CKestraGraphics* g, int frame, int index, int x, int y, int flags, int = 0, int = 0) const;
	//! One module as a region of the picture; nothing for a module of width or height 0.
	void PaintModule(CKestraGraphics* g, int module, int x, int y, int flags) const;
	//! Animation frame i of the animation: its frame, moved by its offsets and painted in its flags too.
	void PaintAFrame(CKestraGraphics* g, int animation, int aframe, int x, int y, int flags, int offsetX,
	                 int offsetY) const;
	//! Paints the slot's current animation frame and counts one tick toward its duration; the result is the
	//! slot's animation frame after the step.
	int PaintAndUpdateCurrentAnimation(CKestraGraphics* g, int slot, int x, int y, int flags, int offsetX, int offsetY);
	int PaintAndUpdateCurrentAnimation(CKestraGraphics* g, int x, int y, int flags, int offsetX, int offsetY);

	// Animation slots (0 in the forms without a slot).
	void SetCurrentAnimation(int animation, bool loop);
	void SetCurrentAnimation(int slot, int animation, bool loop);
	int GetCurrentAnimation() const { return GetCurrentAnimation(0); }
	int GetCurrentAnimation(int slot) const;
	//! The frame index shown by the slot's current animation frame.
	int GetCurrentAnimationFrame() const { return GetCurrentAnimationFrame(0); }
	int GetCurrentAnimationFrame(int slot) const;
	//! False for a looping slot; else true once the last animation frame has been shown for its duration.
	bool IsAnimationDone() const { return IsAnimationDone(0); }
	bool IsAnimationDone(int slot) const;

	// Queries; 0 for an index outside its table.
	int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
	int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
	int GetAnimationCount() const { return static_cast<int>(m_animations.size()); }
	//! The frame rectangle's width and height, low 8 bits.
	int GetFrameWidth(int frame) const;
	int GetFrameHeight(int frame) const;
	//! x, y, width, height of the frame rectangle.
	void GetFrameRectangle(int frame, int out[4]) const;
	//! Full width; low 8 bits of the height.
	int GetModuleWidth(int module) const;
	int GetModuleHeight(int module) const;
	//! Of the module the frame module uses by its low index byte: full width, low 8 bits of the height.
	int GetFrameModuleWidth(int frame, int index) const;
	int GetFrameModuleHeight(int frame, int index) const;
	int GetFrameModuleX(int frame, int index) const;
	int GetFrameModuleY(int frame, int index) const;
	int GetFModules(int frame) const;
	int GetAFrames(int animation) const;
	int GetAnimFrame(int animation, int aframe) const;
	int GetAFrameTime(int animation, int aframe) const;
	int GetFrameCollisionLeft(int frame) const { return Collision(frame, 0); }
	int GetFrameCollisionTop(int frame) const { return Collision(frame, 1); }
	int GetFrameCollisionRight(int frame) const { return Collision(frame, 2); }
	int GetFrameCollisionBottom(int frame) const { return Collision(frame, 3); }
	//! Rectangles in 1/256 pixel as left, top, right, bottom.
	void GetModuleRect(int out[4], int module, int x, int y) const;
	void GetFModuleRect(int out[4], int frame, int index) const;
	void GetFrameRect(int out[4], int frame, int x, int y, int flags, int offsetX, int offsetY) const;
	//! As GetFrameRect for the animation frame's frame in flags combined with its own; with flags bit 0x20
	//! also moved by its offsets.
	void GetAFrameRect(int out[4], int animation, int aframe, int x, int y, int flags, int offsetX, int offsetY) const;

	// Picture and palette.
	void SetCurrentPalette(int palette) { m_palette = palette; }
	int GetCurrentPalette() const { return m_palette; }
	//! The picture drawn: the sprite's texture, or the software image given to SetImage; null without one.
	CKestraImage* GetImage() const { return m_image; }
	//! Draws the software image (not owned) instead; with useTransparent its index 0, the first entry of its
	//! palette 0, becomes transparent.
	void SetImage(CKestraIndexedImage* image, bool useTransparent);
	//! A palette from colours 0xAARRGGBB: mode below 0 the colours as given, 4 their greys with the alpha
	//! kept, 0 none, any other count zeros.
	static std::vector<uint32_t> GenPalette(int mode, const uint32_t* colors, int count);
	static void arraycopy(const void* src, int srcPos, void* dst, int dstPos, int n);

private:
	struct Module
	{
		int16_t x, y;
		uint16_t width, height;
	};
	struct FModule
	{
		int module; // all ten bits
		int16_t x, y;
		uint8_t flags;
	};
	struct Frame
	{
		uint8_t fmoduleCount;
		int16_t firstFModule;
		int16_t rect[4];
		int8_t collision[4];
	};
	struct AFrame
	{
		int16_t frame, duration, x, y, flags;
	};
	struct Animation
	{
		uint8_t aframeCount;
		int16_t firstAFrame;
	};
	struct Slot
	{
		int animation = -1, aframe = 0, ticks = 0;
		bool loop = false;
	};

	//! Reads the record; an empty sprite when it is cut short or not understood.
	bool Parse(CKestraStream& stream);
	bool ReadTables(CKestraStream& stream);
	void Clear();
	const Frame* FrameAt(int frame) const;
	const FModule* FModuleAt(int frame, int index) const;
	const Module* ModuleAt(int module) const;
	const AFrame* AFrameAt(int animation, int aframe) const;
	int Collision(int frame, int side) const;

	std::vector<Module> m_modules;
	std::vector<FModule> m_fmodules;
	std::vector<Frame> m_frames;
	std::vector<AFrame> m_aframes;
	std::vector<Animation> m_animations;
	//! The picture this sprite draws, held while it does (shared with the host's table and other sprites).
	std::shared_ptr<CGLImage> m_picture;
	CKestraImage* m_image = nullptr;
	int m_palette = 0;
	Slot m_slots[kAnimationSlots];
};

} // namespace kestra

#endif
