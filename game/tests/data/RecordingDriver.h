// A null video driver that makes textures from image files and records every textured 2D draw.
#ifndef GAME_TESTS_DATA_RECORDING_DRIVER_H
#define GAME_TESTS_DATA_RECORDING_DRIVER_H

#include "CNullDriver.h"

#include <ostream>
#include <string>
#include <vector>

//! A texture with nothing behind it but its name.
class NamedTexture : public zaz::video::ITexture
{
public:
	// The name is the one thing kept from loading; recorded draws are matched by it.
	explicit NamedTexture(const char* name) : ITexture(name) {}

	// There are no pixels to hand out, so callers get null and must not write through it.
	void* lock(bool) override { return nullptr; }
	void unlock() override {}
	// Both size getters return the same default-constructed member, not the size of the loaded
	// image, so expectations must not be derived from it.
	const zaz::core::dimension2d<zaz::s32>& getOriginalSize() const override { return m_size; }
	const zaz::core::dimension2d<zaz::s32>& getSize() const override { return m_size; }
	zaz::video::E_DRIVER_TYPE getDriverType() const override { return zaz::video::EDT_NULL; }
	zaz::video::ECOLOR_FORMAT getColorFormat() const override { return zaz::video::ECF_A8R8G8B8; }
	zaz::u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

private:
	zaz::core::dimension2d<zaz::s32> m_size;
};

//! One draw2DImage call of a texture's part at a position, as the driver received it.
struct Draw2D
{
	std::string texture;
	int x, y;
	int sourceLeft, sourceTop, sourceRight, sourceBottom;
	// Tells whether a clip rectangle was passed; without one the four clip fields hold a default
	// rectangle's corners.
	bool clipped;
	int clipLeft, clipTop, clipRight, clipBottom;
	// Packed as A8R8G8B8, so opaque white is 0xFFFFFFFF.
	zaz::u32 colour;
	bool alpha;

	// Lets tests compare whole vectors of draws. A new field has to be added here as well, or
	// differences in it go unnoticed.
	bool operator==(const Draw2D& o) const
	{
		return texture == o.texture && x == o.x && y == o.y && sourceLeft == o.sourceLeft &&
		       sourceTop == o.sourceTop && sourceRight == o.sourceRight && sourceBottom == o.sourceBottom &&
		       clipped == o.clipped && clipLeft == o.clipLeft && clipTop == o.clipTop &&
		       clipRight == o.clipRight && clipBottom == o.clipBottom && colour == o.colour && alpha == o.alpha;
	}
};

// GoogleTest prints draws through this when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const Draw2D& d)
{
	out << d.texture << " at (" << d.x << ", " << d.y << ") source (" << d.sourceLeft << ", " << d.sourceTop << ")-("
	    << d.sourceRight << ", " << d.sourceBottom << ")";
	if (d.clipped)
		out << " clip (" << d.clipLeft << ", " << d.clipTop << ")-(" << d.clipRight << ", " << d.clipBottom << ")";
	// The stream is set back to decimal, or the coordinates of the next draw printed would come
	// out in hex.
	return out << " colour " << std::hex << d.colour << std::dec << (d.alpha ? " alpha" : "");
}

class RecordingDriver : public zaz::video::CNullDriver
{
public:
	explicit RecordingDriver(zaz::io::IFileSystem* fileSystem)
		: CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320))
	{
	}

	// Ignores the decoded image and keeps its name. The reference created by new passes to the
	// caller.
	zaz::video::ITexture* createDeviceDependentTexture(zaz::video::IImage*, const zaz::c8* name) override
	{
		return new NamedTexture(name);
	}

	void draw2DImage(const zaz::video::ITexture* texture, const zaz::core::position2d<zaz::s32>& pos,
	                 const zaz::core::rect<zaz::s32>& source, const zaz::core::rect<zaz::s32>* clip,
	                 zaz::video::SColor colour, bool alpha) override
	{
		// A named object, because c refers to it until the end of the function when no clip is
		// given.
		const zaz::core::rect<zaz::s32> noClip;
		const zaz::core::rect<zaz::s32>& c = clip ? *clip : noClip;
		// The values follow the declaration order of Draw2D; swapping two of the int fields would
		// still compile. A null texture is recorded under an empty name.
		draws.push_back({texture ? texture->getName().c_str() : "", pos.X, pos.Y, source.UpperLeftCorner.X,
		                 source.UpperLeftCorner.Y, source.LowerRightCorner.X, source.LowerRightCorner.Y,
		                 clip != nullptr, c.UpperLeftCorner.X, c.UpperLeftCorner.Y, c.LowerRightCorner.X,
		                 c.LowerRightCorner.Y, colour.toA8R8G8B8(), alpha});
	}

	// Grows in call order and is not emptied by the driver; tests clear it between cases.
	std::vector<Draw2D> draws;
};

#endif
