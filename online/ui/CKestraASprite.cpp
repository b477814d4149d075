// An online UI sprite: rectangular modules of one picture, frames that place modules, timed animations.
#include "CKestraASprite.h"

#include "CGLImage.h"
#include "CKestraGraphics.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "KestraHostServices.h"
#include "KestraTextureTable.h"

#include <cstdio>
#include <cstring>

namespace kestra
{

namespace
{

// A file that starts with this number stores each rectangle value as one byte instead of two and
// has no optional byte ahead of its module records.
const uint16_t kCompactVersion = 0x03DF;
const uint32_t kModuleSizes = 0x10;
const uint32_t kModulePositions = 0x20;
// ReadTables refuses a file without this flag, because it knows frame modules just as six-byte
// records: low module byte, x, y, flags.
const uint32_t kSixByteFModules = 0x400;
const uint32_t kNoFrameRects = 0x1000;
const uint32_t kCollisionRects = 0x2000;

//! Frame-module flags 0 to 7 (1 mirror horizontally, 2 vertically, 4 turn) as drawing transforms.
const int kFlagsToTransform[8] = {0, 2, 1, 3, 5, 7, 4, 6};

// Compares against the bytes left, so a table's count can be checked before its records are read
// and a truncated file ends as a failed load.
bool Has(CKestraStream& stream, int64_t bytes)
{
	return bytes <= stream.GetLength() - stream.GetPosition();
}

} // namespace

CKestraASprite::CKestraASprite() {}

CKestraASprite::CKestraASprite(const char* name, const char* imageName, int palette, bool flipRows)
{
	Load(name, imageName, palette, flipRows);
}

CKestraASprite::CKestraASprite(const uint8_t* data, int length, int offset)
{
	// Fills the tables but loads no picture; SetImage has to supply one before painting. The
	// result is dropped here, and a failed load shows as empty tables.
	Load(data, length, offset);
}

CKestraASprite::~CKestraASprite() {}

// The picture and the animation slots stay as they are. A slot that still names an old animation
// does no harm, as AFrameAt checks it against the new tables each time.
void CKestraASprite::Clear()
{
	m_modules.clear();
	m_fmodules.clear();
	m_frames.clear();
	m_aframes.clear();
	m_animations.clear();
}

void CKestraASprite::Load(const char* name, const char* imageName, int palette, bool flipRows)
{
	m_picture.reset();
	m_image = nullptr;
	// A null name drops the picture but leaves the tables of an earlier load in place.
	if (!name)
		return;
	LoadSprite(name);
	// The picture is loaded even when the tables failed. Without an image name the sprite's own is
	// used, so "menu" reads menu.bsprite and menu.gtx.
	LoadImage(imageName ? imageName : name, palette, flipRows);
}

bool CKestraASprite::Load(const uint8_t* data, int length, int offset)
{
	// The offset skips leading bytes of the buffer; this check keeps the remaining length from
	// going negative.
	if (!data || offset < 0 || length < offset)
	{
		Clear();
		return false;
	}
	CKestraMemoryStream stream(const_cast<uint8_t*>(data) + offset, length - offset);
	return Parse(stream);
}

bool CKestraASprite::LoadSprite(const char* name)
{
	const std::string file = std::string(name ? name : "") + ".bsprite";
	CKestraMemoryStream stream(file.c_str());
	if (Parse(stream))
		return true;
	std::fprintf(stderr, "kestra: sprite \"%s\" is missing or damaged\n", file.c_str());
	return false;
}

bool CKestraASprite::Parse(CKestraStream& stream)
{
	// The tables must be empty first: resize keeps elements already there, so a module field the
	// new file does not store would otherwise keep the value of the previous sprite.
	Clear();
	if (ReadTables(stream))
		return true;
	// ReadTables fills the tables as it goes and may stop halfway, so a failure clears them again:
	// a sprite has all its tables or none.
	Clear();
	return false;
}

// Reads the tables in file order: header, modules, frame modules, frames with their optional
// blocks, animation frames, animations. Each table is preceded by its 16-bit count, and nothing is
// read before Has has confirmed the bytes are there.
bool CKestraASprite::ReadTables(CKestraStream& stream)
{
	// Eight bytes are the version (2), the flags (4) and the module count (2).
	if (!Has(stream, 8))
		return false;
	const bool compact = stream.ReadUShortLE() == kCompactVersion;
	const uint32_t flags = static_cast<uint32_t>(stream.ReadIntLE());
	if (!(flags & kSixByteFModules))
		return false;

	const int moduleCount = stream.ReadUShortLE();
	m_modules.resize(static_cast<size_t>(moduleCount), Module{0, 0, 0, 0});
	// A module record takes 0, 4 or 8 bytes, depending on which halves the flags announce; a half
	// not stored stays 0.
	const int moduleBytes = (flags & kModulePositions ? 4 : 0) + (flags & kModuleSizes ? 4 : 0);
	for (Module& module : m_modules)
	{
		if (!compact && Has(stream, 1))
		{
			// A zero byte ahead of a record is swallowed. Any other value already belongs to the
			// record, so the stream steps back over it.
			const int leading = stream.ReadUByte();
			if (leading != 0)
				stream.Skip(-1);
		}
		// Checked for each module rather than once for the table, because the optional bytes make
		// the total size unknown beforehand.
		if (!Has(stream, moduleBytes))
			return false;
		if (flags & kModulePositions)
		{
			module.x = static_cast<int16_t>(stream.ReadShortLE());
			module.y = static_cast<int16_t>(stream.ReadShortLE());
		}
		if (flags & kModuleSizes)
		{
			module.width = static_cast<uint16_t>(stream.ReadUShortLE());
			module.height = static_cast<uint16_t>(stream.ReadUShortLE());
		}
	}

	if (!Has(stream, 2))
		return false;
	m_fmodules.resize(static_cast<size_t>(stream.ReadUShortLE()));
	// The extra 2 bytes cover the frame count that follows, so it needs no check of its own; the
	// frame and animation frame tables are checked the same way.
	if (!Has(stream, 6 * static_cast<int64_t>(m_fmodules.size()) + 2))
		return false;
	for (FModule& fmodule : m_fmodules)
	{
		const int low = stream.ReadUByte();
		fmodule.x = static_cast<int16_t>(stream.ReadShortLE());
		fmodule.y = static_cast<int16_t>(stream.ReadShortLE());
		fmodule.flags = static_cast<uint8_t>(stream.ReadUByte());
		// The top two flag bits extend the module number past one byte: low byte 5 with flags 0x41
		// gives module 5 + 256 = 261, mirrored horizontally by bit 0. The highest number is 1023.
		fmodule.module = low + 256 * (fmodule.flags >> 6 & 3);
	}

	m_frames.resize(static_cast<size_t>(stream.ReadUShortLE()));
	const int64_t frames = static_cast<int64_t>(m_frames.size());
	const bool rects = frames > 0 && !(flags & kNoFrameRects);
	const bool collisions = frames > 0 && (flags & kCollisionRects);
	// Bytes for one frame: 4 for the record, 4 or 8 for the rectangle, 4 for the collision values.
	// Ten frames of a file that is not compact, with both blocks, need 10 * 16 + 2 = 162 bytes.
	if (!Has(stream, frames * (4 + (rects ? (compact ? 4 : 8) : 0) + (collisions ? 4 : 0)) + 2))
		return false;
	for (Frame& frame : m_frames)
	{
		frame = Frame{};
		frame.fmoduleCount = static_cast<uint8_t>(stream.ReadUByte());
		// The count is a single byte, so PaintFrame draws at most 255 frame modules; the byte
		// after it is passed over to reach the first index.
		stream.Skip(1);
		frame.firstFModule = static_cast<int16_t>(stream.ReadShortLE());
	}
	// The rectangles follow as one block after all frame records, and the collision values as
	// another after that, so each needs its own pass over the frames.
	if (rects)
		for (Frame& frame : m_frames)
			for (int16_t& value : frame.rect)
				value = static_cast<int16_t>(compact ? stream.ReadByte() : stream.ReadShortLE());
	if (collisions)
		for (Frame& frame : m_frames)
			for (int8_t& value : frame.collision)
				value = static_cast<int8_t>(stream.ReadByte());

	m_aframes.resize(static_cast<size_t>(stream.ReadUShortLE()));
	if (!Has(stream, 7 * static_cast<int64_t>(m_aframes.size()) + 2))
		return false;
	for (AFrame& aframe : m_aframes)
	{
		aframe.frame = static_cast<int16_t>(stream.ReadUByte());
		aframe.duration = static_cast<int16_t>(stream.ReadUByte());
		aframe.x = static_cast<int16_t>(stream.ReadShortLE());
		aframe.y = static_cast<int16_t>(stream.ReadShortLE());
		aframe.flags = static_cast<int16_t>(stream.ReadUByte());
	}

	m_animations.resize(static_cast<size_t>(stream.ReadUShortLE()));
	// This is the last table, so no bytes for a following count are added.
	if (!Has(stream, 4 * static_cast<int64_t>(m_animations.size())))
		return false;
	for (Animation& animation : m_animations)
	{
		animation.aframeCount = static_cast<uint8_t>(stream.ReadUByte());
		stream.Skip(1);
		animation.firstAFrame = static_cast<int16_t>(stream.ReadShortLE());
	}
	return true;
}

// Takes the picture from the shared table when one of that file name is there, and otherwise
// decodes it and offers it to the table. flipRows matters only when the picture is decoded here; a
// shared one keeps the rows of its first load.
void CKestraASprite::LoadImage(const char* name, int, bool flipRows)
{
	const std::string file = std::string(name ? name : "") + ".gtx";
	KestraTextureTable* table = HostServices().textureTable;
	// Intended: crash: the sprite that created a shared picture deleted it while other sprites still drew it; the picture now lives while anyone holds it.
	if (table)
		m_picture = table->Find(file);
	if (!m_picture)
	{
		CKestraMemoryStream stream(file.c_str());
		// A picture that fails to load is kept by this sprite but not put in the table, so the
		// next sprite naming the file tries it again. A full table costs only the sharing.
		m_picture = std::make_shared<CGLImage>(stream, flipRows);
		if (m_picture->IsNull())
			std::fprintf(stderr, "kestra: sprite picture \"%s\" is missing or damaged\n", file.c_str());
		else if (table && !table->Add(file, m_picture))
			std::fprintf(stderr, "kestra: texture table is full; \"%s\" is not shared\n", file.c_str());
	}
	// Painting uses this bare pointer; m_picture keeps the object behind it alive.
	m_image = m_picture.get();
}

// The sprite neither owns nor deletes an image set this way, so the image must outlive its use for
// painting. Any share in a loaded picture is given up.
void CKestraASprite::SetImage(CKestraIndexedImage* image, bool useTransparent)
{
	m_picture.reset();
	m_image = image;
	if (image && useTransparent)
		image->SetTransparentColor(0);
}

// Lookups that refuse indices outside their tables.
// Intended: unsafe input: a damaged record's indices (a frame's first frame module, a module number) were read outside the tables.

const CKestraASprite::Frame* CKestraASprite::FrameAt(int frame) const
{
	return frame >= 0 && frame < static_cast<int>(m_frames.size()) ? &m_frames[static_cast<size_t>(frame)] : nullptr;
}

const CKestraASprite::FModule* CKestraASprite::FModuleAt(int frame, int index) const
{
	// Only the table bounds the index: a font's frame 0 holds more glyphs than its count byte can say.
	const Frame* f = FrameAt(frame);
	if (!f || index < 0)
		return nullptr;
	// The first index is a signed value from the file, so the sum can be negative and both ends
	// are checked. First index 40 and index 3 give entry 43.
	const int at = f->firstFModule + index;
	return at >= 0 && at < static_cast<int>(m_fmodules.size()) ? &m_fmodules[static_cast<size_t>(at)] : nullptr;
}

const CKestraASprite::Module* CKestraASprite::ModuleAt(int module) const
{
	return module >= 0 && module < static_cast<int>(m_modules.size()) ? &m_modules[static_cast<size_t>(module)]
	                                                                    : nullptr;
}

const CKestraASprite::AFrame* CKestraASprite::AFrameAt(int animation, int aframe) const
{
	if (animation < 0 || animation >= static_cast<int>(m_animations.size()))
		return nullptr;
	const Animation& a = m_animations[static_cast<size_t>(animation)];
	// Unlike in FModuleAt, the index is held to the animation's own count first, so it cannot run
	// on into the next animation's frames.
	if (aframe < 0 || aframe >= a.aframeCount)
		return nullptr;
	const int at = a.firstAFrame + aframe;
	return at >= 0 && at < static_cast<int>(m_aframes.size()) ? &m_aframes[static_cast<size_t>(at)] : nullptr;
}

// Painting.

void CKestraASprite::PaintFrame(CKestraGraphics* g, int frame, int x, int y, int flags, int, int) const
{
	const Frame* f = FrameAt(frame);
	for (int i = 0; f && i < f->fmoduleCount; ++i)
		PaintFModule(g, frame, i, x, y, flags);
}

void CKestraASprite::PaintFModule(CKestraGraphics* g, int frame, int index, int x, int y, int flags, int, int) const
{
	const FModule* fmodule = FModuleAt(frame, index);
	const Module* module = fmodule ? ModuleAt(fmodule->module) : nullptr;
	if (!module)
		return;
	// Mirroring reflects the module about the frame's origin, so its width has to come off too.
	// With x 100, offset 10 and width 30 it covers 110 to 140 plainly and 60 to 90 mirrored.
	x = flags & CKestraGraphics::kFlipX ? x - fmodule->x - module->width : x + fmodule->x;
	y = flags & CKestraGraphics::kFlipY ? y - fmodule->y - module->height : y + fmodule->y;
	// Exclusive or lets two mirrorings cancel out: a mirrored module in a mirrored frame is drawn
	// plainly. The mask keeps the module number's bits out of the drawing flags.
	PaintModule(g, fmodule->module, x, y, flags ^ (fmodule->flags & 0x0F));
}

void CKestraASprite::PaintModule(CKestraGraphics* g, int module, int x, int y, int flags) const
{
	const Module* m = ModuleAt(module);
	if (!g || !m || m->width == 0 || m->height == 0)
		return;
	// Only the lowest three flag bits choose the transform; higher ones are dropped, which also
	// keeps the index inside the table.
	g->DrawRegion(m_image, m->x, m->y, m->width, m->height, kFlagsToTransform[flags & 7], x, y,
	              static_cast<unsigned>(m_palette));
}

void CKestraASprite::PaintAFrame(CKestraGraphics* g, int animation, int aframe, int x, int y, int flags, int offsetX,
                                 int offsetY) const
{
	const AFrame* a = AFrameAt(animation, aframe);
	if (!a)
		return;
	// The result is subtracted from x below, so the signs look reversed. With x 100, offsetX 0 and
	// a shift of 5, the frame lands at 105, or at 95 when mirrored.
	const int dx = flags & CKestraGraphics::kFlipX ? offsetX + a->x : offsetX - a->x;
	const int dy = flags & CKestraGraphics::kFlipY ? offsetY + a->y : offsetY - a->y;
	const Frame* f = FrameAt(a->frame);
	for (int i = 0; f && i < f->fmoduleCount; ++i)
		PaintFModule(g, a->frame, i, x - dx, y - dy, flags ^ (a->flags & 0x0F));
}

// Paints first and advances afterwards, so the value returned is the animation frame the next call
// will paint. Time is counted in calls, not in milliseconds.
int CKestraASprite::PaintAndUpdateCurrentAnimation(CKestraGraphics* g, int slot, int x, int y, int flags, int offsetX,
                                                   int offsetY)
{
	if (slot < 0 || slot >= kAnimationSlots)
		return 0;
	Slot& s = m_slots[slot];
	// A slot whose animation does not exist paints nothing and does not advance.
	const AFrame* shown = AFrameAt(s.animation, s.aframe);
	if (!shown)
		return s.aframe;
	PaintAFrame(g, s.animation, s.aframe, x, y, flags, offsetX, offsetY);
	// A duration of 3 shows the frame for three calls; a duration of 0 still shows it for one. On
	// the last frame without looping the ticks go on counting, which is how IsAnimationDone sees
	// the end.
	if (++s.ticks >= shown->duration)
	{
		if (s.aframe + 1 < GetAFrames(s.animation))
		{
			++s.aframe;
			s.ticks = 0;
		}
		else if (s.loop)
		{
			s.aframe = 0;
			s.ticks = 0;
		}
	}
	return s.aframe;
}

int CKestraASprite::PaintAndUpdateCurrentAnimation(CKestraGraphics* g, int x, int y, int flags, int offsetX,
                                                   int offsetY)
{
	return PaintAndUpdateCurrentAnimation(g, 0, x, y, flags, offsetX, offsetY);
}

// Animation slots.

void CKestraASprite::SetCurrentAnimation(int animation, bool loop)
{
	SetCurrentAnimation(0, animation, loop);
}

// Restarts from the first frame even when the same animation is already running, so calling it
// every frame would hold the animation at its start. The animation number is not checked here; an
// unknown one just paints nothing.
void CKestraASprite::SetCurrentAnimation(int slot, int animation, bool loop)
{
	if (slot >= 0 && slot < kAnimationSlots)
	{
		m_slots[slot].animation = animation;
		m_slots[slot].aframe = 0;
		m_slots[slot].ticks = 0;
		m_slots[slot].loop = loop;
	}
}

int CKestraASprite::GetCurrentAnimation(int slot) const
{
	return slot >= 0 && slot < kAnimationSlots ? m_slots[slot].animation : -1;
}

int CKestraASprite::GetCurrentAnimationFrame(int slot) const
{
	if (slot < 0 || slot >= kAnimationSlots)
		return 0;
	// Gives the number of the sprite frame shown, not the position within the animation.
	return GetAnimFrame(m_slots[slot].animation, m_slots[slot].aframe);
}

bool CKestraASprite::IsAnimationDone(int slot) const
{
	if (slot < 0 || slot >= kAnimationSlots || m_slots[slot].loop)
		return false;
	const Slot& s = m_slots[slot];
	const AFrame* a = AFrameAt(s.animation, s.aframe);
	// Becomes true once the last frame has been painted for its full duration. A looping slot, or
	// one whose animation does not exist, is never done.
	return a && s.aframe == GetAFrames(s.animation) - 1 && s.ticks >= a->duration;
}

// Queries.

int CKestraASprite::GetFrameWidth(int frame) const
{
	const Frame* f = FrameAt(frame);
	// The mask undoes the sign of a compact file's byte: a width of 200 read as signed is -56, and
	// & 0xFF gives 200 again. The result is thus 0 to 255.
	return f ? f->rect[2] & 0xFF : 0;
}

int CKestraASprite::GetFrameHeight(int frame) const
{
	const Frame* f = FrameAt(frame);
	return f ? f->rect[3] & 0xFF : 0;
}

// Gives the stored signed values as they are, without the mask that GetFrameWidth and
// GetFrameHeight apply; a missing frame gives four zeros.
void CKestraASprite::GetFrameRectangle(int frame, int out[4]) const
{
	const Frame* f = FrameAt(frame);
	for (int i = 0; i < 4; ++i)
		out[i] = f ? f->rect[i] : 0;
}

int CKestraASprite::GetModuleWidth(int module) const
{
	const Module* m = ModuleAt(module);
	return m ? m->width : 0;
}

int CKestraASprite::GetModuleHeight(int module) const
{
	const Module* m = ModuleAt(module);
	return m ? m->height & 0xFF : 0;
}

int CKestraASprite::GetFrameModuleWidth(int frame, int index) const
{
	const FModule* fmodule = FModuleAt(frame, index);
	return fmodule ? GetModuleWidth(fmodule->module & 0xFF) : 0;
}

int CKestraASprite::GetFrameModuleHeight(int frame, int index) const
{
	const FModule* fmodule = FModuleAt(frame, index);
	return fmodule ? GetModuleHeight(fmodule->module & 0xFF) : 0;
}

int CKestraASprite::GetFrameModuleX(int frame, int index) const
{
	const FModule* fmodule = FModuleAt(frame, index);
	return fmodule ? fmodule->x : 0;
}

int CKestraASprite::GetFrameModuleY(int frame, int index) const
{
	const FModule* fmodule = FModuleAt(frame, index);
	return fmodule ? fmodule->y : 0;
}

int CKestraASprite::GetFModules(int frame) const
{
	const Frame* f = FrameAt(frame);
	return f ? f->fmoduleCount : 0;
}

int CKestraASprite::GetAFrames(int animation) const
{
	return animation >= 0 && animation < static_cast<int>(m_animations.size())
	           ? m_animations[static_cast<size_t>(animation)].aframeCount
	           : 0;
}

int CKestraASprite::GetAnimFrame(int animation, int aframe) const
{
	const AFrame* a = AFrameAt(animation, aframe);
	// A missing entry gives 0, which is also a valid frame number, so callers cannot tell the two
	// apart.
	return a ? a->frame : 0;
}

int CKestraASprite::GetAFrameTime(int animation, int aframe) const
{
	const AFrame* a = AFrameAt(animation, aframe);
	return a ? a->duration : 0;
}

int CKestraASprite::Collision(int frame, int side) const
{
	const Frame* f = FrameAt(frame);
	return f ? f->collision[side] : 0;
}

// The output is left, top, right, bottom in 1/256 pixel. x and y must already be in that unit;
// only the size is scaled, so x 2560 and width 20 give a right edge of 7680.
void CKestraASprite::GetModuleRect(int out[4], int module, int x, int y) const
{
	out[0] = x;
	out[1] = y;
	out[2] = x + GetModuleWidth(module) * 256;
	out[3] = y + (ModuleAt(module) ? ModuleAt(module)->height : 0) * 256;
}

void CKestraASprite::GetFModuleRect(int out[4], int frame, int index) const
{
	const FModule* fmodule = FModuleAt(frame, index);
	const Module* module = fmodule ? ModuleAt(fmodule->module) : nullptr;
	// Relative to the frame's origin: an offset of 3 and a width of 10 give 768 and 3328.
	out[0] = fmodule ? fmodule->x * 256 : 0;
	out[1] = fmodule ? fmodule->y * 256 : 0;
	out[2] = out[0] + (module ? module->width : 0) * 256;
	out[3] = out[1] + (module ? module->height & 0xFF : 0) * 256;
}

void CKestraASprite::GetFrameRect(int out[4], int frame, int x, int y, int flags, int offsetX, int offsetY) const
{
	const Frame* f = FrameAt(frame);
	const int rx = f ? f->rect[0] : 0, ry = f ? f->rect[1] : 0;
	const int width = f ? f->rect[2] & 0xFF : 0, height = f ? f->rect[3] & 0xFF : 0;
	// x is in 1/256 pixel while the offsets and the rectangle are in pixels. With x 0, offset 0,
	// rectangle x 4 and width 10, the edges are 1024 and 3584, or -3584 and -1024 when mirrored.
	out[0] = flags & CKestraGraphics::kFlipX ? x - 256 * (offsetX + rx + width) : x - 256 * (offsetX - rx);
	out[1] = flags & CKestraGraphics::kFlipY ? y - 256 * (offsetY + ry + height) : y - 256 * (offsetY - ry);
	out[2] = out[0] + 256 * width;
	out[3] = out[1] + 256 * height;
}

void CKestraASprite::GetAFrameRect(int out[4], int animation, int aframe, int x, int y, int flags, int offsetX,
                                   int offsetY) const
{
	const AFrame* a = AFrameAt(animation, aframe);
	if (!a)
	{
		out[0] = out[1] = out[2] = out[3] = 0;
		return;
	}
	// The animation frame's own shift counts only when the caller sets this bit; the signs are
	// those of PaintAFrame.
	if (flags & 0x20)
	{
		offsetX = flags & CKestraGraphics::kFlipX ? offsetX + a->x : offsetX - a->x;
		offsetY = flags & CKestraGraphics::kFlipY ? offsetY + a->y : offsetY - a->y;
	}
	GetFrameRect(out, a->frame, x, y, flags ^ (a->flags & 0x0F), offsetX, offsetY);
}

// Mode 0 gives an empty palette, a negative mode a plain copy and mode 4 a grey version.
std::vector<uint32_t> CKestraASprite::GenPalette(int mode, const uint32_t* colors, int count)
{
	if (mode == 0 || count <= 0)
		return {};
	if (mode < 0)
		return colors ? std::vector<uint32_t>(colors, colors + count) : std::vector<uint32_t>();
	// Any other positive mode, or mode 4 without colours, returns these zeros.
	std::vector<uint32_t> palette(static_cast<size_t>(count), 0);
	if (mode == 4 && colors)
		for (int i = 0; i < count; ++i)
		{
			const uint32_t c = colors[i];
			// The plain average of the three channels, with the top byte kept: 0xFF306090 gives
			// (48 + 96 + 144) / 3 = 96, so 0xFF606060.
			const uint32_t grey = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
			palette[static_cast<size_t>(i)] = (c & 0xFF000000u) | grey << 16 | grey << 8 | grey;
		}
	return palette;
}

// Positions and length are in bytes. The ranges may overlap, as memmove allows, but the caller
// must make sure that both fit their buffers.
void CKestraASprite::arraycopy(const void* src, int srcPos, void* dst, int dstPos, int n)
{
	if (src && dst && n > 0)
		std::memmove(static_cast<uint8_t*>(dst) + dstPos, static_cast<const uint8_t*>(src) + srcPos, static_cast<size_t>(n));
}

} // namespace kestra
