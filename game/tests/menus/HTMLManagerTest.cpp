// The markup converter: groups of the asked id and of id 9 formatted, the others unwrapped, the highlight
// switch choosing the letters before or after "%", colours and size from the game constants.
#include "menus/HTMLManager.h"

#include "core/Application.h"
#include "data/DataReloaderManager.h"
#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MarkupConverter, ConvertsGroupsByIdAndSwitch)
{
	TempAppFolder app;
	// The first colour carries a high byte, 0x12, that must not reach the markup; the second is
	// small enough to need zeros in front to fill six digits.
	app.write("system_pycst.bin", fixtures::ConstantTableWriter()
	                                  .group("Player", {{"TutorialTextColor1", 0x12FF8800},
	                                                    {"TutorialTextColor2", 0x00000A},
	                                                    {"TutorialTextSize", 1234}})
	                                  .bytes());
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	testing::internal::CaptureStderr(); // the two optional tables are missing
	PyDataConstants constants(fs, reloader);
	testing::internal::GetCapturedStderr();
	// The singleton is lent a pointer to a local object, so it is set back to null before the test
	// returns.
	Application::GetInstance().m_pydataConstants = &constants;

	// With the switch on, the letters before "%" apply, otherwise those after it; an empty side
	// leaves the text plain. The id is read as a whole number, so "$12" does not match id 1. A
	// brace pair inside a group is kept as text, and a group left open runs to the end.
	const struct
	{
		const char* text;
		int id;
		bool on;
		const char* html;
	} cases[] = {
		{"$1b{x}", 1, true, "<b>x</b>"},
		{"$1b%{x}", 1, false, "x"},
		{"$1%b{x}", 1, false, "<b>x</b>"},
		{"$1%b{x}", 1, true, "x"},
		{"$1b%u{x}", 1, true, "<b>x</b>"},
		{"$1b%u{x}", 1, false, "<u>x</u>"},
		{"$1ub{x}", 1, true, "<u><b>x</b></u>"},
		{"$9u{y}", 3, false, "<u>y</u>"},
		{"$2b{z}", 1, true, "z"},
		{"no markup", 1, true, "no markup"},
		{"$12b{x}", 1, true, "x"},
		{"$12b{x} $1u{y}", 1, true, "x <u>y</u>"},
		{"$12b{x}", 12, true, "<b>x</b>"},
		{"$1f{a{b}c}!", 1, true, "<font color=\"#FF8800\">a{b}c</font>!"},
		{"$1g{x}", 1, true, "<font color=\"#00000A\">x</font>"},
		{"$1s{x}", 1, true, "<font size=\"1234\">x</font>"},
		{"a $1b{x} b $1b{y}", 1, true, "a <b>x</b> b <b>y</b>"},
		{"$1b{open", 1, true, "<b>open</b>"},
		{"cost $", 1, true, "cost "},
	};
	for (const auto& c : cases)
		EXPECT_EQ(HTMLManager::convertHTML(c.text, c.id, c.on), c.html) << c.text << " id " << c.id << " on " << c.on;

	// Only the low 24 bits are written: 0x7FABCDEF loses its 7F.
	EXPECT_EQ(HTMLManager::convertHex(0x7FABCDEF), "ABCDEF");
	// Positions count from zero, and -1 means not found.
	EXPECT_EQ(HTMLManager::strposi("abcabc", "ca"), 2);
	EXPECT_EQ(HTMLManager::strposi("abc", "x"), -1);
	Application::GetInstance().m_pydataConstants = nullptr;
}
