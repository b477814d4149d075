// The edit box in scripted sessions over a stub clipboard: typing, selecting, cutting, copying and pasting,
// limits, multi-line movement, Return, password mode and pointer selection.
#include "CGUIEditBox.h"
#include "GUITestSupport.h"
#include "IGUIFont.h"
#include "IOSOperator.h"

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
class StubClipboard : public IOSOperator
{
public:
	void setClipboardText(const c8* text) override { Text = text; }
	const c8* getClipboardText() const override { return Text.c_str(); }
	std::string Text;
};

class EditBoxTest : public GUITest
{
protected:
	EditBoxTest() : Clipboard(new StubClipboard)
	{
		// The same environment, but with a clipboard.
		Environment->drop();
		Environment = new gui::CGUIEnvironment(FileSystem, Driver, Clipboard);
		Parent = new EventRecorder(Environment);
	}
	~EditBoxTest() override { Clipboard->drop(); }

	gui::CGUIEditBox* addBox(const wchar_t* text, const core::rect<s32>& r = core::rect<s32>(10, 10, 210, 40))
	{
		return static_cast<gui::CGUIEditBox*>(Environment->addEditBox(text, r, true, Parent));
	}

	static void type(gui::IGUIElement* box, const std::wstring& text)
	{
		for (wchar_t c : text)
			box->OnEvent(makeKey(KEY_KEY_A, true, c));
	}
	static void press(gui::IGUIElement* box, EKEY_CODE key, bool shift = false, bool control = false)
	{
		box->OnEvent(makeKey(key, true, 0, shift, control));
	}
	static std::wstring text(gui::IGUIElement* box) { return box->getText(); }

	StubClipboard* Clipboard;
	EventRecorder* Parent;
};

TEST_F(EditBoxTest, TypingSelectingCuttingAndPasting)
{
	gui::CGUIEditBox* box = addBox(L"");
	type(box, L"hello world");
	EXPECT_EQ(text(box), L"hello world");
	EXPECT_EQ(box->getCursorPosition(), 11);

	press(box, KEY_LEFT, true);
	press(box, KEY_LEFT, true);
	EXPECT_EQ(box->getSelectionBegin(), 11);
	EXPECT_EQ(box->getSelectionEnd(), 9);
	press(box, KEY_KEY_C, false, true);
	EXPECT_EQ(Clipboard->Text, "ld");
	press(box, KEY_KEY_X, false, true);
	EXPECT_EQ(text(box), L"hello wor");
	EXPECT_EQ(box->getCursorPosition(), 9);

	press(box, KEY_HOME);
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), L"ldhello wor");
	EXPECT_EQ(box->getCursorPosition(), 2);

	// Typing over a selection replaces it.
	press(box, KEY_KEY_A, false, true);
	type(box, L"x");
	EXPECT_EQ(text(box), L"x");

	press(box, KEY_BACK);
	press(box, KEY_BACK);
	EXPECT_EQ(text(box), L"");
	EXPECT_EQ(box->getCursorPosition(), 0);
}

TEST_F(EditBoxTest, CursorAndSelectionEdges)
{
	gui::CGUIEditBox* box = addBox(L"abc");
	press(box, KEY_LEFT, true); // at 0: no move, no selection
	EXPECT_EQ(box->getCursorPosition(), 0);
	EXPECT_EQ(box->getSelectionBegin(), box->getSelectionEnd());
	press(box, KEY_BACK);
	EXPECT_EQ(text(box), L"abc");
	press(box, KEY_RIGHT);
	press(box, KEY_END, true, true);
	EXPECT_EQ(box->getSelectionBegin(), 1);
	EXPECT_EQ(box->getSelectionEnd(), 3);
	EXPECT_EQ(box->getCursorPosition(), 3);
	press(box, KEY_END);
	press(box, KEY_DELETE);
	EXPECT_EQ(text(box), L"abc");
	press(box, KEY_HOME);
	press(box, KEY_DELETE);
	EXPECT_EQ(text(box), L"bc");
}

TEST_F(EditBoxTest, LimitRefusesTypingAndLongPastes)
{
	gui::CGUIEditBox* box = addBox(L"");
	box->setMax(3);
	type(box, L"abcd");
	EXPECT_EQ(text(box), L"abc");
	press(box, KEY_LEFT, true);
	type(box, L"z"); // a full box takes nothing, even over a selection
	EXPECT_EQ(text(box), L"abc");
	Clipboard->Text = "xy";
	press(box, KEY_HOME);
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), L"abc");
	press(box, KEY_DELETE);
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), L"bc");
	Clipboard->Text = "x";
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), L"xbc");
}

TEST_F(EditBoxTest, ShorterLimitPullsCursorAndSelectionIntoTheText)
{
	gui::CGUIEditBox* box = addBox(L"");
	type(box, L"hello");
	press(box, KEY_HOME, true);
	box->setMax(2);
	EXPECT_EQ(text(box), L"he");
	EXPECT_EQ(box->getCursorPosition(), 0);
	EXPECT_LE(box->getSelectionBegin(), 2);
	EXPECT_LE(box->getSelectionEnd(), 2);
	press(box, KEY_KEY_C, false, true);
	EXPECT_EQ(Clipboard->Text, "he");
	press(box, KEY_END);
	EXPECT_EQ(box->getCursorPosition(), 2);
	press(box, KEY_BACK);
	EXPECT_EQ(text(box), L"h");
}

TEST_F(EditBoxTest, ClipboardKeepsCharactersBeyondASCII)
{
	gui::CGUIEditBox* box = addBox(L"");
	type(box, L"a\u00e9\u0416");
	press(box, KEY_KEY_A, false, true);
	press(box, KEY_KEY_C, false, true);
	EXPECT_EQ(Clipboard->Text, "a\xc3\xa9\xd0\x96");
	press(box, KEY_END);
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), L"a\u00e9\u0416a\u00e9\u0416");

	// A byte that starts no UTF-8 character is taken as Latin-1, not as a negative character.
	Clipboard->Text = "\xe9!";
	press(box, KEY_KEY_A, false, true);
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), L"\u00e9!");
}

TEST_F(EditBoxTest, ALoneSurrogateHalfSurvivesACopyAndAPaste)
{
	// A wide text read from a UTF-16 file keeps each half of a pair as a character of its own.
	gui::CGUIEditBox* box = addBox(L"");
	type(box, L"a");
	type(box, std::wstring(1, static_cast<wchar_t>(0xD83D)).c_str());
	press(box, KEY_KEY_A, false, true);
	press(box, KEY_KEY_C, false, true);
	EXPECT_EQ(Clipboard->Text, "a\xED\xA0\xBD");
	press(box, KEY_END);
	press(box, KEY_KEY_V, false, true);
	EXPECT_EQ(text(box), (std::wstring{L'a', static_cast<wchar_t>(0xD83D), L'a', static_cast<wchar_t>(0xD83D)}));
}

TEST_F(EditBoxTest, PastedBytesThatFormNoCharacterAreTakenAsLatin1)
{
	struct Case
	{
		const c8* clipboard;
		const wchar_t* pasted;
	} const cases[] = {
		{"\xF0\x9F\x98\x80!", L"\U0001F600!"},
		{"\xC3", L"\u00C3"},                           // cut short by the end
		{"\xC3\x41", L"\u00C3A"},                      // no continuation byte
		{"\xC0\x80x", L"\u00C0\u0080x"},               // over-long
		{"\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"}, // above 0x10FFFF
		{"\x80\xBF", L"\u0080\u00BF"},                 // continuation bytes as leads
		{"\xF8\x88", L"\u00F8\u0088"},
	};
	gui::CGUIEditBox* box = addBox(L"");
	for (const Case& c : cases)
	{
		Clipboard->Text = c.clipboard;
		press(box, KEY_KEY_A, false, true);
		press(box, KEY_KEY_V, false, true);
		EXPECT_EQ(text(box), c.pasted) << c.clipboard;
	}
}

TEST_F(EditBoxTest, ReturnReportsInOneLineAndBreaksInMany)
{
	gui::CGUIEditBox* single = addBox(L"go");
	press(single, KEY_RETURN);
	EXPECT_EQ(text(single), L"go");
	ASSERT_EQ(Parent->Events.size(), 1u);
	EXPECT_EQ(Parent->Events[0].Type, gui::EGET_EDITBOX_ENTER);
	EXPECT_EQ(Parent->Events[0].Caller, single);

	gui::CGUIEditBox* multi = addBox(L"ab", core::rect<s32>(10, 50, 210, 150));
	multi->setMultiLine(true);
	press(multi, KEY_END);
	press(multi, KEY_RETURN);
	EXPECT_EQ(text(multi), L"ab\n");
	EXPECT_EQ(multi->getWrappedLines().size(), 2u);
	EXPECT_EQ(Parent->Events.size(), 1u);
}

TEST_F(EditBoxTest, UpAndDownMoveBetweenLines)
{
	gui::CGUIEditBox* box = addBox(L"", core::rect<s32>(10, 10, 210, 110));
	box->setMultiLine(true);
	box->setText(L"abcdef\nab\nxyz");
	// Lines start at 0, 7 and 10; each line but the last keeps its break as a space.
	press(box, KEY_END, false, true);
	EXPECT_EQ(box->getCursorPosition(), 13);
	press(box, KEY_UP);
	EXPECT_EQ(box->getCursorPosition(), 7 + 2); // the shorter line's last character
	press(box, KEY_END);
	EXPECT_EQ(box->getCursorPosition(), 9); // before the line feed
	press(box, KEY_HOME);
	press(box, KEY_RIGHT);
	press(box, KEY_UP, true);
	EXPECT_EQ(box->getCursorPosition(), 1);
	EXPECT_EQ(box->getSelectionBegin(), 8);
	EXPECT_EQ(box->getSelectionEnd(), 1);
	press(box, KEY_DOWN);
	press(box, KEY_DOWN);
	EXPECT_EQ(box->getCursorPosition(), 11);
	press(box, KEY_DOWN); // no line below
	EXPECT_EQ(box->getCursorPosition(), 11);
}

TEST_F(EditBoxTest, PastedLineEndPairsKeepTheCursorInTheText)
{
	gui::CGUIEditBox* box = addBox(L"", core::rect<s32>(10, 10, 210, 110));
	box->setMultiLine(true);
	Clipboard->Text = "ab\r\ncd\r\n";
	press(box, KEY_KEY_V, false, true);
	// Each pair becomes a carriage return alone.
	EXPECT_EQ(text(box), L"ab\rcd\r");
	EXPECT_EQ(box->getCursorPosition(), 6);
	type(box, L"e");
	EXPECT_EQ(text(box), L"ab\rcd\re");
}

TEST_F(EditBoxTest, WrapKeepsSixPixelsOfTheBoxFree)
{
	// Two words fit on one line when their width is at most the box's width less 6.
	const s32 both = Environment->getSkin()->getFont()->getDimension(L"ab cd").Width;
	for (const s32 spare : {6, 5})
	{
		gui::CGUIEditBox* box = addBox(L"", core::rect<s32>(10, 10, 10 + both + spare, 100));
		box->setWordWrap(true);
		box->setText(L"ab cd ");
		EXPECT_EQ(box->getWrappedLines().size(), spare == 6 ? 1u : 2u) << spare;
		box->remove();
	}
}

TEST_F(EditBoxTest, AWordEndingExactlyAtTheWidthStaysOnItsLine)
{
	// "ab cd ef": the second word joins the first while the two, with the space before "cd", measure at most the
	// box's width less 6. The text's last character is never measured, so "ef" is measured as "e" after a space.
	gui::IGUIFont* font = Environment->getSkin()->getFont();
	const auto width = [font](const wchar_t* text) { return font->getDimension(text).Width; };
	const s32 firstTwo = width(L"ab") + width(L" ") + width(L"cd");
	const struct
	{
		s32 spare; // the limit less the width of "ab cd"
		std::vector<std::wstring> lines;
		s32 secondLineStart;
	} cases[] = {{-1, {L"ab", L"cd ef"}, 3}, {0, {L"ab cd", L"ef"}, 6}, {1, {L"ab cd", L"ef"}, 6}};
	for (const auto& c : cases)
	{
		gui::CGUIEditBox* box = addBox(L"", core::rect<s32>(10, 10, 10 + firstTwo + c.spare + 6, 100));
		box->setWordWrap(true);
		box->setText(L"ab cd ef");
		std::vector<std::wstring> lines;
		for (u32 i = 0; i < box->getWrappedLines().size(); ++i)
			lines.push_back(box->getWrappedLines()[i].c_str());
		EXPECT_EQ(lines, c.lines) << c.spare;
		// The cursor moved down from the start lands where the second line starts in the text.
		press(box, KEY_DOWN);
		EXPECT_EQ(box->getCursorPosition(), c.secondLineStart) << c.spare;
		box->remove();
	}
}

TEST_F(EditBoxTest, UpIntoAnEmptyWrappedLineStaysInTheText)
{
	// A word wider than the box is preceded by an empty line.
	gui::CGUIEditBox* box = addBox(L"", core::rect<s32>(10, 10, 40, 100));
	box->setWordWrap(true);
	box->setText(L"Supercalifragilistic");
	ASSERT_EQ(box->getWrappedLines().size(), 2u);
	EXPECT_EQ(box->getWrappedLines()[0].size(), 0u);
	press(box, KEY_RIGHT);
	press(box, KEY_RIGHT);
	press(box, KEY_UP);
	EXPECT_EQ(box->getCursorPosition(), 0);
	type(box, L"!");
	EXPECT_EQ(text(box), L"!Supercalifragilistic");
}

TEST_F(EditBoxTest, PasswordBoxKeepsItsTextOffTheClipboard)
{
	gui::CGUIEditBox* box = addBox(L"");
	box->setPasswordBox(true, L'#');
	type(box, L"abc");
	Clipboard->Text = "unchanged";
	press(box, KEY_KEY_A, false, true);
	press(box, KEY_KEY_C, false, true);
	press(box, KEY_KEY_X, false, true);
	EXPECT_EQ(Clipboard->Text, "unchanged");
	EXPECT_EQ(text(box), L"abc");

}

//! The glyphs (source rectangles) that drawing the box puts on the screen.
std::vector<core::rect<s32>> drawnGlyphs(RecordingDriver* driver, gui::IGUIElement* box)
{
	driver->Calls.clear();
	box->draw();
	std::vector<core::rect<s32>> glyphs;
	for (const DrawCall& call : driver->Calls)
		if (call.Kind == DrawCall::IMAGE)
			glyphs.push_back(call.Source);
	return glyphs;
}

TEST_F(EditBoxTest, PasswordBoxDrawsOneMaskPerCharacter)
{
	gui::CGUIEditBox* secret = addBox(L"abc");
	secret->setPasswordBox(true, L'#');
	gui::CGUIEditBox* plain = addBox(L"###", core::rect<s32>(10, 50, 210, 80));
	const std::vector<core::rect<s32>> masks = drawnGlyphs(Driver, secret);
	EXPECT_EQ(masks.size(), 3u);
	EXPECT_EQ(masks, drawnGlyphs(Driver, plain));
	EXPECT_NE(masks, drawnGlyphs(Driver, addBox(L"abc", core::rect<s32>(10, 90, 210, 120))));
}

// A box (10,10)-(60,30) with a border has its text area inset by 3: (13,13)-(57,27). Typing past its right
// edge scrolls the text so that the cursor and the room of "_ " after it just fit; Home scrolls back.
TEST_F(EditBoxTest, SingleLineScrollsToShowTheCursorAndItsRoom)
{
	gui::CGUIEditBox* box = addBox(L"", core::rect<s32>(10, 10, 60, 30));
	type(box, L"abcdefghijklmn");
	gui::IGUIFont* font = Environment->getSkin()->getFont();
	const s32 cursorEnd = 13 + font->getDimension(L"abcdefghijklmn").Width + font->getDimension(L"_ ").Width;
	ASSERT_GT(cursorEnd, 57);
	EXPECT_EQ(box->getHScrollPos(), cursorEnd - 57);
	press(box, KEY_HOME);
	EXPECT_EQ(box->getHScrollPos(), 0);
}

TEST_F(EditBoxTest, CursorBlinksFromTheLastKey)
{
	gui::CGUIEditBox* box = addBox(L"");
	Environment->setFocus(box);
	os::Timer::setTime(10000);
	type(box, L"ab");
	struct Probe
	{
		u32 Time;
		size_t Glyphs;
	} probes[] = {{10000, 3}, {10349, 3}, {10350, 2}, {10699, 2}, {10700, 3}};
	for (const Probe& probe : probes)
	{
		os::Timer::setTime(probe.Time);
		EXPECT_EQ(drawnGlyphs(Driver, box).size(), probe.Glyphs) << probe.Time;
	}
	Environment->removeFocus(box);
	os::Timer::setTime(10000);
	EXPECT_EQ(drawnGlyphs(Driver, box).size(), 2u);
}

TEST_F(EditBoxTest, ClickPlacesTheCursorAndDraggingSelects)
{
	gui::CGUIEditBox* box = addBox(L"abcdef");
	gui::IGUIFont* font = Environment->getSkin()->getFont();
	// The text starts at the inset frame's left edge: 10 + text distance + 1.
	const s32 left = 10 + Environment->getSkin()->getSize(gui::EGDS_TEXT_DISTANCE_X) + 1;
	const s32 afterTwo = left + font->getDimension(L"ab").Width;
	const s32 afterFour = left + font->getDimension(L"abcd").Width;
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, afterTwo - 3 + 1, 25));
	EXPECT_EQ(box->getCursorPosition(), 2);
	EXPECT_EQ(box->getSelectionBegin(), box->getSelectionEnd());
	Environment->postEventFromUser(makeMouse(EMIE_MOUSE_MOVED, afterFour - 3 + 1, 25));
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, afterFour - 3 + 1, 25));
	EXPECT_EQ(box->getSelectionBegin(), 2);
	EXPECT_EQ(box->getSelectionEnd(), 4);
	EXPECT_EQ(box->getCursorPosition(), 4);
}

TEST_F(EditBoxTest, WithoutAClipboardTheKeysChangeNothing)
{
	Environment->drop();
	Environment = new gui::CGUIEnvironment(FileSystem, Driver, nullptr);
	gui::CGUIEditBox* box = static_cast<gui::CGUIEditBox*>(Environment->addEditBox(L"abc", core::rect<s32>(0, 0, 100, 20)));
	press(box, KEY_KEY_A, false, true);
	EXPECT_TRUE(box->OnEvent(makeKey(KEY_KEY_X, true, 0, false, true)));
	EXPECT_TRUE(box->OnEvent(makeKey(KEY_KEY_V, true, 0, false, true)));
	EXPECT_EQ(text(box), L"abc");
	EXPECT_EQ(box->getSelectionEnd(), 3);
}
} // namespace
} // namespace test
} // namespace zaz
