// Test support: a video driver that records the GUI's 2D drawing, and an environment over it.
#ifndef ZAZ_TESTS_GUI_TEST_SUPPORT_H
#define ZAZ_TESTS_GUI_TEST_SUPPORT_H

#include "../LogCapture.h"
#include "../video/FakeTexture.h"
#include "CGUIEnvironment.h"
#include "CNullDriver.h"
#include "IFileSystem.h"
#include "IImage.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! One 2D drawing call: a one-colour fill, a four-colour shade or an image.
struct DrawCall
{
	enum EKind
	{
		FILL,
		SHADE,
		IMAGE
	} Kind;
	core::rect<s32> Rect;
	//! Fill: one colour; shade: upper left, upper right, lower left, lower right; image: the tint.
	std::vector<video::SColor> Colors;
	bool Clipped;
	//! Images: the source rectangle and the texture.
	core::rect<s32> Source;
	const video::ITexture* Texture = nullptr;
	//! Images: whether the texture's alpha channel blends it.
	bool UseAlpha = false;
};

//! The null driver with a landscape screen; textures made from images keep the image's size.
class RecordingDriver : public video::CNullDriver
{
public:
	explicit RecordingDriver(io::IFileSystem* fs, core::dimension2d<s32> screen = core::dimension2d<s32>(480, 320))
	    : CNullDriver(fs, screen)
	{
	}

	using CNullDriver::draw2DImage;
	using CNullDriver::draw2DRectangle;
	void draw2DRectangle(video::SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override
	{
		Calls.push_back({DrawCall::FILL, pos, {color}, clip != nullptr, {}, nullptr});
	}
	void draw2DRectangle(const core::rect<s32>& pos, video::SColor a, video::SColor b, video::SColor c,
	                     video::SColor d, const core::rect<s32>* clip) override
	{
		Calls.push_back({DrawCall::SHADE, pos, {a, b, c, d}, clip != nullptr, {}, nullptr});
	}
	void draw2DImage(const video::ITexture* texture, const core::position2d<s32>& pos,
	                 const core::rect<s32>& source, const core::rect<s32>* clip, video::SColor color,
	                 bool useAlpha) override
	{
		Calls.push_back({DrawCall::IMAGE, core::rect<s32>(pos, source.getSize()), {color}, clip != nullptr, source,
		                 texture, useAlpha});
	}
	void draw2DImage(const video::ITexture* texture, const core::rect<s32>& dest, const core::rect<s32>& source,
	                 const core::rect<s32>* clip, const video::SColor* colors, bool useAlpha) override
	{
		Calls.push_back({DrawCall::IMAGE, dest, {colors ? colors[0] : video::SColor(0)}, clip != nullptr, source,
		                 texture, useAlpha});
	}

	video::E_ORTHO_ORIENTATION getOrthoOrientation() const override { return Orientation; }

	std::vector<DrawCall> Calls;
	video::E_ORTHO_ORIENTATION Orientation = video::EOO_0;

protected:
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		return new FakeTexture(name, image->getDimension());
	}
};

//! A mouse event at (x, y).
inline SEvent makeMouse(EMOUSE_INPUT_EVENT kind, s32 x, s32 y, f32 wheel = 0.f)
{
	SEvent e{};
	e.EventType = EET_MOUSE_INPUT_EVENT;
	e.MouseInput.X = x;
	e.MouseInput.Y = y;
	e.MouseInput.Wheel = wheel;
	e.MouseInput.Event = kind;
	return e;
}

//! A key press (down) or release with its character and modifiers.
inline SEvent makeKey(EKEY_CODE key, bool down, wchar_t character = 0, bool shift = false, bool control = false)
{
	SEvent e{};
	e.EventType = EET_KEY_INPUT_EVENT;
	e.KeyInput.Key = key;
	e.KeyInput.PressedDown = down;
	e.KeyInput.Char = character;
	e.KeyInput.Shift = shift;
	e.KeyInput.Control = control;
	return e;
}

//! A parent element that keeps every GUI event its children send it, and counts the other events.
class EventRecorder : public gui::IGUIElement
{
public:
	explicit EventRecorder(gui::IGUIEnvironment* environment,
	                       const core::rect<s32>& rectangle = core::rect<s32>(0, 0, 480, 320))
	    : IGUIElement(gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1, rectangle)
	{
		drop();
	}

	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_GUI_EVENT)
		{
			Events.push_back({event.GUIEvent.EventType, event.GUIEvent.Caller});
			return event.GUIEvent.EventType == gui::EGET_ELEMENT_CLOSED && TakesClose;
		}
		++Forwarded;
		return false;
	}

	//! How many events of that type arrived (from any caller).
	size_t count(gui::EGUI_EVENT_TYPE type) const
	{
		return static_cast<size_t>(std::count_if(Events.begin(), Events.end(),
		                                         [type](const Received& r) { return r.Type == type; }));
	}

	//! The caller of the last event of that type, null when none arrived.
	gui::IGUIElement* lastCaller(gui::EGUI_EVENT_TYPE type) const
	{
		for (auto it = Events.rbegin(); it != Events.rend(); ++it)
			if (it->Type == type)
				return it->Caller;
		return nullptr;
	}

	struct Received
	{
		gui::EGUI_EVENT_TYPE Type;
		gui::IGUIElement* Caller;
	};
	std::vector<Received> Events;
	int Forwarded = 0;
	//! Answers EGET_ELEMENT_CLOSED with true: the recorder takes the closing of a window over.
	bool TakesClose = false;
};

//! An environment over a recording driver and the real file system, with the log captured.
class GUITest : public ::testing::Test
{
protected:
	GUITest()
	    : FileSystem(io::createFileSystem()), Driver(new RecordingDriver(FileSystem)),
	      Environment(new gui::CGUIEnvironment(FileSystem, Driver, nullptr))
	{
		os::Timer::setTime(0);
	}

	~GUITest() override
	{
		Environment->drop();
		Driver->drop();
		FileSystem->drop();
	}

	gui::IGUIElement* root() { return Environment->getRootGUIElement(); }

	bool logged(const std::string& text) const
	{
		return std::any_of(Log.Lines.begin(), Log.Lines.end(),
		                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
	}

	LogCapture Log;
	io::IFileSystem* FileSystem;
	RecordingDriver* Driver;
	gui::IGUIEnvironment* Environment;
};
} // namespace test
} // namespace zaz

#endif
