// Fuzz target: hostile bytes as an online UI sprite record, painted in every frame, animation and
// flag, and as a text measured, shortened, wrapped and paged with a font on that sprite.
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "CKestraMutableImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

//! Draws nothing; the interface's clipping still runs on every region.
class NullGraphics : public kestra::CKestraGraphics
{
public:
	// The body runs after m_screen is constructed, so the base class receives a finished image as
	// its target.
	NullGraphics() { SetImage(&m_screen); }
	unsigned ToNativeColor(unsigned) override { return 0; }
	unsigned ToRGB24Color(unsigned) override { return 0; }
	void SetPixel(int, int, unsigned) override {}
	void DrawRegion_NoClip_NoTranslat(kestra::CKestraImage*, int, int, int, int, int, int, int, unsigned) override {}
	void FillRect(int, int, int, int) override {}
	void DrawArc(int, int, int, int) override {}
	void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, kestra::CKestraImage*, void*, int, int, unsigned) override {}

private:
	kestra::CKestraMutableImage m_screen{480, 320, 16};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	NullGraphics g;
	auto* sprite = new kestra::CKestraASprite(data, static_cast<int>(size), 0);
	// Built on the first call and reused for later inputs: the font's picture is fixed and well
	// formed, so only the sprite record and the text vary.
	static std::vector<uint8_t> picture = [] {
		std::vector<uint8_t> record(12 + 512 + 16, 0);
		record[4] = record[6] = 4; // 4 x 4, one palette
		record[8] = 1;
		return record;
	}();
	// A new stream for each input starts reading at the first byte of the shared picture.
	kestra::CKestraMemoryStream stream(picture.data(), static_cast<int>(picture.size()));
	auto* image = new kestra::CKestraIndexedImage(stream);
	// Frames run from -1 to the count itself, one outside the range at each end, and flags 0 to 7
	// cover each combination of the three low bits.
	for (int frame = -1; frame <= sprite->GetFrameCount(); ++frame)
		for (int flags = 0; flags < 8; ++flags)
			sprite->PaintFrame(&g, frame, 100, 100, flags);
	for (int animation = 0; animation < sprite->GetAnimationCount(); ++animation)
	{
		sprite->SetCurrentAnimation(1, animation, true);
		// Flags change with the step, so one animation is painted under eight different flag
		// values while it advances.
		for (int step = 0; step < 8; ++step)
			sprite->PaintAndUpdateCurrentAnimation(&g, 1, 50, 50, step & 7, 3, 4);
	}

	kestra::CKestraFont font;
	font.InitFont(sprite, image);
	// The font calls take c_str(), so they see the input only up to its first zero byte.
	const std::string text(reinterpret_cast<const char*>(data), size);
	font.DrawString(&g, text.c_str(), 10, 10, 1 | 2);
	font.DrawString(&g, text.c_str(), 10, 10, 20, 50);
	font.DrawStringEx(&g, text.c_str(), 10, 10, 20, 50);
	font.DrawScrollString(&g, text.c_str(), 10, 10, 100);
	// Pages are laid out first, from the same text that DrawPage then draws.
	font.InitPage(text.c_str(), 40);
	font.DrawPage(&g, text.c_str(), 0, 0, 32, 3);
	int link[4];
	// The two positions come from the full input size: 90 bytes give 30 and 45, which lie past the
	// end of the text when a zero byte comes earlier.
	font.InitLinkPosition(text.c_str(), 0, 0, 40, static_cast<int>(size / 3), static_cast<int>(size / 2), link);
	return 0;
}
