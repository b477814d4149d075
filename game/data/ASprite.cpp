// ASprite: a sprite file with the texture its modules are cut from: frame and animation queries, and
// painting of modules, frames and animation frames with the video driver's 2D drawing.
#include "data/ASprite.h"

#include "core/Logs.h"

#include <algorithm>
#include <cstring>
#include <string>

using zaz::s32;
using zaz::u32;
using zaz::u8;
using zaz::core::position2d;
using zaz::core::rect;

namespace
{
//! Image extensions tried, in this order, next to the sprite file.
const char* const IMAGE_EXTENSIONS[] = {"bmp", "png", "tga", "psd"};

//! A record's own flags joined to the paint flags: shifted into the paint bits, kept to 8 bits.
int combineFlags(int paintFlags, u8 recordFlags)
{
	// Exclusive or makes a mirror inside a mirror cancel out: record flag 0x01 becomes 0x10, and
	// with 0x10 already in the paint flags the result is 0. Only the record's low four bits
	// survive the shift and mask.
	return paintFlags ^ ((recordFlags << 4) & 0xFF);
}

//! The file name up to and including the first '.' after its first character (so a leading "./"
//! stays), where the image's extension goes; a name without one gets a '.' added.
std::string imageNameStem(const char* fileName)
{
	const std::string name(fileName);
	// The cut is at the first such dot, not the last: "ui.v2.spr" gives "ui.", so the first image
	// tried is "ui.bmp".
	const size_t dot = name.empty() ? std::string::npos : name.find('.', 1);
	return dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
}

void logSpriteError(const char* what, const char* fileName)
{
	Logs::error((std::string(what) + ": " + fileName).c_str());
}
} // namespace

ASprite::ASprite() = default;

// Only the parsed data is taken over. The image and driver references stay with the original, so
// the two destructors do not give the same references back twice.
ASprite::ASprite(const ASprite& other)
	: m_data(other.m_data)
{
}

ASprite::ASprite(const unsigned char* data, u32 size)
{
	_setPtr(data, size);
}

ASprite::ASprite(IFileStream* stream)
{
	if (stream)
		readStream(*stream);
}

ASprite::ASprite(const char* fileName, FileSystemBase& fileSystem, zaz::video::IVideoDriver* driver)
{
	if (!fileName)
		return;
	IFileStream* file = fileSystem.openResource(fileName);
	if (!file)
	{
		logSpriteError("Sprite file not found", fileName);
		return;
	}
	const bool loaded = readStream(*file);
	// The file is closed before the result is looked at, so a failed load closes it too.
	fileSystem.closeFile(file);
	if (!loaded)
	{
		logSpriteError("Sprite file not loaded", fileName);
		return;
	}
	// The driver is taken only once the data has loaded, and before findImage, which needs it.
	// This reference is given back in releaseImage. With a null driver the sprite still answers
	// queries but gets no image, and so paints nothing.
	m_driver = driver;
	if (m_driver)
		m_driver->grab();
	findImage(fileName);
}

ASprite::~ASprite()
{
	releaseImage();
}

bool ASprite::readStream(IFileStream& stream)
{
	// The whole stream is read from its start, wherever it stood; the position is put back before
	// the short-read check, so the caller finds it unchanged on success and failure alike.
	const unsigned long long position = stream.tell();
	const unsigned long long size = stream.size();
	// Checked before the buffer is allocated, so an oversized file costs no memory.
	if (size > MAX_FILE_SIZE)
	{
		Logs::error("Sprite file too large");
		return false;
	}
	std::vector<u8> bytes(static_cast<size_t>(size));
	stream.seek(0);
	const unsigned long long got = stream.read(bytes.data(), size);
	stream.seek(position);
	if (got != size)
	{
		Logs::error("Sprite file shorter than its size");
		return false;
	}
	// The bytes move into the member first, so Load is given a buffer that outlives this call
	// rather than the local one.
	m_ownData.swap(bytes);
	if (m_data.Load(m_ownData.data(), static_cast<u32>(m_ownData.size())))
		return true;
	m_ownData.clear();
	return false;
}

void ASprite::findImage(const char* fileName)
{
	if (!m_driver)
		return;
	const std::string stem = imageNameStem(fileName);
	// The first extension that yields a texture wins, so a bmp hides a png of the same stem.
	for (const char* extension : IMAGE_EXTENSIONS)
	{
		if (zaz::video::ITexture* texture = m_driver->getTexture((stem + extension).c_str()))
		{
			// The registry's reference can go while this sprite still draws with the texture
			// (another holder of the same texture removes it), so the sprite holds its own.
			texture->grab();
			m_image = texture;
			return;
		}
	}
	logSpriteError("No image for sprite file", fileName);
}

void ASprite::releaseImage()
{
	if (m_image)
	{
		// The registry lets go of the texture while the sprite's own reference still holds it;
		// that reference is dropped next. The driver goes last because removeTexture needs it.
		// Cleared pointers make a second call harmless, as when the destructor follows _erasePtr.
		m_driver->removeTexture(m_image);
		m_image->drop();
		m_image = nullptr;
	}
	if (m_driver)
	{
		m_driver->drop();
		m_driver = nullptr;
	}
}

void ASprite::_setPtr(const unsigned char* data, u32 size)
{
	// Bytes read earlier from a stream are let go, as the data now comes from the caller's buffer.
	// An image already found is kept.
	m_ownData.clear();
	m_data.Load(data, size);
}

void ASprite::_erasePtr()
{
	releaseImage();
	m_data = ASpriteData();
	m_ownData.clear();
}

// ---- records

ASpriteData::Anim ASprite::GetAnim(int anim) const
{
	ASpriteData::Anim record;
	m_data.GetAnim(anim, record);
	return record;
}

ASpriteData::AFrame ASprite::GetAFrame(int aframe) const
{
	ASpriteData::AFrame record;
	m_data.GetAFrame(aframe, record);
	return record;
}

ASpriteData::Frame ASprite::GetFrame(int frame) const
{
	ASpriteData::Frame record;
	m_data.GetFrame(frame, record);
	return record;
}

ASpriteData::FModule ASprite::GetFModule(int fmodule) const
{
	ASpriteData::FModule record;
	m_data.GetFModule(fmodule, record);
	return record;
}

// Whether the module exists is not reported here; code that must know, such as PaintModule, asks
// m_data directly.
ASpriteData::Module ASprite::GetModule(int module) const
{
	ASpriteData::Module record;
	m_data.GetModule(module, record);
	return record;
}

ASpriteData::__rect ASprite::GetFrameRect(int frame, int i) const
{
	ASpriteData::__rect record;
	m_data.GetFrameRect(frame, i, record);
	return record;
}

ASpriteData::__rect ASprite::GetFrameBoundingRect(int frame) const
{
	return GetFrame(frame).rcBound;
}

ASpriteData::__rect ASprite::GetAnimFrameBoundingRect(int anim, int aframe) const
{
	return GetFrameBoundingRect(GetFrameFromAFrame(anim, aframe));
}

int ASprite::GetAFrameTime(int anim, int aframe) const
{
	ASpriteData::AFrame record;
	return m_data.GetAnimAFrame(anim, aframe, record) ? record.time : 0;
}

int ASprite::GetFrameFromAFrame(int anim, int aframe) const
{
	ASpriteData::AFrame record;
	return m_data.GetAnimAFrame(anim, aframe, record) ? record.frame : -1;
}

// Takes a frame and a position among its module records, not an animation frame. For a record with
// FLAG_FRAME the number returned is a frame index. -1 when there is no such record.
int ASprite::GetModuleFromAFrame(int frame, int i) const
{
	ASpriteData::FModule record;
	return m_data.GetFrameFModule(frame, i, record) ? record.moduleIndex : -1;
}

// ---- queries

int ASprite::GetAnimIdx(const char* name) const
{
	// A null name ends the loop at once and gives -1; among equal names the lowest index wins.
	for (int anim = 0; name && anim < m_data.GetNumAnims(); ++anim)
	{
		if (std::strcmp(m_data.GetAnimName(anim), name) == 0)
			return anim;
	}
	return -1;
}

int ASprite::GetFrameIdx(const char* name) const
{
	for (int frame = 0; name && frame < m_data.GetNumFrames(); ++frame)
	{
		if (std::strcmp(m_data.GetFrameName(frame), name) == 0)
			return frame;
	}
	return -1;
}

int ASprite::GetAnimDuration(int anim) const
{
	int duration = 0;
	for (int i = 0; i < m_data.GetAnimAFrameCount(anim); ++i)
		duration += GetAFrameTime(anim, i);
	return duration;
}

int ASprite::GetAFrame(int anim, int time) const
{
	const int count = m_data.GetAnimAFrameCount(anim);
	// `end` is the time at which frame i stops showing. With times 3, 2 and 4 the ends are 3, 5
	// and 9: time 3 gives frame 1, and time 9 or later stays on frame 2. Time is not wrapped, so a
	// looping caller must do that. An animation without frames gives -1.
	int end = 0;
	for (int i = 0; i < count; ++i)
	{
		end += GetAFrameTime(anim, i);
		if (time < end)
			return i;
	}
	return count - 1;
}

int ASprite::GetNumberOfFrameMarkers(int frame) const
{
	return collectFrameMarkers(frame, nullptr);
}

// `out` needs room for two ints per marker; GetNumberOfFrameMarkers counts with the same walk, so
// the two agree.
void ASprite::GetFrameMarkers(int frame, int* out) const
{
	collectFrameMarkers(frame, out);
}

int ASprite::collectFrameMarkers(int frame, int* out) const
{
	int count = 0;
	ASpriteData::FModule fm;
	for (int i = 0; m_data.GetFrameFModule(frame, i, fm); ++i)
	{
		// The flag is tested first because such a record's moduleIndex names a frame, not a
		// module. Markers inside nested frames are therefore not counted.
		if ((fm.flags & ASpriteData::FLAG_FRAME) || GetModule(fm.moduleIndex).type != ASpriteData::MODULE_MARKER)
			continue;
		if (out)
		{
			out[2 * count] = fm.ox;
			out[2 * count + 1] = fm.oy;
		}
		++count;
	}
	return count;
}

// x and y are relative to the frame's origin, with no mirroring. The first record in order with a
// pixel there wins, nested frames are skipped, and the outputs are untouched when the result is
// false.
bool ASprite::GetPixelInfoInFrame(int frame, int x, int y, int& fmodule, int& colour) const
{
	ASpriteData::FModule fm;
	for (int i = 0; m_data.GetFrameFModule(frame, i, fm); ++i)
	{
		if (fm.flags & ASpriteData::FLAG_FRAME)
			continue;
		const ASpriteData::Module module = GetModule(fm.moduleIndex);
		if (module.type != ASpriteData::MODULE_IMAGE || x < fm.ox || x >= fm.ox + module.width || y < fm.oy ||
		    y >= fm.oy + module.height)
			continue;
		// A module whose rectangle leaves its image has no pixel there.
		u8 pixel = 0;
		// Frame coordinates become image coordinates: with module.x 32 and fm.ox -8, x = -3 reads
		// column 32 - 3 + 8 = 37.
		if (!m_data.GetImagePixel(module.image, module.x + x - fm.ox, module.y + y - fm.oy, pixel))
			continue;
		u32 rgb = 0;
		m_data.GetPaletteColor(module.image, 0, pixel, rgb);
		// The index reported counts over the whole sprite, not within the frame.
		fmodule = GetFrame(frame).startFModule + i;
		colour = static_cast<int>(rgb);
		return true;
	}
	return false;
}

ASprite::Transform ASprite::GetTransformFromFlags(unsigned flags)
{
	const bool mirror = (flags & PAINT_MIRROR) != 0;
	const bool flip = (flags & PAINT_FLIP) != 0;
	if (mirror && flip)
		return TRANS_ROT180;
	if (mirror)
		return TRANS_MIRROR;
	// A vertical flip equals a horizontal mirror followed by a half turn.
	return flip ? TRANS_MIRROR_ROT180 : TRANS_NONE;
}

// ---- painting

void ASprite::growTargetRect(int x, int y, int width, int height)
{
	// The rectangle only widens here, so its starting values must be set before a measurement
	// begins.
	m_targetRect.left = std::min(m_targetRect.left, x);
	m_targetRect.top = std::min(m_targetRect.top, y);
	m_targetRect.right = std::max(m_targetRect.right, x + width);
	m_targetRect.bottom = std::max(m_targetRect.bottom, y + height);
}

void ASprite::PaintModule(int module, int x, int y, int)
{
	// The flags do not mirror pixels: mirroring only moves modules (PaintFModule).
	ASpriteData::Module m;
	if (!m_image || !m_data.GetModule(module, m))
		return;
	// Measuring comes before the marker test and the viewport shift, so markers count towards the
	// rectangle and its coordinates are unshifted.
	if (m_calcRectOnly)
	{
		growTargetRect(x, y, m.width, m.height);
		return;
	}
	if (m.type == ASpriteData::MODULE_MARKER)
		return;
	if (m_setViewport)
		x += VIEWPORT_SHIFT;
	const rect<s32> source(m.x, m.y, m.x + m.width, m.y + m.height);
	const rect<s32> clip(x, y, x + m.width, y + m.height);
	m_driver->draw2DImage(m_image, position2d<s32>(x, y), source, &clip, zaz::video::SColor(0xFFFFFFFF), true);
}

void ASprite::PaintFModule(int frame, int fmodule, int x, int y, int flags)
{
	ASpriteData::FModule fm;
	if (!m_image || !m_data.GetFrameFModule(frame, fmodule, fm))
		return;
	const int combined = combineFlags(flags, fm.flags);
	if (fm.flags & ASpriteData::FLAG_FRAME)
	{
		// The reference's own offset is added as it is; the nested frame mirrors around it.
		PaintFrame(fm.moduleIndex, x + fm.ox, y + fm.oy, combined);
		return;
	}
	const ASpriteData::Module module = GetModule(fm.moduleIndex);
	// Placement follows the caller's flags alone, not the record's own. With x 100, offset 10 and
	// width 20 the module covers 110 to 130; mirrored, it starts at 100 - 10 - 20 = 70 and covers
	// 70 to 90, the same distance on the other side of x.
	const int left = (flags & PAINT_MIRROR) ? x - fm.ox - module.width : x + fm.ox;
	const int top = (flags & PAINT_FLIP) ? y - fm.oy - module.height : y + fm.oy;
	PaintModule(fm.moduleIndex, left, top, combined);
}

void ASprite::PaintFrame(int frame, int x, int y, int flags)
{
	// Records are painted in order, so later modules cover earlier ones.
	for (int i = 0; i < m_data.GetFrameFModuleCount(frame); ++i)
		PaintFModule(frame, i, x, y, flags);
}

void ASprite::PaintAFrame(int anim, int aframe, int x, int y, int flags)
{
	ASpriteData::AFrame af;
	// A missing animation frame paints nothing. Its own flags are joined in first, so they mirror
	// the placement of the whole frame.
	if (m_data.GetAnimAFrame(anim, aframe, af))
		PaintFrame(af.frame, x, y, combineFlags(flags, af.flags));
}
