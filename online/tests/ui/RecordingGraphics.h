// A drawing object that records what passes the interface's clipping, and the host's packs and texture
// table set up for one test.
#ifndef KESTRA_TESTS_RECORDING_GRAPHICS_H
#define KESTRA_TESTS_RECORDING_GRAPHICS_H

#include "CKestraGraphics.h"
#include "CKestraMutableImage.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "KestraTextureTable.h"
#include "TestFolder.h"

#include "fixtures/KestraPakWriter.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kestra
{
class CKestraASprite;
class CKestraFont;
class CKestraIndexedImage;
class CKestraMemoryStream;
}

namespace kestra_tests
{

struct Region
{
	int srcX, srcY, w, h, transform, x, y;
	bool operator==(const Region& o) const
	{
		return srcX == o.srcX && srcY == o.srcY && w == o.w && h == o.h && transform == o.transform && x == o.x &&
		       y == o.y;
	}
};

std::ostream& operator<<(std::ostream& out, const Region& r);

//! Its target is a landscape screen of 480 x 320, which is also its clip until a test sets another.
class RecordingGraphics : public kestra::CKestraGraphics
{
public:
	RecordingGraphics() { SetImage(&m_screen); }

	unsigned ToNativeColor(unsigned) override { return 0; }
	unsigned ToRGB24Color(unsigned) override { return 0; }
	void SetPixel(int, int, unsigned) override {}
	void DrawRegion_NoClip_NoTranslat(kestra::CKestraImage*, int srcX, int srcY, int w, int h, int transform, int x,
	                                  int y, unsigned) override
	{
		regions.push_back({srcX, srcY, w, h, transform, x, y});
		colors.push_back(m_tintImages ? m_color : 0xFFFFFFFF);
		scales.push_back(m_scale);
	}
	void DrawRegion(kestra::CKestraImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
	                unsigned palette) override
	{
		asked.push_back({srcX, srcY, w, h, transform, x, y});
		CKestraGraphics::DrawRegion(image, srcX, srcY, w, h, transform, x, y, palette);
	}
	void FillRect(int, int, int, int) override {}
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, kestra::CKestraImage*, void*, int, int, unsigned) override {}
	void BeginDraw2D(int, int) override { passStarts.push_back(regions.size()); }
	void BeginScale(float sx, float, int, int) override { m_scale = sx; }
	void EndScale() override { m_scale = 1; }

	std::vector<Region> regions;
	//! Every region asked for, before the clip cut it or left nothing of it: the work of drawing.
	std::vector<Region> asked;
	//! The colour each region was drawn in.
	std::vector<unsigned> colors;
	//! The horizontal scale each region was drawn at (1 outside BeginScale and EndScale).
	std::vector<float> scales;
	std::vector<std::vector<int>> lines;
	//! How many regions had been drawn at each BeginDraw2D.
	std::vector<size_t> passStarts;

private:
	kestra::CKestraMutableImage m_screen{480, 320, 16};
	float m_scale = 1;
};

const int kRecordingFontHeight = 8;

//! A font whose glyph g is module g, the region (g, 0) of the given width (glyph 0 the space) and
//! kRecordingFontHeight high, on a software picture; glyphs are told apart by the x of their region.
std::unique_ptr<kestra::CKestraFont> RecordingFont(int width);

//! A sprite of the given number of frames whose frame f draws one 4 x 4 module from the source point
//! (0, f + 1): the frame behind a region is its source y - 1, and RecordingFont's glyphs (source y 0) give -1.
class FrameSprite
{
public:
	explicit FrameSprite(int frames);
	~FrameSprite();
	kestra::CKestraASprite* get() { return m_sprite.get(); }
	static int FrameOf(const Region& r) { return r.srcY - 1; }

private:
	std::vector<uint8_t> m_pictureRecord;
	std::unique_ptr<kestra::CKestraMemoryStream> m_pictureStream;
	std::unique_ptr<kestra::CKestraIndexedImage> m_picture;
	std::vector<uint8_t> m_record;
	std::unique_ptr<kestra::CKestraASprite> m_sprite;
};

//! The sprite frames among the regions, in drawing order, as (frame, x, y).
std::vector<std::vector<int>> FramesDrawn(const std::vector<Region>& regions);

//! The glyphs among the regions, left to right then top to bottom, shown as the characters they stand for:
//! glyphs below 96 as their character, others as "<g>".
std::string Shown(const std::vector<Region>& regions);
inline std::string Shown(const RecordingGraphics& g)
{
	return Shown(g.regions);
}

//! A pack written into a test folder, open and registered with a resource manager that the host services
//! point at, with a texture table beside it; all undone on destruction.
class RegisteredPack
{
public:
	RegisteredPack(const TestFolder& folder, const fixtures::KestraPakWriter& pak);
	~RegisteredPack();
	RegisteredPack(const RegisteredPack&) = delete;
	RegisteredPack& operator=(const RegisteredPack&) = delete;

	bool isOpen() const { return m_open; }
	kestra::KestraTextureTable& textures() { return m_textures; }

private:
	kestra::CKestraResFile m_pack;
	kestra::CKestraResourceManager m_manager;
	kestra::KestraTextureTable m_textures;
	bool m_open = false;
};

} // namespace kestra_tests

#endif
