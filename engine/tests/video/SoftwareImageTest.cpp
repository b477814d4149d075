// Software images: pixel access per format, fills, one case per blit routine with clipping, converting
// copies, scaling, box filtering, lines and rectangles.
#include "CImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zaz
{
namespace test
{
namespace
{
using video::CImage;
using video::SColor;

// The caller owns the returned image through its one reference, so each test must end it with
// drop().
CImage* imageOf(video::ECOLOR_FORMAT format, s32 width, s32 height)
{
	return new CImage(format, core::dimension2d<s32>(width, height));
}

// Reads the stored bits instead of going through getPixel(), so a test can check the layout
// itself. T must be as wide as one pixel of the image's format: u16 for the 16-bit formats, u32
// for the 32-bit ones. The row offset uses the pitch, which is in bytes.
template <class T>
T rawPixel(video::IImage* image, u32 x, u32 y)
{
	T value;
	memcpy(&value, static_cast<u8*>(image->lock()) + y * image->getPitch() + x * image->getBytesPerPixel(),
	       sizeof(T));
	return value;
}

// The counterpart of rawPixel(), with the same demand on T. It checks no bounds, so x and y must
// lie inside the image.
template <class T>
void setRawPixel(video::IImage* image, u32 x, u32 y, T value)
{
	memcpy(static_cast<u8*>(image->lock()) + y * image->getPitch() + x * image->getBytesPerPixel(), &value,
	       sizeof(T));
}

// Writes the last pixel of a 3 x 2 image and reads it back, so `read` holds what survives the
// format. In A1R5G5B5 an alpha of 1 comes back as 255, and red 255 is stored as 31 and comes back
// as 255. In R5G6B5 green 255 is stored as 63 but comes back as 252, as the two lost bits are not
// refilled. Formats without alpha read as opaque, and ECF_A8 keeps alpha alone.
TEST(SoftwareImage, PixelsRoundTripInEveryFormat)
{
	struct Case
	{
		video::ECOLOR_FORMAT format;
		SColor written;
		SColor read;
	};
	const Case cases[] = {
	    {video::ECF_A1R5G5B5, SColor(1, 255, 0, 0), SColor(255, 255, 0, 0)},
	    {video::ECF_A1R5G5B5, SColor(0, 8, 16, 255), SColor(0, 8, 16, 255)},
	    {video::ECF_R5G6B5, SColor(0, 0, 255, 0), SColor(255, 0, 252, 0)},
	    {video::ECF_R8G8B8, SColor(7, 1, 2, 3), SColor(255, 1, 2, 3)},
	    {video::ECF_A8R8G8B8, SColor(7, 1, 2, 3), SColor(7, 1, 2, 3)},
	    {video::ECF_R8G8B8A8, SColor(7, 1, 2, 3), SColor(7, 1, 2, 3)},
	    {video::ECF_A8, SColor(7, 1, 2, 3), SColor(7, 0, 0, 0)},
	};
	for (const Case& c : cases)
	{
		CImage* image = imageOf(c.format, 3, 2);
		image->setPixel(2, 1, c.written);
		EXPECT_EQ(image->getPixel(2, 1), c.read) << "format " << c.format;
		// Pixel (0, 0) was never written, so it shows both the zeroed start and that the write at
		// (2, 1) stayed in place. A zero pixel reads as alpha 255 in the two formats without alpha
		// and as alpha 0 in the others.
		EXPECT_EQ(image->getPixel(0, 0), SColor(c.format == video::ECF_A8 ? 0 : (c.format == video::ECF_R8G8B8 ||
		                                                                          c.format == video::ECF_R5G6B5
		                                                                      ? 255
		                                                                      : 0),
		                                        0, 0, 0))
		    << "new images are zeroed, format " << c.format;
		image->drop();
	}
}

TEST(SoftwareImage, PackedLayoutsAndOutsideAccess)
{
	CImage* image = imageOf(video::ECF_A1R5G5B5, 2, 2);
	setRawPixel<u16>(image, 0, 0, 0xFFFF);
	EXPECT_EQ(image->getPixel(0, 0), SColor(255, 255, 255, 255));
	// 0x7C00 sets the five red bits, 10 to 14, and leaves the alpha bit, 15, clear. With that bit
	// set the same red is 0xFC00, which the write below must give.
	setRawPixel<u16>(image, 0, 0, 0x7C00);
	EXPECT_EQ(image->getPixel(0, 0), SColor(0, 255, 0, 0));
	image->setPixel(1, 0, SColor(1, 255, 0, 0));
	EXPECT_EQ(rawPixel<u16>(image, 1, 0), 0xFC00);
	// Column 2 is the first one outside a width of 2, and reading there gives the zero colour. Row
	// 2 is likewise the first outside the height, and the write there has to return without effect
	// on the caller.
	EXPECT_EQ(image->getPixel(2, 0), SColor(0));
	image->setPixel(0, 2, SColor(255, 255, 255, 255));
	image->drop();

	CImage* rgb565 = imageOf(video::ECF_R5G6B5, 1, 1);
	rgb565->setPixel(0, 0, SColor(0, 0, 255, 0));
	EXPECT_EQ(rawPixel<u16>(rgb565, 0, 0), 0x07E0);
	rgb565->drop();

	CImage* rgba = imageOf(video::ECF_R8G8B8A8, 1, 1);
	rgba->setPixel(0, 0, SColor(0x40, 0x10, 0x20, 0x30));
	// ECF_R8G8B8A8 keeps red in the highest byte of the 32-bit value and alpha in the lowest, so
	// alpha 0x40 ends up last.
	EXPECT_EQ(rawPixel<u32>(rgba, 0, 0), 0x10203040u);
	rgba->drop();
}

// Three 16-bit pixels take six bytes: a fill that writes 32 bits at a time covers two of them and
// has one left over, so every column is checked. 0xF800 is full red in the top five bits.
TEST(SoftwareImage, FillWritesSixteenBitPairsAndTheOddLastPixel)
{
	CImage* image = imageOf(video::ECF_R5G6B5, 3, 1);
	image->fill(SColor(255, 255, 0, 0));
	for (u32 x = 0; x < 3; ++x)
		EXPECT_EQ(rawPixel<u16>(image, x, 0), 0xF800);
	image->drop();

	CImage* rgb = imageOf(video::ECF_R8G8B8, 2, 1);
	rgb->fill(SColor(255, 255, 255, 255));
	// A 24-bit image is not changed by fill(): the pixel still reads as the black of a new image,
	// with the alpha of 255 that the format implies.
	EXPECT_EQ(rgb->getPixel(0, 0), SColor(255, 0, 0, 0));
	rgb->drop();
}

//! One case per blit routine: a 1 x 1 source pixel (or a colour) drawn over a destination pixel.
struct BlitCase
{
	// Only a label for failure messages. The routine that runs follows from the formats, the call
	// and the colour.
	const char* routine;
	video::ECOLOR_FORMAT destFormat;
	// The raw stored value in the destination's own format, as sourcePixel is in the source's. It
	// is not an SColor, except where the format is A8R8G8B8.
	u32 destPixel;
	video::ECOLOR_FORMAT sourceFormat; // ECF_UNKNOWN: a colour operation
	u32 sourcePixel;
	// The loop recognises rectangles by sourceFormat being ECF_UNKNOWN and tests this field only
	// for 0, so a row with a source format and any other value here is blended.
	int operation; // 0 copy, 1 blend (copyToWithAlpha), 2 rectangle
	// The fill colour of a rectangle or the colour that a blend multiplies the source by; copies
	// ignore it.
	u32 argb;
	u32 expected;
};

// Stores the low bytes of the value, as many as the pixel has, on a little-endian machine. For a
// 24-bit pixel 0x1E140A becomes the bytes 0A 14 1E, which are red, green and blue in that order.
void storePixel(video::IImage* image, u32 value)
{
	memcpy(image->lock(), &value, image->getBytesPerPixel());
}

// Starting from zero keeps the bytes that a narrower pixel does not fill at 0, so the result can
// be compared with a plain number.
u32 loadPixel(video::IImage* image)
{
	u32 value = 0;
	memcpy(&value, image->lock(), image->getBytesPerPixel());
	return value;
}

// With 1 x 1 images there is no clipping or stepping, which leaves the pixel arithmetic as the
// only thing that can differ. Expected values are exact, including the rounding of each routine,
// so a change to a shift or a rounding step shows up here.
TEST(SoftwareImage, EveryBlitRoutineGivesItsPixel)
{
	using namespace video;
	// Blending rounds down and mostly clears alpha. Red 0xFF at alpha 0x80 over blue 0xFF gives
	// red 0x80 and blue 0x7E with alpha 0. In 16 bits it turns red 31 over black into 15, or
	// 0x3C00. A colour multiply loses a step too: white times full red gives red 30 (0xF800), and
	// in 32 bits full green gives 0xFD. The 32-bit to A1R5G5B5 copy scales by alpha: red 0xFF at
	// alpha 0x80 becomes red 16 with the alpha bit set, 0xC000.
	const BlitCase cases[] = {
	    {"Color_16_to_16", ECF_A1R5G5B5, 0, ECF_UNKNOWN, 0, 2, 0xFFFF0000, 0xFC00},
	    {"Color_32_to_32", ECF_A8R8G8B8, 0, ECF_UNKNOWN, 0, 2, 0xFF102030, 0xFF102030},
	    {"ColorAlpha_16_to_16", ECF_A1R5G5B5, 0x8000, ECF_UNKNOWN, 0, 2, 0x80FF0000, 0x3C00},
	    {"ColorAlpha_32_to_32", ECF_A8R8G8B8, 0xFF000000, ECF_UNKNOWN, 0, 2, 0x80FF0000, 0x00800000},
	    {"TextureCopy_x_to_x", ECF_R8G8B8, 0, ECF_R8G8B8, 0x030201, 0, 0, 0x030201},
	    {"TextureCopy_32_to_16 (A1R5G5B5)", ECF_A1R5G5B5, 0, ECF_A8R8G8B8, 0x80FF0000, 0, 0, 0xC000},
	    {"TextureCopy_32_to_16 (R5G6B5)", ECF_R5G6B5, 0, ECF_A8R8G8B8, 0xFF00FF00, 0, 0, 0x07E0},
	    {"TextureCopy_24_to_16 (A1R5G5B5)", ECF_A1R5G5B5, 0, ECF_R8G8B8, 0x0000FF, 0, 0, 0xFC00},
	    {"TextureCopy_24_to_16 (R5G6B5)", ECF_R5G6B5, 0, ECF_R8G8B8, 0x00FF00, 0, 0, 0x07E0},
	    {"TextureCopy_16_to_32 (A1R5G5B5)", ECF_A8R8G8B8, 0, ECF_A1R5G5B5, 0x801F, 0, 0, 0xFF0000FF},
	    {"TextureCopy_16_to_32 (R5G6B5)", ECF_A8R8G8B8, 0, ECF_R5G6B5, 0x07E0, 0, 0, 0xFF00FF00},
	    {"TextureCopy_16_to_32_RGBA", ECF_R8G8B8A8, 0, ECF_A1R5G5B5, 0xFC00, 0, 0, 0xFF0000FF},
	    {"TextureCopy_24_to_32", ECF_A8R8G8B8, 0, ECF_R8G8B8, 0x1E140A, 0, 0, 0xFF0A141E},
	    {"TextureCopy_32_to_32_RGBA", ECF_R8G8B8A8, 0, ECF_A8R8G8B8, 0x80102030, 0, 0, 0x10203080},
	    {"TextureBlend_16_to_16 (opaque source)", ECF_A1R5G5B5, 0x7FFF, ECF_A1R5G5B5, 0x8001, 1, 0xFFFFFFFF, 0x8001},
	    {"TextureBlend_16_to_16 (clear source)", ECF_A1R5G5B5, 0x8010, ECF_A1R5G5B5, 0x0001, 1, 0xFFFFFFFF, 0x0011},
	    {"TextureBlend_32_to_32 (half)", ECF_A8R8G8B8, 0xFF0000FF, ECF_A8R8G8B8, 0x80FF0000, 1, 0xFFFFFFFF,
	     0x0080007E},
	    {"TextureBlend_32_to_32 (clear)", ECF_A8R8G8B8, 0xFF0000FF, ECF_A8R8G8B8, 0x00FF0000, 1, 0xFFFFFFFF,
	     0xFF0000FF},
	    {"TextureBlendColor_16_to_16", ECF_A1R5G5B5, 0, ECF_A1R5G5B5, 0xFFFF, 1, 0xFFFF0000, 0xF800},
	    {"TextureBlendColor_32_to_32", ECF_A8R8G8B8, 0, ECF_A8R8G8B8, 0xFFFFFFFF, 1, 0xFF00FF00, 0x0000FD00},
	};
	for (const BlitCase& c : cases)
	{
		CImage* dest = imageOf(c.destFormat, 1, 1);
		// The raw store sets the starting bits exactly, without the conversions that setPixel()
		// would apply.
		storePixel(dest, c.destPixel);
		const core::rect<s32> whole(0, 0, 1, 1);
		if (c.sourceFormat == ECF_UNKNOWN)
			dest->drawRectangle(whole, SColor(c.argb));
		else
		{
			CImage* source = imageOf(c.sourceFormat, 1, 1);
			storePixel(source, c.sourcePixel);
			if (c.operation == 0)
				source->copyTo(dest, core::position2d<s32>(0, 0));
			else
				source->copyToWithAlpha(dest, core::position2d<s32>(0, 0), whole, SColor(c.argb));
			source->drop();
		}
		EXPECT_EQ(loadPixel(dest), c.expected) << c.routine;
		dest->drop();
	}
}

// Neither a copy from 32 to 24 bits nor a filled rectangle on a 24-bit image has a routine. Both
// calls return quietly, and as white is drawn over zero, a single written byte would make the
// value differ from 0.
TEST(SoftwareImage, PairsWithoutRoutineDrawNothing)
{
	CImage* source = imageOf(video::ECF_A8R8G8B8, 1, 1);
	storePixel(source, 0xFFFFFFFF);
	CImage* dest = imageOf(video::ECF_R8G8B8, 1, 1);
	source->copyTo(dest);
	dest->drawRectangle(core::rect<s32>(0, 0, 1, 1), SColor(255, 255, 255, 255));
	EXPECT_EQ(loadPixel(dest), 0u);
	dest->drop();
	source->drop();
}

// Each source pixel holds its own position in red and green. Placed at (-5, -5), source pixel (5,
// 5) lands on (0, 0) and (9, 9) on (4, 4), so only a 5 x 5 block is written and column 5 and row 5
// stay zero.
TEST(SoftwareImage, CopyAtNegativePositionTakesTheLowerRightBlock)
{
	CImage* source = imageOf(video::ECF_A8R8G8B8, 10, 10);
	for (u32 y = 0; y < 10; ++y)
		for (u32 x = 0; x < 10; ++x)
			source->setPixel(x, y, SColor(255, x, y, 0));
	CImage* dest = imageOf(video::ECF_A8R8G8B8, 20, 20);
	source->copyTo(dest, core::position2d<s32>(-5, -5));
	EXPECT_EQ(dest->getPixel(0, 0), SColor(255, 5, 5, 0));
	EXPECT_EQ(dest->getPixel(4, 4), SColor(255, 9, 9, 0));
	EXPECT_EQ(dest->getPixel(5, 0), SColor(0));
	EXPECT_EQ(dest->getPixel(0, 5), SColor(0));
	dest->drop();
	source->drop();
}

TEST(SoftwareImage, RectanglesReachingOutsideAreCutToBothImages)
{
	CImage* source = imageOf(video::ECF_A8R8G8B8, 4, 4);
	source->fill(SColor(255, 1, 2, 3));
	CImage* dest = imageOf(video::ECF_A8R8G8B8, 4, 4);
	// A source rectangle and a clip far larger than either image touch only what lies inside.
	const core::rect<s32> hugeSource(-100, -100, 100, 100);
	const core::rect<s32> hugeClip(-1000, -1000, 1000, 1000);
	// The source rectangle begins 100 pixels before the image, so the image's pixel (0, 0) lands
	// at -98 + 100 = 2. Cutting the rectangle must move the target position by the same amount, or
	// the block would land elsewhere. What is left is the 2 x 2 block from (2, 2) to (3, 3).
	source->copyTo(dest, core::position2d<s32>(-98, -98), hugeSource, &hugeClip);
	EXPECT_EQ(dest->getPixel(1, 1), SColor(0));
	EXPECT_EQ(dest->getPixel(2, 2), SColor(255, 1, 2, 3));
	EXPECT_EQ(dest->getPixel(3, 3), SColor(255, 1, 2, 3));
	// Only row 3 of this rectangle lies inside the image, over its whole width; row 2 is checked
	// to be untouched.
	dest->drawRectangle(core::rect<s32>(-50, 3, 50, 50), SColor(255, 9, 9, 9));
	EXPECT_EQ(dest->getPixel(0, 3), SColor(255, 9, 9, 9));
	EXPECT_EQ(dest->getPixel(0, 2), SColor(0));
	dest->drop();
	source->drop();
}

TEST(SoftwareImage, ConvertingCopyUsesTheBlitAndZeroesWhatItCannotConvert)
{
	CImage* source = imageOf(video::ECF_R8G8B8, 2, 1);
	source->setPixel(1, 0, SColor(255, 10, 20, 30));
	// This image lives on the stack and ends with its scope, so unlike those from imageOf() it
	// gets no drop().
	CImage copy(video::ECF_A8R8G8B8, source);
	EXPECT_EQ(copy.getPixel(1, 0), SColor(255, 10, 20, 30));
	source->drop();

	CImage* rgba = imageOf(video::ECF_R8G8B8A8, 2, 1);
	rgba->fill(SColor(255, 255, 255, 255));
	// Setting the bytes directly makes the source non-zero whatever fill() did with this format.
	// No routine converts from R8G8B8A8, and the new image must then hold zeros rather than the
	// source's bytes or leftover memory.
	memset(rgba->lock(), 0xAB, rgba->getImageDataSizeInBytes());
	CImage unconverted(video::ECF_A8R8G8B8, rgba);
	EXPECT_EQ(unconverted.getPixel(0, 0), SColor(0));
	rgba->drop();

	// A null source gives an image of size 0 x 0; the cast selects the constructor that takes an
	// image.
	CImage empty(video::ECF_A8R8G8B8, static_cast<video::IImage*>(nullptr));
	EXPECT_EQ(empty.getDimension(), core::dimension2d<s32>(0, 0));
}

// Source pixel (2, 3) minus the position (1, 2) is (1, 1), the last pixel of the 2 x 2 part. The
// format is not passed in, so it has to come from the source.
TEST(SoftwareImage, PartCopyTakesTheRectangleAtThePosition)
{
	CImage* source = imageOf(video::ECF_A8R8G8B8, 4, 4);
	source->setPixel(2, 3, SColor(255, 7, 7, 7));
	CImage part(source, core::position2d<s32>(1, 2), core::dimension2d<s32>(2, 2));
	EXPECT_EQ(part.getPixel(1, 1), SColor(255, 7, 7, 7));
	EXPECT_EQ(part.getColorFormat(), video::ECF_A8R8G8B8);
	source->drop();
}

TEST(SoftwareImage, ScalingSamplesNearestAndCopiesRowsWithOtherPitch)
{
	CImage* source = imageOf(video::ECF_A8R8G8B8, 4, 1);
	for (u32 x = 0; x < 4; ++x)
		source->setPixel(x, 0, SColor(255, x, 0, 0));
	CImage* half = imageOf(video::ECF_A8R8G8B8, 2, 1);
	// Halving steps two source columns per target column, so columns 0 and 2 are taken as they
	// are, with no averaging.
	source->copyToScaling(half);
	EXPECT_EQ(half->getPixel(0, 0).getRed(), 0u);
	EXPECT_EQ(half->getPixel(1, 0).getRed(), 2u);
	half->drop();

	// The source position is a float sum of steps: nine steps of 4 / 12 (0.33333334) add up to just below 3,
	// so target column 9 takes source column 2 where the exact 9 x 4 / 12 would name column 3.
	CImage* triple = imageOf(video::ECF_A8R8G8B8, 12, 1);
	source->copyToScaling(triple);
	EXPECT_EQ(triple->getPixel(8, 0).getRed(), 2u);
	EXPECT_EQ(triple->getPixel(9, 0).getRed(), 2u);
	EXPECT_EQ(triple->getPixel(10, 0).getRed(), 3u);
	EXPECT_EQ(triple->getPixel(11, 0).getRed(), 3u);
	triple->drop();

	// A row of four 32-bit pixels fills 16 bytes, and the pitch of 20 leaves four bytes of
	// padding. The 0xEE filling shows what the copy writes: row 1 must start at byte 20, with blue
	// 0x04 first, and the padding of both rows is set to 0.
	u8 padded[2][20];
	memset(padded, 0xEE, sizeof(padded));
	CImage* square = imageOf(video::ECF_A8R8G8B8, 4, 2);
	square->fill(SColor(0x01020304));
	square->copyToScaling(padded, 4, 2, video::ECF_A8R8G8B8, 20);
	EXPECT_EQ(padded[1][0], 0x04);
	EXPECT_EQ(padded[1][16], 0);
	EXPECT_EQ(padded[0][19], 0);
	square->drop();
	source->drop();
}

// Every source pixel carries its own position (x in red and green, y in blue), so a target pixel
// tells which source pixel it sampled.
s32 sampledX(const SColor& c)
{
	// Red holds the low eight bits of the column and green the high ones: column 5462 is 0x1556,
	// stored as red 0x56 and green 0x15.
	return static_cast<s32>(c.getRed() | (c.getGreen() << 8));
}

TEST(SoftwareImage, LargeScalesSampleOnlyInsideTheSource)
{
	struct Case
	{
		s32 sourceWidth, sourceHeight, width, height;
		s32 lastX, lastY; // the source pixel the bottom-right target pixel samples
		s32 middleX;      // the source column target column width / 2 samples
	};
	// The expected columns are the target column times source width over target width, rounded
	// down. From 8194 to 3 the step is 2731.33, so column 1 samples 2731 and column 2 samples
	// 5462. From 7 to 8191 the last column gives 8190 * 7 / 8191 = 6.999, hence 6.
	const Case cases[] = {
		{1, 1, 8194, 1, 0, 0, 0},
		{3, 1, 8194, 1, 2, 0, 1},    // 4097 * 3 / 8194 = 1.5
		{1, 3, 1, 8194, 0, 2, 0},
		{2, 2, 8193, 3, 1, 1, 0},    // 4096 * 2 / 8193 = 0.9998
		{8194, 1, 3, 1, 5462, 0, 2731},
		{8191, 2, 1, 1, 0, 0, 0},
		{7, 5, 8191, 3, 6, 3, 3},
	};
	for (const Case& c : cases)
	{
		CImage* source = imageOf(video::ECF_A8R8G8B8, c.sourceWidth, c.sourceHeight);
		for (s32 y = 0; y < c.sourceHeight; ++y)
			for (s32 x = 0; x < c.sourceWidth; ++x)
				source->setPixel(static_cast<u32>(x), static_cast<u32>(y), SColor(255, x & 0xFF, x >> 8, y));
		CImage* target = imageOf(video::ECF_A8R8G8B8, c.width, c.height);
		source->copyToScaling(target);
		// The bottom-right pixel has the largest source position, so it is the one where too large
		// a step would first reach past the source.
		const SColor last = target->getPixel(static_cast<u32>(c.width - 1), static_cast<u32>(c.height - 1));
		EXPECT_EQ(sampledX(last), c.lastX) << c.sourceWidth << " to " << c.width;
		EXPECT_EQ(static_cast<s32>(last.getBlue()), c.lastY) << c.sourceHeight << " to " << c.height;
		EXPECT_EQ(sampledX(target->getPixel(static_cast<u32>(c.width / 2), 0)), c.middleX) << c.sourceWidth;
		EXPECT_EQ(sampledX(target->getPixel(0, 0)), 0);
		target->drop();
		source->drop();
	}
}

// Each target pixel is the mean of a 2 x 2 source block plus the bias of 1. In the first block red
// is 10 + 1 = 11, green is (0 + 4 + 4 + 0) / 4 + 1 = 3 and blue is 0 + 1 = 1. Alpha stays at 255.
TEST(SoftwareImage, BoxFilterAveragesBlocksPlusBias)
{
	CImage* source = imageOf(video::ECF_A8R8G8B8, 4, 4);
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			source->setPixel(x, y, SColor(255, x < 2 ? 10 : 20, (x + y) % 2 ? 4 : 0, 0));
	CImage* target = imageOf(video::ECF_A8R8G8B8, 2, 2);
	source->copyToScalingBoxFilter(target, 1);
	EXPECT_EQ(target->getPixel(0, 0), SColor(255, 11, 3, 1));
	EXPECT_EQ(target->getPixel(1, 1), SColor(255, 21, 3, 1));
	target->drop();
	source->drop();
}

TEST(SoftwareImage, LinesLeaveOutTheEndPointAndAreClipped)
{
	CImage* image = imageOf(video::ECF_A8R8G8B8, 4, 3);
	// The line covers columns 0 to 2 and leaves column 3 out, so lines that share an end point do
	// not draw it twice.
	image->drawLine(core::position2d<s32>(0, 0), core::position2d<s32>(3, 0), SColor(255, 9, 9, 9));
	EXPECT_EQ(image->getPixel(2, 0), SColor(255, 9, 9, 9));
	EXPECT_EQ(image->getPixel(3, 0), SColor(0));
	image->drawLine(core::position2d<s32>(-10, 2), core::position2d<s32>(100, 2), SColor(255, 5, 5, 5));
	// Clipped to (0, 2) - (3, 2): the clipped end point is left out like any other.
	for (u32 x = 0; x < 3; ++x)
		EXPECT_EQ(image->getPixel(x, 2), SColor(255, 5, 5, 5));
	EXPECT_EQ(image->getPixel(3, 2), SColor(0));
	// This line lies wholly outside the image, so the call has nothing to draw and only has to
	// return.
	image->drawLine(core::position2d<s32>(-5, -5), core::position2d<s32>(-1, -9), SColor(255, 1, 1, 1));
	image->drop();

	CImage* rgb = imageOf(video::ECF_R8G8B8, 2, 1);
	// Lines have no effect on a 24-bit image, as with fill() and drawRectangle(): the pixel stays
	// black.
	rgb->drawLine(core::position2d<s32>(0, 0), core::position2d<s32>(2, 0), SColor(255, 9, 9, 9));
	EXPECT_EQ(rgb->getPixel(0, 0), SColor(255, 0, 0, 0));
	rgb->drop();
}
} // namespace
} // namespace test
} // namespace zaz
