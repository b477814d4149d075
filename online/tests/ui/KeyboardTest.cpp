// The touch keyboard: layouts, typing through shift and pages, backspace, the mail-domain key and enter.
#include "KestraHostServices.h"
#include "KestraInputBox.h"
#include "RecordingObserver.h"
#include "ScreenHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Keeps the ids in the order they arrive, so a test sees both which item was reported and how
// often.
class EnterObserver : public KestraRecordingObserver
{
public:
	std::vector<int> clicks;
	void OnMenuItemClicked(int id) override { clicks.push_back(id); }
};

kestra::_event at(int type, int x, int y)
{
	kestra::_event e{};
	e.type = type;
	e.x = x;
	e.y = y;
	return e;
}

class KeyboardTest : public ::testing::Test
{
protected:
	// The host services are one shared object. Without this reset the language set by one test
	// would choose the layout in the next.
	void TearDown() override { kestra::HostServices() = kestra::KestraHostServices(); }

	// Taps (press then release) the point; returns the release's result.
	static int tap(KestraInputBox& box, int x, int y)
	{
		// The press result is dropped because the text changes on the release.
		box.updateInputBox(at(kestra::kTouchPressed, x, y));
		return box.updateInputBox(at(kestra::kTouchReleased, x, y));
	}
	// Taps the key showing c on the current page, by its index in the page's characters.
	static int type(KestraInputBox& box, char c)
	{
		// The page string holds more than keys: a '|' and the character after it take no key
		// index. On a page "ab|xc" the key for 'c' has index 2, not 4.
		const std::string page = box.GetCurrentPage();
		int index = 0;
		for (size_t i = 0; i < page.size(); ++i)
		{
			if (page[i] == '|')
			{
				++i;
				continue;
			}
			if (page[i] == c)
			{
				// One pixel in from the corner is inside the key, whatever its size.
				const kestra::_TouchRect r = box.GetKeyRect(index);
				return tap(box, r.x + 1, r.y + 1);
			}
			++index;
		}
		// ADD_FAILURE rather than FAIL, which returns without a value and so cannot stand in a
		// function returning int.
		ADD_FAILURE() << "no key " << c << " on " << page;
		return -1;
	}
};

TEST_F(KeyboardTest, RowOriginsOfTheThreeLayouts)
{
	// second and third are the left edges of the first key in those rows, and firstOfThird is the
	// letter that key types.
	struct Case { int language; int second; int third; char firstOfThird; };
	// Slot 2 German qwertz, 3 French azerty, others qwerty; rows 40 pixels apart from the top 162.
	const Case cases[] = {{0, 27, 75, 'z'}, {2, 27, 75, 'y'}, {3, 3, 99, 'w'}, {5, 27, 75, 'z'}};
	for (const Case& c : cases)
	{
		// Set before the box is made, so that its layout is the one for this language.
		kestra::HostServices().language = c.language;
		KestraInputBox box(0, 162, nullptr);
		ASSERT_EQ(box.GetKeyCount(), 26);
		EXPECT_EQ(box.GetKeyRect(0).x, 3);
		EXPECT_EQ(box.GetKeyRect(0).y, 162);
		// Keys are 48 apart, so the tenth starts at 435. Index 10 is then the first key of the
		// second row.
		EXPECT_EQ(box.GetKeyRect(9).x, 3 + 9 * 48);
		EXPECT_EQ(box.GetKeyRect(10).x, c.second) << c.language;
		EXPECT_EQ(box.GetKeyRect(10).y, 202);
		// Azerty has ten letters in its second row and the others nine, so the third row starts at
		// 10 + 10 = 20 or 10 + 9 = 19.
		const int thirdRow = c.language == 3 ? 20 : 19;
		EXPECT_EQ(box.GetKeyRect(thirdRow).x, c.third) << c.language;
		EXPECT_EQ(box.GetKeyRect(thirdRow).y, 242);
		EXPECT_EQ(box.GetKeyRect(thirdRow).w, 44);
		EXPECT_EQ(box.GetKeyRect(thirdRow).h, 36);
		// The last pixel inside a 44 x 36 key still counts as the key: offsets run from 0 to 43
		// and 0 to 35.
		EXPECT_EQ(tap(box, c.third + 43, 242 + 35), KestraInputBox::kTextGrew);
		EXPECT_EQ(std::string(box.getInputBoxString()), std::string(1, c.firstOfThird));
	}
}

TEST_F(KeyboardTest, TypingThroughShiftAndPages)
{
	KestraInputBox box(0, 162, nullptr);
	EXPECT_EQ(type(box, 'a'), KestraInputBox::kTextGrew);
	// (10, 250) is inside the shift key, whose corner is at (3, 242). The upper case stays on
	// after a letter is typed, as the 'Q' further down relies on.
	EXPECT_EQ(tap(box, 10, 250), KestraInputBox::kConsumed); // shift
	EXPECT_EQ(type(box, 'B'), KestraInputBox::kTextGrew);
	EXPECT_EQ(tap(box, 10, 290), KestraInputBox::kConsumed); // page switch: symbols
	EXPECT_EQ(box.GetKeyCount(), 27);
	EXPECT_EQ(type(box, '%'), KestraInputBox::kTextGrew);
	EXPECT_EQ(type(box, '7'), KestraInputBox::kTextGrew);
	// The same point that was shift on the letters page must neither type nor change the case
	// here, or the 'Q' below would not be found.
	EXPECT_EQ(tap(box, 10, 250), KestraInputBox::kNotMine) << "shift is not a key on the symbols page";
	EXPECT_EQ(tap(box, 200, 290), KestraInputBox::kTextGrew); // space
	EXPECT_EQ(tap(box, 10, 290), KestraInputBox::kConsumed);  // back to letters, still upper case
	EXPECT_EQ(type(box, 'Q'), KestraInputBox::kTextGrew);
	EXPECT_STREQ(box.getInputBoxString(), "aB%7 Q");
	EXPECT_EQ(box.GetLength(), 6);
	EXPECT_EQ(tap(box, 430, 250), KestraInputBox::kBackspace);
	EXPECT_STREQ(box.getInputBoxString(), "aB%7 ");
}

TEST_F(KeyboardTest, PressOnOneKeyReleaseOnAnother)
{
	KestraInputBox box(0, 162, nullptr);
	// Key 0 covers x 3 to 46 and key 1 starts at 51, so the finger slides from one to the next.
	// The point of the release decides what is typed, not that of the press.
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchPressed, 5, 165)), KestraInputBox::kConsumed); // 'q'
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchReleased, 55, 165)), KestraInputBox::kTextGrew); // 'w'
	EXPECT_STREQ(box.getInputBoxString(), "w");
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchNone, 55, 165)), KestraInputBox::kNotMine);
	// y = 100 is above the keyboard's top at 162, so the release belongs to whatever else is on
	// the screen.
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchReleased, 240, 100)), KestraInputBox::kNotMine);
}

TEST_F(KeyboardTest, BackspaceAndEmptyTexts)
{
	KestraInputBox box(0, 162, nullptr);
	EXPECT_FALSE(box.HasText());
	// Backspace is reported even with nothing to delete, and it turns the missing text into an
	// empty one.
	EXPECT_EQ(tap(box, 430, 250), KestraInputBox::kBackspace);
	EXPECT_TRUE(box.HasText()) << "an empty, non-null text";
	EXPECT_STREQ(box.getInputBoxString(), "");
	box.setInputBoxString("xy");
	EXPECT_EQ(box.GetLength(), 2);
	// Setting "" goes back to having no text, whereas deleteTextInTextBox below keeps an empty
	// one. getInputBoxString gives "" in both states, so only HasText tells them apart.
	box.setInputBoxString("");
	EXPECT_FALSE(box.HasText());
	EXPECT_STREQ(box.getInputBoxString(), "");
	box.setInputBoxString("z");
	box.deleteTextInTextBox();
	EXPECT_TRUE(box.HasText());
	EXPECT_EQ(box.GetLength(), 0);
}

// A text to edit may begin with characters of two to four bytes, which the keys do not type: backspace takes each
// whole.
TEST_F(KeyboardTest, BackspaceTakesAWholeCharacter)
{
	KestraInputBox box(0, 162, nullptr);
	// Characters of 1, 2, 3 and 4 bytes, 10 bytes in all. The four taps leave 6, 3, 1 and 0 bytes;
	// removing single bytes would leave broken characters behind.
	box.setInputBoxString("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
	for (const char* left : {"a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9", "a", ""})
	{
		EXPECT_EQ(tap(box, 430, 250), KestraInputBox::kBackspace);
		EXPECT_STREQ(box.getInputBoxString(), left);
	}
}

TEST_F(KeyboardTest, MailDomainKeyTypesANeutralDomainAtOnce)
{
	KestraInputBox box(0, 162, nullptr);
	box.setInputBoxString("me");
	// The '^' key is on the symbols page, so the page is switched first.
	tap(box, 10, 290);
	// This one key adds twelve characters, "@example.com", which makes 14 with the two already
	// there.
	EXPECT_EQ(type(box, '^'), KestraInputBox::kTextGrew);
	EXPECT_STREQ(box.getInputBoxString(), "me@example.com");
	EXPECT_EQ(box.GetLength(), 14);
}

TEST_F(KeyboardTest, EnterWithAndWithoutObserver)
{
	KestraInputBox alone(0, 162, nullptr);
	// The press on enter is taken either way. Only the release depends on the observer: without
	// one there is nobody to tell, and it is passed on as not the box's own.
	EXPECT_EQ(alone.updateInputBox(at(kestra::kTouchPressed, 400, 290)), KestraInputBox::kConsumed);
	EXPECT_EQ(alone.updateInputBox(at(kestra::kTouchReleased, 400, 290)), KestraInputBox::kNotMine);

	EnterObserver observer;
	KestraInputBox box(0, 162, &observer);
	EXPECT_EQ(tap(box, 400, 290), KestraInputBox::kConsumed);
	// One click for press and release together: item 1 is reported once, and enter adds nothing to
	// the text.
	EXPECT_EQ(observer.clicks, std::vector<int>{1});
	EXPECT_STREQ(box.getInputBoxString(), "");
}

// The frames of the fixed keys (space, backspace, shift, page switch, enter) and the lit character key after
// one event, and the page switch's label.
TEST_F(KeyboardTest, KeysShowTheirHighlightShiftItsCaseAndThePageItsLabel)
{
	struct Case
	{
		// events are sent in order before a single paint, and litKey is the index of the lit
		// character key, or -1 for none.
		const char* why;
		std::vector<kestra::_event> events;
		std::vector<int> fixed; // space, backspace, shift, page switch, enter
		int litKey;
		const char* label;
	};
	// Shift and the page switch act on the release, so a release without a press is enough to
	// bring the box into the state wanted.
	const kestra::_event releaseShift = at(kestra::kTouchReleased, 10, 250);
	const kestra::_event releasePage = at(kestra::kTouchReleased, 10, 290);
	// Backspace, page switch and enter drop one frame when lit (303 to 302), while space goes up
	// from 304 to 305. Shift has four frames: 309 and 307 for lower case at rest and lit, 308 and
	// 306 for upper case. The symbols page shows 307 even though upper case is on.
	const Case cases[] = {
	    {"nothing lit", {}, {304, 303, 309, 313, 315}, -1, ".?123"},
	    {"a key held", {at(kestra::kTouchHeld, 55, 165)}, {304, 303, 309, 313, 315}, 1, ".?123"},
	    {"space", {at(kestra::kTouchPressed, 200, 290)}, {305, 303, 309, 313, 315}, -1, ".?123"},
	    {"backspace", {at(kestra::kTouchPressed, 430, 250)}, {304, 302, 309, 313, 315}, -1, ".?123"},
	    {"shift in lower case", {at(kestra::kTouchPressed, 10, 250)}, {304, 303, 307, 313, 315}, -1, ".?123"},
	    {"upper case", {releaseShift}, {304, 303, 308, 313, 315}, -1, ".?123"},
	    {"shift in upper case", {releaseShift, at(kestra::kTouchPressed, 10, 250)}, {304, 303, 306, 313, 315}, -1, ".?123"},
	    {"page switch", {at(kestra::kTouchPressed, 10, 290)}, {304, 303, 309, 312, 315}, -1, ".?123"},
	    {"enter", {at(kestra::kTouchPressed, 400, 290)}, {304, 303, 309, 313, 314}, -1, ".?123"},
	    {"symbols", {releaseShift, releasePage}, {304, 303, 307, 313, 315}, -1, "ABC"},
	    {"the next event clears the light", {at(kestra::kTouchPressed, 200, 290), at(kestra::kTouchNone, 0, 0)}, {304, 303, 309, 313, 315}, -1, ".?123"},
	};
	for (const Case& c : cases)
	{
		// A new host for each case, so that its regions hold this one paint only.
		kestra_tests::PaintingHost host;
		KestraInputBox box(0, 162, nullptr);
		for (const kestra::_event& e : c.events)
			box.updateInputBox(e);
		box.showTextBox(&host);
		const std::vector<std::vector<int>> frames = kestra_tests::FramesDrawn(host.graphics.regions);
		const size_t keys = size_t(box.GetKeyCount());
		// The character keys are drawn first and the five fixed keys after them. The count must
		// hold before the frames are split at that point below.
		ASSERT_EQ(frames.size(), keys + 5) << c.why;
		for (size_t i = 0; i < keys; ++i)
		{
			const kestra::_TouchRect r = box.GetKeyRect(int(i));
			EXPECT_EQ(frames[i], (std::vector<int>{int(i) == c.litKey ? 301 : 300, r.x, r.y})) << c.why << " key " << i;
		}
		const std::vector<std::vector<int>> fixedKeys = {{c.fixed[0], 105, 282}, {c.fixed[1], 422, 242},
		                                                 {c.fixed[2], 3, 242}, {c.fixed[3], 3, 282},
		                                                 {c.fixed[4], 386, 282}};
		EXPECT_EQ(std::vector<std::vector<int>>(frames.begin() + long(keys), frames.end()), fixedKeys) << c.why;

		// A region that is no sprite frame is a glyph. The page switch's label is in font 1 and
		// the key characters in font 0, so the font separates them.
		std::vector<kestra_tests::Region> labels;
		for (const kestra_tests::Region& r : host.graphics.regions)
			if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 1)
				labels.push_back(r);
		EXPECT_EQ(kestra_tests::Shown(labels), c.label) << c.why;
	}
}

// Each key's character is drawn in font 0 centred 22 right of its left edge, its bottom 32 below its top.
TEST_F(KeyboardTest, KeyCharactersSitCentredNearTheKeysBottom)
{
	kestra_tests::PaintingHost host;
	KestraInputBox box(0, 162, nullptr);
	box.showTextBox(&host);
	std::vector<kestra_tests::Region> characters;
	for (const kestra_tests::Region& r : host.graphics.regions)
		if (kestra_tests::FrameSprite::FrameOf(r) < 0 && kestra_tests::PaintingHost::FontOf(r) == 0)
			characters.push_back(r);
	// Guards the access to characters[10] below.
	ASSERT_EQ(characters.size(), 26u);
	EXPECT_EQ(kestra_tests::Shown(characters), "qwertyuiopasdfghjklzxcvbnm");
	// A glyph 2 wide is centred at x + 22 (it starts at x + 21) and ends 32 below the key's top.
	const kestra::_TouchRect a = box.GetKeyRect(10);
	EXPECT_EQ(characters[10].x, a.x + 21);
	EXPECT_EQ(characters[10].y + kestra_tests::kRecordingFontHeight, a.y + 32);
}

} // namespace
