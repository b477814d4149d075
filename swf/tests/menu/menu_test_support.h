// Test support of the menu layer: the layer initialised on the real OpenGL ES driver of the headless
// context (its 2D orientation is the game's, 270 degrees), movies written to files by the fixtures' SWF
// writer, and a listener that writes down every event and FS command it gets.
#ifndef SWF_TESTS_MENU_MENU_TEST_SUPPORT_H
#define SWF_TESTS_MENU_MENU_TEST_SUPPORT_H

#include "GLESDriverTestSupport.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"
#include "menu/RudezeRA.h"
#include "platform/screen_turn.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace menu_test
{
const char* const k_event_names[] = {"GOTFOCUS", "LOSTFOCUS", "CLICKED", "KEY_RELEASED", "PRESSED",
                                     "DRAGGED", "RELEASED", "RELEASED_OUTSIDE", "ROLLOVER", "ROLLOUT"};

//! Writes down "EVENT name" for events and "fs command args" for FS commands, in arrival order; refuses
//! the event types in `refused` when asked whether it handles them.
class recording_listener : public RudezeRA::EventListener
{
public:
	void OnEvent(RudezeRA::Event& event) override
	{
		lines.push_back(std::string(k_event_names[event.type]) + " " + event.characterName);
		if (consume.count(event.type) != 0)
			event.Consume();
	}
	void OnFSCommand(const char* command, const char* args) override
	{
		lines.push_back(std::string("fs ") + command + " " + args);
	}
	bool CanHandleEvent(RudezeRA::Event& event) override { return refused.count(event.type) == 0; }

	std::vector<std::string> take()
	{
		std::vector<std::string> out;
		out.swap(lines);
		return out;
	}

	std::vector<std::string> lines;
	std::set<int> refused;
	std::set<int> consume;
};

//! A solid square of side `side` twips at the origin.
inline std::vector<uint8_t> square_shape(uint16_t id, int32_t side, uint8_t r, uint8_t g, uint8_t b)
{
	fixtures::ShapeWriter w(2);
	w.bounds({0, side, 0, side});
	fixtures::SwfFillStyle fill;
	fill.color.r = r;
	fill.color.g = g;
	fill.color.b = b;
	fill.color.a = 255;
	w.fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill0 = 1;
	w.records().change(start).lineBy(side, 0).lineBy(0, side).lineBy(-side, 0).lineBy(0, -side);
	return w.body(id);
}

inline fixtures::SwfPlace placed(uint16_t id, uint16_t depth, const char* name, int32_t x = 0, int32_t y = 0)
{
	fixtures::SwfPlace p;
	p.characterId = id;
	p.depth = depth;
	p.name = name;
	p.hasMatrix = true;
	p.matrix.translateX = x;
	p.matrix.translateY = y;
	return p;
}

//! Code that tells the host its name through an FS command: fscommand("as", name).
inline fixtures::Avm1Assembler echo(const std::string& name)
{
	fixtures::Avm1Assembler a;
	a.getUrl("FSCommand:as", name);
	return a;
}

//! A "btn" clip's timeline: a 50-pixel red square with the movie handlers of the layer's events, each
//! echoing its name through an FS command; stopped frames labelled "focus_in" (1), "focus_out" (2),
//! "pressed" (3), and a "released" animation (4) that stops one frame later (5).
inline fixtures::SwfWriter button_timeline()
{
	const char* const handlers[] = {"on_focus_in", "on_focus_out", "on_clicked", "onPress", "onRelease",
	                                "onReleaseOutside", "onRollOver", "onRollOut"};
	fixtures::Avm1Assembler first;
	for (const char* name : handlers)
		first.defineFunction(name, {}, echo(name));
	first.op(0x07);
	fixtures::Avm1Assembler stop;
	stop.op(0x07);
	fixtures::SwfWriter t(8, {}, 12.0, 6);
	t.placeObject2(placed(1, 1, nullptr)).tag(12, first.block()).showFrame();
	t.frameLabel("focus_in").tag(12, stop.block()).showFrame();
	t.frameLabel("focus_out").tag(12, stop.block()).showFrame();
	t.frameLabel("pressed").tag(12, stop.block()).showFrame();
	t.frameLabel("released").showFrame();
	t.tag(12, stop.block()).showFrame();
	return t;
}

//! DefineEditText of a device-font field (font id, 240 twips) holding "start", 200 x 20 pixels.
inline std::vector<uint8_t> device_text_field(uint16_t id, uint16_t font)
{
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter bits;
	fixtures::SwfWriter::rect(bits, {0, 4000, 0, 400, -1});
	bits.flushTo(w);
	w.u8(0x80 | 0x04 | 0x01).u8(0x00);
	w.u16le(font).u16le(240);
	w.u8(0).u8(0).u8(0).u8(255);
	w.cstring("").cstring("start");
	return w.data();
}

//! DefineFont2 of the name with one glyph and layout: a device font for fields that do not use outlines.
inline std::vector<uint8_t> named_font(uint16_t id, const char* name)
{
	fixtures::ByteWriter w;
	w.u16le(id).u8(0x80).u8(0).u8(uint8_t(std::string(name).size())).text(name).u16le(0);
	w.u16le(2); // the code table right after the (empty) offset table
	w.s16le(800).s16le(200).s16le(0);
	w.u16le(0); // no kerning
	return w.data();
}

//! The menu movie, 480 x 320 pixels at 12 frames per second. Root children in depth order:
//!   "far"    > "outer" > "mid" > "item"   (an "item" four levels down)
//!   "near"   > "item"                       (an "item" two levels down)
//!   "btn_ok" at (100, 50) pixels, the button above
//!   "label"  at (10, 200) pixels, a device-font text field
inline std::vector<uint8_t> menu_movie()
{
	fixtures::SwfWriter leaf(8, {}, 12.0, 1);
	leaf.showFrame();
	fixtures::SwfWriter holder(8, {}, 12.0, 1);
	holder.placeObject2(placed(30, 1, "item")).showFrame();
	fixtures::SwfWriter chain(8, {}, 12.0, 1);
	chain.placeObject2(placed(31, 1, "mid")).showFrame();
	fixtures::SwfWriter deep(8, {}, 12.0, 1);
	deep.placeObject2(placed(32, 1, "outer")).showFrame();

	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.setBackgroundColor(0, 0, 255);
	movie.tag(2, square_shape(1, 1000, 255, 0, 0));
	movie.defineSprite(10, 6, button_timeline());
	movie.defineSprite(30, 1, leaf).defineSprite(31, 1, holder).defineSprite(32, 1, chain).defineSprite(33, 1, deep);
	movie.tag(48, named_font(2, "Arial"));
	movie.longTag(37, device_text_field(40, 2));
	movie.placeObject2(placed(33, 1, "far")).placeObject2(placed(31, 2, "near"));
	movie.placeObject2(placed(10, 3, "btn_ok", 2000, 1000)).placeObject2(placed(40, 4, "label", 200, 4000));
	movie.showFrame().end();
	return movie.fws();
}

//! The layer on the headless GLES driver, with a 256 x 256 device-font atlas; movies go to a temporary
//! folder and are loaded from there as the game loads its own.
class MenuLayerTest : public zaz::test::GLESSceneTest
{
protected:
	void SetUp() override
	{
		zaz::test::GLESSceneTest::SetUp();
		ASSERT_NE(Driver, nullptr);
		char folder[] = "/tmp/menu_test_XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		Folder = folder;
		Parameters.videoDriver = Driver;
		Parameters.glyphTextureCacheSize = RudezeRA::Size(256, 256);
		RudezeRA::Initialize(Parameters);
	}

	//! Movies are let go before the layer and the driver under their textures.
	void TearDown() override
	{
		for (RudezeRA* handle : Loaded)
			handle->Unload();
		RudezeRA::Finalize();
		for (const std::string& file : Files)
			std::remove(file.c_str());
		rmdir(Folder.c_str());
		zaz::test::GLESSceneTest::TearDown();
	}

	std::string write_movie(const std::string& name, const std::vector<uint8_t>& bytes)
	{
		const std::string path = Folder + "/" + name;
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
		Files.push_back(path);
		return path;
	}

	//! Loads the movie over the whole portrait screen and runs its first frame, as the menus do.
	void load(RudezeRA& handle, const std::string& path)
	{
		handle.Load(path.c_str(), nullptr);
		Loaded.push_back(&handle);
		handle.SetViewport(0, 0, 320, 480);
		handle.Update(0, false);
	}

	//! A landscape window pixel (the movie pixel in the game's orientation) of the frame last drawn.
	zaz::test::Pixel at_window(int x, int y) const
	{
		const platform::screen_point p = platform::windowPixelToPortrait({x, y});
		return pixel(p.x, p.y);
	}

	RudezeRA::InitializationParameters Parameters;
	std::string Folder;
	std::vector<std::string> Files;
	std::vector<RudezeRA*> Loaded;
};

//! A touch at landscape movie pixels, as the game feeds it with the screen turned and bounds of the whole
//! portrait screen.
inline RudezeRA::Cursor touch(float x, float y, int button)
{
	RudezeRA::Cursor c;
	c.x = x;
	c.y = y;
	c.buttonState = button;
	return c;
}
} // namespace menu_test

#endif
