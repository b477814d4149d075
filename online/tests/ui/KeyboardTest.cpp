// The touch keyboard: layouts, typing through shift and pages, backspace, the mail-domain key and enter.
#include "KestraHostServices.h"
#include "KestraInputBox.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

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
	void TearDown() override { kestra::HostServices() = kestra::KestraHostServices(); }

	// Taps (press then release) the point; returns the release's result.
	static int tap(KestraInputBox& box, int x, int y)
	{
		box.updateInputBox(at(kestra::kTouchPressed, x, y));
		return box.updateInputBox(at(kestra::kTouchReleased, x, y));
	}
	// Taps the key showing c on the current page, by its index in the page's characters.
	static int type(KestraInputBox& box, char c)
	{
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
				const kestra::_TouchRect r = box.GetKeyRect(index);
				return tap(box, r.x + 1, r.y + 1);
			}
			++index;
		}
		ADD_FAILURE() << "no key " << c << " on " << page;
		return -1;
	}
};

TEST_F(KeyboardTest, RowOriginsOfTheThreeLayouts)
{
	struct Case { int language; int second; int third; char firstOfThird; };
	// Slot 2 German qwertz, 3 French azerty, others qwerty; rows 40 pixels apart from the top 162.
	const Case cases[] = {{0, 27, 75, 'z'}, {2, 27, 75, 'y'}, {3, 3, 99, 'w'}, {5, 27, 75, 'z'}};
	for (const Case& c : cases)
	{
		kestra::HostServices().language = c.language;
		KestraInputBox box(0, 162, nullptr);
		ASSERT_EQ(box.GetKeyCount(), 26);
		EXPECT_EQ(box.GetKeyRect(0).x, 3);
		EXPECT_EQ(box.GetKeyRect(0).y, 162);
		EXPECT_EQ(box.GetKeyRect(9).x, 3 + 9 * 48);
		EXPECT_EQ(box.GetKeyRect(10).x, c.second) << c.language;
		EXPECT_EQ(box.GetKeyRect(10).y, 202);
		const int thirdRow = c.language == 3 ? 20 : 19;
		EXPECT_EQ(box.GetKeyRect(thirdRow).x, c.third) << c.language;
		EXPECT_EQ(box.GetKeyRect(thirdRow).y, 242);
		EXPECT_EQ(box.GetKeyRect(thirdRow).w, 44);
		EXPECT_EQ(box.GetKeyRect(thirdRow).h, 36);
		EXPECT_EQ(tap(box, c.third + 43, 242 + 35), KestraInputBox::kTextGrew);
		EXPECT_EQ(std::string(box.getInputBoxString()), std::string(1, c.firstOfThird));
	}
}

TEST_F(KeyboardTest, TypingThroughShiftAndPages)
{
	KestraInputBox box(0, 162, nullptr);
	EXPECT_EQ(type(box, 'a'), KestraInputBox::kTextGrew);
	EXPECT_EQ(tap(box, 10, 250), KestraInputBox::kConsumed); // shift
	EXPECT_EQ(type(box, 'B'), KestraInputBox::kTextGrew);
	EXPECT_EQ(tap(box, 10, 290), KestraInputBox::kConsumed); // page switch: symbols
	EXPECT_EQ(box.GetKeyCount(), 27);
	EXPECT_EQ(type(box, '%'), KestraInputBox::kTextGrew);
	EXPECT_EQ(type(box, '7'), KestraInputBox::kTextGrew);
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
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchPressed, 5, 165)), KestraInputBox::kConsumed); // 'q'
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchReleased, 55, 165)), KestraInputBox::kTextGrew); // 'w'
	EXPECT_STREQ(box.getInputBoxString(), "w");
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchNone, 55, 165)), KestraInputBox::kNotMine);
	EXPECT_EQ(box.updateInputBox(at(kestra::kTouchReleased, 240, 100)), KestraInputBox::kNotMine);
}

TEST_F(KeyboardTest, BackspaceAndEmptyTexts)
{
	KestraInputBox box(0, 162, nullptr);
	EXPECT_FALSE(box.HasText());
	EXPECT_EQ(tap(box, 430, 250), KestraInputBox::kBackspace);
	EXPECT_TRUE(box.HasText()) << "an empty, non-null text";
	EXPECT_STREQ(box.getInputBoxString(), "");
	box.setInputBoxString("xy");
	EXPECT_EQ(box.GetLength(), 2);
	box.setInputBoxString("");
	EXPECT_FALSE(box.HasText());
	EXPECT_STREQ(box.getInputBoxString(), "");
	box.setInputBoxString("z");
	box.deleteTextInTextBox();
	EXPECT_TRUE(box.HasText());
	EXPECT_EQ(box.GetLength(), 0);
}

TEST_F(KeyboardTest, MailDomainKeyTypesANeutralDomainAtOnce)
{
	KestraInputBox box(0, 162, nullptr);
	box.setInputBoxString("me");
	tap(box, 10, 290);
	EXPECT_EQ(type(box, '^'), KestraInputBox::kTextGrew);
	EXPECT_STREQ(box.getInputBoxString(), "me@example.com");
	EXPECT_EQ(box.GetLength(), 14);
}

TEST_F(KeyboardTest, EnterWithAndWithoutObserver)
{
	KestraInputBox alone(0, 162, nullptr);
	EXPECT_EQ(alone.updateInputBox(at(kestra::kTouchPressed, 400, 290)), KestraInputBox::kConsumed);
	EXPECT_EQ(alone.updateInputBox(at(kestra::kTouchReleased, 400, 290)), KestraInputBox::kNotMine);

	EnterObserver observer;
	KestraInputBox box(0, 162, &observer);
	EXPECT_EQ(tap(box, 400, 290), KestraInputBox::kConsumed);
	EXPECT_EQ(observer.clicks, std::vector<int>{1});
	EXPECT_STREQ(box.getInputBoxString(), "");
}

} // namespace
