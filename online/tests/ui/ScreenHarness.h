// What the screen tests share: a host fake that records the stack operations, touch events, an application
// folder with "oconf.bar" for a stand-in service, and pumping the SDK until a condition holds.
#ifndef KESTRA_TESTS_SCREEN_HARNESS_H
#define KESTRA_TESTS_SCREEN_HARNESS_H

#include "KestraState.h"
#include "KestraStateHandler.h"
#include "LandscapeScreen.h"
#include "RecordingGraphics.h"
#include "TestFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestra
{
class StringManager;
}

namespace kestra_tests
{

//! A host without drawing objects: pushes keep the screen (deleted with the fake), pops are recorded.
class RecordingHost : public KestraStateHandler
{
public:
	~RecordingHost();
	bool PushKestraState(KestraState* screen) override;
	bool PopKestraState(bool switchState) override;
	KestraState* GetCurState() override { return stack.empty() ? nullptr : stack.back(); }
	void TerminateGame() override { terminated = true; }
	void ClearScreen() override {}
	kestra::CKestraFont* GetFont(int) override { return nullptr; }
	kestra::CKestraGraphics* GetGraphics() override { return nullptr; }
	kestra::CKestraASprite* GetASprite(int) override { return nullptr; }
	void DrawButton(kestra::_TouchRect) override {}
	void DrawImage(kestra::CKestraImage*, int, int, int) override {}

	//! Screens on the stack, bottom first; the tests own the first one, the fake the pushed ones.
	std::vector<KestraState*> stack;
	std::vector<std::unique_ptr<KestraState>> pushed;
	std::vector<bool> pops;
	bool terminated = false;
};

//! A recording host that draws: sprite 0 is a FrameSprite, font n a RecordingFont whose glyphs are n + 2 wide
//! (so the width of a glyph's region tells its font).
class PaintingHost : public RecordingHost
{
public:
	static constexpr int kFonts = 14;
	PaintingHost();
	~PaintingHost();
	kestra::CKestraFont* GetFont(int i) override;
	kestra::CKestraGraphics* GetGraphics() override { return &graphics; }
	kestra::CKestraASprite* GetASprite(int i) override { return i == 0 ? sprite.get() : nullptr; }
	static int FontOf(const Region& glyph) { return glyph.w - 2; }
	//! Characters all its fonts have read to measure, wrap or draw.
	unsigned long long CharactersRead();
	//! Characters read to paint `screen` `frames` times, from the frame after the one painted first (which may
	//! wrap what the screen shows); the regions of the last frame stay in `graphics`.
	unsigned long long CharactersReadOverFrames(KestraState& screen, int frames);

	RecordingGraphics graphics;
	FrameSprite sprite{320};

private:
	std::vector<std::unique_ptr<kestra::CKestraFont>> m_fonts;
};

//! A painting host that draws on the headless screen. Its sprite's frames and its fonts' glyphs are software
//! pictures, which leave nothing there: only the pictures a screen holds as textures show, on the background.
class ScreenPaintingHost : public PaintingHost
{
public:
	explicit ScreenPaintingHost(LandscapeScreen& screen) : m_screen(screen) {}
	kestra::CKestraGraphics* GetGraphics() override { return &m_screen.graphics(); }
	//! One frame of the screen painted as the host paints it, over the colour, and read back.
	void PaintFrame(KestraState& screen, Rgb background);

private:
	LandscapeScreen& m_screen;
};

kestra::_event Touch(int type, int x, int y);

//! A screen pushed over `screen` for some frames, as an invitation is, which cancels the requests running and
//! takes the answers while it is there; then `screen` on top again, as a pop with switch brings it back.
void CoverForAWhile(KestraStateHandler& host, KestraState& screen);

//! The application folder of one test, with the SDK's files mapped into it, and the demo data's texts.
class ScreenFolder
{
public:
	ScreenFolder();
	~ScreenFolder();
	//! "oconf.bar" for a web service at url and, when given, a chat server.
	void Configure(const std::string& url, const std::string& chatServer = std::string());
	TestFolder folder;

private:
	std::unique_ptr<kestra::StringManager> m_strings;
};

//! A PNG made by ImageMagick: a square of the colour, its top-left quarter in the corner colour when one is given
//! (a picture that shows a mirror or a turn).
std::string magickPng(int size, const std::string& colour, const std::string& corner = std::string());
//! What python3's base64 module makes of the bytes.
std::string pythonBase64(const std::string& bytes);

//! Calls step until done holds (true) or the seconds run out (false).
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int seconds = 10);

//! `count` e acutes, two bytes each: a text whose every cut between bytes but the even ones splits a character.
inline std::string eAcutes(int count)
{
	std::string text;
	for (int i = 0; i < count; ++i)
		text += "\xC3\xA9";
	return text;
}

} // namespace kestra_tests

#endif
