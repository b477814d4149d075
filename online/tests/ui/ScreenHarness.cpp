// The screen tests' shared fakes.
#include "ScreenHarness.h"

#include "CKestraFont.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "DemoContent.h"
#include "KestraHostServices.h"
#include "KestraStateEdit.h"
#include "OvrinHost.h"
#include "StringManager.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kestra_tests
{

// Stands in for the game around a screen under test. The hosts keep a screen stack, own what is
// pushed and record pops, drawing and characters read. ScreenFolder points the SDK's file names
// and texts at a temporary folder through process-wide settings, so only one may live at a time.
// The free functions make touches, pictures and base64 text, or step the SDK until a condition
// holds.
RecordingHost::~RecordingHost()
{
	// Pushed screens go before the test's own, which may be the last to release the SDK components.
	pushed.clear();
}

PaintingHost::PaintingHost()
{
	// Fonts 0 to 13 get glyphs 2 to 15 wide, from which FontOf works back to the font.
	for (int i = 0; i < kFonts; ++i)
		m_fonts.push_back(RecordingFont(i + 2));
}

PaintingHost::~PaintingHost() = default;

kestra::CKestraFont* PaintingHost::GetFont(int i)
{
	return i >= 0 && i < kFonts ? m_fonts[size_t(i)].get() : nullptr;
}

unsigned long long PaintingHost::CharactersRead()
{
	unsigned long long read = 0;
	for (const auto& font : m_fonts)
		read += font->GetCharactersRead();
	return read;
}

unsigned long long PaintingHost::CharactersReadOverFrames(KestraState& screen, int frames)
{
	screen.Paint();
	const unsigned long long before = CharactersRead();
	for (int i = 0; i < frames; ++i)
	{
		graphics.regions.clear();
		graphics.asked.clear();
		screen.Paint();
	}
	return CharactersRead() - before;
}

bool RecordingHost::PushKestraState(KestraState* screen)
{
	stack.push_back(screen);
	pushed.emplace_back(screen);
	return true;
}

bool RecordingHost::PopKestraState(bool switchState)
{
	pops.push_back(switchState);
	if (stack.empty())
		return false;
	// The popped screen is not deleted: it stays owned by pushed or by the test, so it may pop
	// itself from one of its own methods.
	stack.pop_back();
	if (!stack.empty())
	{
		// The uncovered screen takes over the SDK's answers again whatever the flag says; only
		// SwitchState depends on it.
		stack.back()->RegisterOnlineObject();
		if (switchState)
			stack.back()->SwitchState();
	}
	return true;
}

void ScreenPaintingHost::PaintFrame(KestraState& screen, Rgb background)
{
	m_screen.clear(background);
	m_screen.graphics().BeginDraw2D(320, 480);
	m_screen.graphics().ResetClip();
	screen.Paint();
	m_screen.graphics().EndDraw2D();
	m_screen.capture();
}

kestra::_event Touch(int type, int x, int y)
{
	kestra::_event e{};
	e.pressed = type == kestra::kTouchPressed;
	e.type = type;
	e.x = x;
	e.y = y;
	return e;
}

void CoverForAWhile(KestraStateHandler& host, KestraState& screen)
{
	{
		char text[9] = "";
		// It is built here rather than pushed through the host, and the block destroys it before
		// screen registers again.
		KestraStateEdit over(&host, "Edit", text, false, 8, false);
		for (int i = 0; i < 20; ++i)
			over.UpdateAnimation();
	}
	screen.RegisterOnlineObject();
	screen.SwitchState();
}

ScreenFolder::ScreenFolder() : m_strings(new kestra::StringManager)
{
	const std::string root = folder.path("");
	// As the game maps them, the SDK's names ("/trophy.sav") without a second separator.
	OvrinHost::SetCurrentPath([root](const char* name) { return root + (name[0] == '/' ? name + 1 : name); });
	// The texts of the demo data, loaded as the host loads them.
	static const DemoFolder demo = DemoContent::build();
	folder.write("kestra_str.pak", demo.files().find("kestra_str.pak")->second);
	kestra::CKestraResFile pack;
	pack.Open("kestra_str.pak");
	kestra::CKestraResourceManager resources;
	resources.AddResFile(&pack);
	// The manager is a local, so it is published for the load alone and withdrawn before it goes
	// out of scope.
	kestra::HostServices().resourceManager = &resources;
	m_strings->load();
	kestra::HostServices().resourceManager = nullptr;
	resources.RemoveResFile(&pack);
	kestra::HostServices().stringManager = m_strings.get();
}

ScreenFolder::~ScreenFolder()
{
	// The service pointer is cleared first because m_strings, a member, is freed after this body.
	kestra::HostServices().stringManager = nullptr;
	OvrinHost::Reset();
}

void ScreenFolder::Configure(const std::string& url, const std::string& chatServer)
{
	std::string text = "GGI: 12\nOVPHPVerNo: 9\nOvrinURL: " + url + "\n";
	if (!chatServer.empty())
		text += "ChatServer: " + chatServer + "\nChatDomian: localhost\nChatRoomDomian: conference.localhost\n";
	folder.write("oconf.bar", text);
}

namespace
{
std::string run(const std::string& command)
{
	// The exit status is ignored: a command that cannot run shows up only as an empty result.
	std::string output;
	FILE* pipe = popen(command.c_str(), "r");
	char buffer[4096];
	size_t n = 0;
	while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
		output.append(buffer, n);
	if (pipe)
		pclose(pipe);
	return output;
}
} // namespace

std::string magickPng(int size, const std::string& colour, const std::string& corner)
{
	// The drawn rectangle includes both corners, hence the minus 1: size 64 gives 0 to 31, a
	// quarter of 32 by 32 pixels.
	const std::string side = std::to_string(size), last = std::to_string(size / 2 - 1);
	const std::string quarter = corner.empty() ? "" : " -fill '" + corner + "' -draw 'rectangle 0,0 " + last + "," + last + "'";
	return run("convert -size " + side + "x" + side + " 'xc:" + colour + "'" + quarter + " png:-");
}

std::string pythonBase64(const std::string& bytes)
{
	const std::string command =
	    "python3 -c 'import base64,sys; sys.stdout.write(base64.b64encode(bytes.fromhex(sys.argv[1])).decode())' ";
	std::string hex;
	char digits[3];
	// Unsigned matters: a signed 0x89 would print as ffffff89 and be cut to ff.
	for (unsigned char c : bytes)
	{
		std::snprintf(digits, sizeof digits, "%02x", c);
		hex += digits;
	}
	return run(command + hex);
}

bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int seconds)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	// A condition that already holds returns without a step, and the deadline is looked at between
	// steps, so one slow step can overrun it.
	while (!done())
	{
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		step();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

} // namespace kestra_tests
