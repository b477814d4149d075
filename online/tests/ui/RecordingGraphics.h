// A drawing object that records what passes the interface's clipping, and the host's packs and texture
// table set up for one test.
#ifndef KESTRA_TESTS_RECORDING_GRAPHICS_H
#define KESTRA_TESTS_RECORDING_GRAPHICS_H

#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMutableImage.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "KestraTextureTable.h"
#include "TestFolder.h"

#include "fixtures/KestraPakWriter.h"

#include <memory>
#include <ostream>
#include <vector>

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
	}
	void FillRect(int, int, int, int) override {}
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, kestra::CKestraImage*, void*, int, int, unsigned) override {}

	std::vector<Region> regions;
	//! The colour each region was drawn in.
	std::vector<unsigned> colors;
	std::vector<std::vector<int>> lines;

private:
	kestra::CKestraMutableImage m_screen{480, 320, 16};
};

//! A font whose glyph g is module g, the region (g, 0) of the given width (glyph 0 the space) and 8 high,
//! on a software picture; glyphs are told apart by the x of their region.
std::unique_ptr<kestra::CKestraFont> RecordingFont(int width);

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
