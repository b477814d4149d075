// The edit box: typing, keyboard and pointer editing, clipboard, word wrap, scrolling and drawing.
#include "CGUIEditBox.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IOSOperator.h"
#include "osTimer.h"
#include "zazUTF8.h"

#include <initializer_list>

namespace zaz
{
namespace gui
{
namespace
{
//! The text between from and to (exclusive).
core::stringw slice(const core::stringw& text, s32 from, s32 to)
{
	// subString takes a start and a count, so 2 and 5 give the three characters at 2, 3 and 4.
	return text.subString(static_cast<u32>(from), to - from);
}

// Intended: corrupted data: the clipboard holds UTF-8, as cutting each character to its low byte corrupted every one beyond 255.
//! The clipboard holds UTF-8, so that every character survives a copy and a paste.
core::stringc toClipboard(const core::stringw& text)
{
	core::stringc bytes;
	for (u32 i = 0; i < text.size(); ++i)
		bytes.append(core::toUTF8(static_cast<u32>(text[i])));
	return bytes;
}

//! The code point of the UTF-8 character at p, and its length in bytes; 0 when the bytes there form no
//! character: a stray continuation byte, a form cut short or over-long, or a number above 0x10FFFF. A surrogate
//! half comes back as itself, as a copy writes it. No byte past the terminator is read.
u32 decodeCharacter(const u8* p, u32& length)
{
	// The lead byte gives the length: 0xE2 starts a character of three bytes. Bytes from 0x80 to
	// 0xBF only continue one, and those from 0xF8 up start none, so both give 0.
	length = *p < 0x80 ? 1 : *p < 0xC0 ? 0 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : *p < 0xF8 ? 4 : 0;
	if (length == 0)
		return 0;
	c8 character[5] = {};
	for (u32 i = 0; i < length; ++i)
	{
		// The terminator is no continuation byte, so a character cut short by the end of the text
		// stops the loop right there.
		if (i > 0 && (p[i] & 0xC0) != 0x80)
			return 0;
		character[i] = static_cast<c8>(p[i]);
	}
	// The smallest number that needs each length. The bytes C0 80 decode to 0, below the 0x80 that
	// two bytes must reach, and are refused as over-long.
	static const u32 SmallestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};
	const u32 code = core::getUTF8charValue(character);
	if (code < SmallestOfLength[length] || code > 0x10FFFF)
		return 0;
	return code;
}

//! Bytes that form no UTF-8 character are taken as Latin-1, never as negative characters.
core::stringw fromClipboard(const c8* bytes)
{
	core::stringw text;
	const u8* p = reinterpret_cast<const u8*>(bytes);
	while (*p)
	{
		u32 length = 0;
		const u32 code = decodeCharacter(p, length);
		if (code == 0)
		{
			// Only one byte is consumed, whatever length the lead byte promised, so decoding picks
			// up again at the very next byte. A lone E9 before "t" becomes character 233, and the
			// "t" is kept.
			text.append(static_cast<wchar_t>(*p));
			++p;
		}
		else
		{
			text.append(static_cast<wchar_t>(code));
			p += length;
		}
	}
	return text;
}

bool isLineBreak(wchar_t c)
{
	return c == L'\r' || c == L'\n';
}
} // namespace

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                         s32 id, const core::rect<s32>& rectangle)
    : IGUIEditBox(environment, parent, id, rectangle), Border(border),
      OSOperator(environment ? environment->getOSOperator() : nullptr), FrameRect(rectangle)
{
	Text = text ? text : L"";
	if (OSOperator)
		OSOperator->grab();
	setTabStop(true);
	setTabOrder(-1);
	IGUISkin* skin = environment ? environment->getSkin() : nullptr;
	if (Border && skin)
	{
		// The text frame lies inside the border: a text distance of 2 moves each side in by 3.
		// draw works it out again, but calculateScrollPos below already needs it.
		const s32 dx = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
		const s32 dy = skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
		FrameRect.UpperLeftCorner += core::position2d<s32>(dx, dy);
		FrameRect.LowerRightCorner -= core::position2d<s32>(dx, dy);
	}
	// The lines have to exist before scrolling is worked out, since the cursor's line is looked up
	// in them.
	breakText();
	calculateScrollPos();
}

CGUIEditBox::~CGUIEditBox()
{
	if (OverrideFont)
		OverrideFont->drop();
	if (OSOperator)
		OSOperator->drop();
}

// The override font wins over the skin's. The result is null without either, so callers check it.
IGUIFont* CGUIEditBox::getActiveFont() const
{
	if (OverrideFont)
		return OverrideFont;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	return skin ? skin->getFont() : nullptr;
}

void CGUIEditBox::setOverrideFont(IGUIFont* font)
{
	// Returning early for the same font also keeps the drop below from freeing the very font that
	// is about to be grabbed.
	if (font == OverrideFont)
		return;
	if (OverrideFont)
		OverrideFont->drop();
	OverrideFont = font;
	if (OverrideFont)
		OverrideFont->grab();
	// Line breaks depend on character widths, so a new font needs a new wrap.
	breakText();
}

void CGUIEditBox::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	OverrideColorEnabled = true;
}

void CGUIEditBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
	HTextAlign = horizontal;
	VTextAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable)
{
	WordWrap = enable;
	breakText();
}

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar)
{
	PasswordBox = passwordBox;
	// Turning the mask off leaves the wrap and multi-line settings as they are; they are not
	// restored to what they were before.
	if (!PasswordBox)
		return;
	PasswordChar = passwordChar;
	setMultiLine(false);
	setWordWrap(false);
	// breakText leaves the lines alone in a single-line box, so the old ones are cleared here.
	WrappedLines.clear();
	LineStarts.clear();
}

void CGUIEditBox::setMax(u32 max)
{
	// A limit of 0 means no limit.
	MaxChars = max;
	if (MaxChars == 0 || Text.size() <= MaxChars)
		return;
	Text = Text.subString(0, static_cast<s32>(MaxChars));
	// Intended: wrong result: the cursor and the selection follow the cut text, as past its end Back removed nothing.
	const s32 end = static_cast<s32>(Text.size());
	if (CursorPos > end)
		CursorPos = end;
	if (SelectionBegin > end)
		SelectionBegin = end;
	if (SelectionEnd > end)
		SelectionEnd = end;
	breakText();
}

void CGUIEditBox::setText(const wchar_t* text)
{
	Text = text ? text : L"";
	// Positions in the old text could lie past the end of the new one, so cursor and selection go
	// back to the start before the wrap.
	SelectionEnd = CursorPos = HScrollPos = SelectionBegin = 0;
	breakText();
}

void CGUIEditBox::updateAbsolutePosition()
{
	IGUIElement::updateAbsolutePosition();
	// The wrap width comes from the element's rectangle, so every change of position or size wraps
	// again.
	breakText();
}

core::dimension2d<s32> CGUIEditBox::getTextDimension()
{
	// Starts with the first line's rectangle and grows it to take in each further line.
	// CurrentTextRect is left at the last line measured.
	setTextRect(0);
	core::rect<s32> all = CurrentTextRect;
	for (u32 i = 1; i < WrappedLines.size(); ++i)
	{
		setTextRect(static_cast<s32>(i));
		all.addInternalPoint(CurrentTextRect.UpperLeftCorner);
		all.addInternalPoint(CurrentTextRect.LowerRightCorner);
	}
	return all.getSize();
}

// Removes from up to but not including to: 1 and 3 turn "Hello" into "Hlo". Cursor, selection and
// lines are left to the caller.
void CGUIEditBox::eraseText(s32 from, s32 to)
{
	core::stringw rest = Text.subString(0, from);
	rest.append(slice(Text, to, static_cast<s32>(Text.size())));
	Text = rest;
}

void CGUIEditBox::extendSelectionTo(s32 end)
{
	// The cursor becomes the fixed end when a selection starts, so this must be called before the
	// cursor moves. With the cursor at 5, two steps left give 5 to 4, then 5 to 3.
	if (!hasSelection())
		SelectionBegin = CursorPos;
	SelectionEnd = end;
}

// ---- word wrap and geometry

void CGUIEditBox::breakText()
{
	// Fills WrappedLines and LineStarts side by side: entry i of the second is the position in
	// Text where line i begins. The cursor, the pointer and drawing all rely on the two having the
	// same length.
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (isSingleLine() || !skin)
		return;
	WrappedLines.clear();
	LineStarts.clear();
	IGUIFont* font = getActiveFont();
	if (!font)
		return;
	LastWrapFont = font;

	const s32 elWidth = RelativeRect.getWidth() - 6;
	core::stringw line, word, space;
	s32 length = 0;
	s32 lineStart = 0;
	s32 size = static_cast<s32>(Text.size());
	for (s32 i = 0; i < size; ++i)
	{
		wchar_t c = Text[i];
		bool lineBreak = false;
		// A break of two characters is cut to one in Text itself, so that the cursor passes it in
		// a single step. "a\r\nb" shrinks from four characters to three.
		if (c == L'\r' && i + 1 < size && Text[i + 1] == L'\n')
		{
			Text.erase(static_cast<u32>(i + 1));
			--size;
		}
		// The break is kept in the line as a space, so that offsets in the line still match those
		// in Text. Without MultiLine it merely shows as a space and ends no line.
		if (isLineBreak(c))
		{
			lineBreak = MultiLine;
			c = L' ';
		}
		// The last character of the text falls through as well, to close the word before it. It
		// travels in space and is appended after the loop: "ab cd" becomes "ab c" and then "d".
		if (c != L' ' && c != 0 && i != size - 1)
		{
			word.append(c);
			continue;
		}
		if (word.size())
		{
			// The space before the word counts too. With 100 available, a line of 60, a space of 5
			// and a word of 40 make 105, so the word starts a new line.
			const s32 spaceWidth = font->getDimension(space.c_str()).Width;
			const s32 wordWidth = font->getDimension(word.c_str()).Width;
			if (!WordWrap || length + wordWidth + spaceWidth <= elWidth)
			{
				line.append(space);
				line.append(word);
				length += spaceWidth + wordWidth;
			}
			else
			{
				WrappedLines.push_back(line);
				LineStarts.push_back(lineStart);
				// i stands just past the word, so going back by its length finds its first
				// character. The spaces before it belong to neither line: "ab" starts at 0 and the
				// "cd" wrapped after it at 3.
				lineStart = i - static_cast<s32>(word.size());
				line = word;
				length = wordWidth;
			}
			word = L"";
			space = L"";
		}
		space.append(c);
		// The break itself stays at the end of its line: "ab\ncd" gives "ab " starting at 0 and
		// "cd" starting at 3.
		if (lineBreak)
		{
			line.append(space);
			line.append(word);
			WrappedLines.push_back(line);
			LineStarts.push_back(lineStart);
			lineStart = i + 1;
			line = word = space = L"";
			length = 0;
		}
	}
	// What is left forms the last line. This runs for an empty text too, so after a complete wrap
	// there is at least one line.
	line.append(space);
	line.append(word);
	WrappedLines.push_back(line);
	LineStarts.push_back(lineStart);

	// Intended: wrong result: positions follow a text shortened by the wrap, as past its end Back removed nothing.
	const s32 end = static_cast<s32>(Text.size());
	for (s32* position : {&CursorPos, &SelectionBegin, &SelectionEnd})
		if (*position > end)
			*position = end;
}

void CGUIEditBox::setTextRect(s32 line)
{
	// Places a line by alignment, frame and scrolling, and leaves the result in CurrentTextRect,
	// which the next call overwrites. Without a font the old rectangle stays.
	IGUIFont* font = getActiveFont();
	if (!font)
		return;
	core::dimension2d<s32> d;
	s32 lineCount = 1;
	if (isSingleLine())
	{
		d = font->getDimension(Text.c_str());
		d.Height = AbsoluteRect.getHeight();
	}
	else
	{
		lineCount = static_cast<s32>(WrappedLines.size());
		// getLineFromPos may give -1, so a line that does not exist is measured as an empty text
		// instead of being read.
		const bool known = line >= 0 && line < lineCount;
		d = font->getDimension(known ? WrappedLines[line].c_str() : L"");
	}
	d.Height += font->getKerningHeight();

	const s32 fw = FrameRect.getWidth();
	const s32 fh = FrameRect.getHeight();
	core::rect<s32> r;
	switch (HTextAlign)
	{
	case EGUIA_CENTER:
		r.UpperLeftCorner.X = fw / 2 - d.Width / 2;
		r.LowerRightCorner.X = fw / 2 + d.Width / 2;
		break;
	case EGUIA_LOWERRIGHT:
		r.UpperLeftCorner.X = fw - d.Width;
		r.LowerRightCorner.X = fw;
		break;
	default:
		r.UpperLeftCorner.X = 0;
		r.LowerRightCorner.X = d.Width;
		break;
	}
	switch (VTextAlign)
	{
	case EGUIA_CENTER:
		// The block of lines is centred as a whole. In a frame 100 high, three lines of 20 start
		// at 20, 40 and 60.
		r.UpperLeftCorner.Y = line * d.Height + fh / 2 - (lineCount * d.Height) / 2;
		break;
	case EGUIA_LOWERRIGHT:
		r.UpperLeftCorner.Y = fh - lineCount * d.Height + line * d.Height;
		break;
	default:
		r.UpperLeftCorner.Y = line * d.Height;
		break;
	}
	// Scrolling moves the text against the scroll position. Only after that is the rectangle moved
	// from frame coordinates to the frame's place on the screen.
	r.UpperLeftCorner.X -= HScrollPos;
	r.LowerRightCorner.X -= HScrollPos;
	r.UpperLeftCorner.Y -= VScrollPos;
	r.LowerRightCorner.Y = r.UpperLeftCorner.Y + d.Height;
	r += FrameRect.UpperLeftCorner;
	CurrentTextRect = r;
}

s32 CGUIEditBox::getLineFromPos(s32 pos) const
{
	if (isSingleLine())
		return 0;
	s32 line = -1;
	for (u32 i = 0; i < LineStarts.size() && LineStarts[i] <= pos; ++i)
		line = static_cast<s32>(i);
	return line;
}

s32 CGUIEditBox::getCursorPos(s32 x, s32 y)
{
	IGUIFont* font = getActiveFont();
	const s32 lineCount = isSingleLine() ? 1 : static_cast<s32>(WrappedLines.size());
	if (!font || lineCount == 0)
		return 0;

	// A point above the text counts as on the first line and one below as on the last, so dragging
	// out of the text still gives a position.
	setTextRect(0);
	if (y < CurrentTextRect.UpperLeftCorner.Y)
		y = CurrentTextRect.UpperLeftCorner.Y;
	setTextRect(lineCount - 1);
	if (y > CurrentTextRect.LowerRightCorner.Y)
		y = CurrentTextRect.LowerRightCorner.Y;

	s32 chosen = 0;
	for (s32 i = 0; i < lineCount; ++i)
	{
		setTextRect(i);
		if (CurrentTextRect.UpperLeftCorner.Y <= y && y <= CurrentTextRect.LowerRightCorner.Y)
		{
			chosen = i;
			break;
		}
	}
	setTextRect(chosen);
	const core::stringw& lineText = isSingleLine() ? Text : WrappedLines[chosen];
	const s32 start = isSingleLine() ? 0 : LineStarts[chosen];
	// The offset is measured from the line's left edge, which alignment and scrolling may have put
	// to the right of the pointer, hence the limit at 0.
	s32 offset = x + 3 - CurrentTextRect.UpperLeftCorner.X;
	if (offset < 0)
		offset = 0;
	s32 index = font->getCharacterFromPos(lineText.c_str(), offset);
	// No character at that offset means the pointer is beyond the text, so the end of the line is
	// taken. On a line of 2 characters starting at 3, that is position 5.
	if (index == -1)
		index = static_cast<s32>(lineText.size());
	return start + index;
}

s32 CGUIEditBox::widthOf(const core::stringw& text, s32 count) const
{
	IGUIFont* font = getActiveFont();
	// A count of zero or less measures as 0, so a position at or before the start of a line needs
	// no check by the caller.
	if (!font || count <= 0)
		return 0;
	return font->getDimension(text.subString(0, count).c_str()).Width;
}

void CGUIEditBox::calculateScrollPos()
{
	if (!AutoScroll || !getActiveFont())
		return;
	const s32 cursorLine = getLineFromPos(CursorPos);
	setTextRect(cursorLine);

	if (!WordWrap)
	{
		// Only a multi-line box measures within the cursor's own line; otherwise the whole text is
		// the line and the cursor position needs no offset.
		const bool multi = MultiLine && cursorLine >= 0 && cursorLine < static_cast<s32>(WrappedLines.size());
		const core::stringw& lineText = multi ? WrappedLines[cursorLine] : Text;
		const s32 cp = CursorPos - (multi ? LineStarts[cursorLine] : 0);
		IGUIFont* font = getActiveFont();
		// Adding HScrollPos takes back the shift made by setTextRect, so the result does not
		// depend on the present scrolling and repeated calls settle. The cursor's end at 230 in a
		// frame ending at 200 gives 30 each time.
		const s32 cStart = CurrentTextRect.UpperLeftCorner.X + HScrollPos + widthOf(lineText, cp);
		// Room for the cursor sign and a space is kept, so that the cursor at the end of the text
		// is not cut off.
		const s32 cEnd = cStart + font->getDimension(L"_ ").Width;
		if (cEnd > FrameRect.LowerRightCorner.X)
			HScrollPos = cEnd - FrameRect.LowerRightCorner.X;
		else if (cStart < FrameRect.UpperLeftCorner.X)
			HScrollPos = cStart - FrameRect.UpperLeftCorner.X;
		else
			HScrollPos = 0;
	}

	// The vertical scroll works the same way from the unscrolled line: a bottom at 130 in a frame
	// ending at 100 scrolls by 30, and a line that fits brings it back to 0.
	const s32 bottom = CurrentTextRect.LowerRightCorner.Y + VScrollPos;
	const s32 top = CurrentTextRect.UpperLeftCorner.Y + VScrollPos;
	if (bottom > FrameRect.LowerRightCorner.Y)
		VScrollPos = bottom - FrameRect.LowerRightCorner.Y;
	else if (top < FrameRect.UpperLeftCorner.Y)
		VScrollPos = top - FrameRect.UpperLeftCorner.Y;
	else
		VScrollPos = 0;
}

// ---- input

bool CGUIEditBox::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST &&
		    event.GUIEvent.Caller == this)
		{
			// Ends a drag whose button release may never arrive here. The event still goes on to
			// the base class.
			MouseSelecting = false;
			clearSelection();
		}
		else if (event.EventType == EET_KEY_INPUT_EVENT && processKey(event.KeyInput))
			return true;
		else if (event.EventType == EET_MOUSE_INPUT_EVENT && processMouse(event.MouseInput))
			return true;
	}
	return IGUIElement::OnEvent(event);
}

void CGUIEditBox::inputChar(wchar_t c)
{
	if (!isEnabled())
		return;
	// Keys that carry no character arrive as 0 and insert nothing.
	if (c != 0 && (MaxChars == 0 || Text.size() < MaxChars))
	{
		// The typed character takes the place of a selection: with 1 to 3 selected in "abcd",
		// typing X gives "aXd" and puts the cursor at 2. Both ends are read before the selection
		// is cleared.
		const s32 at = hasSelection() ? selectionLow() : CursorPos;
		const s32 resumeAt = hasSelection() ? selectionHigh() : CursorPos;
		core::stringw typed = Text.subString(0, at);
		typed.append(c);
		typed.append(slice(Text, resumeAt, static_cast<s32>(Text.size())));
		Text = typed;
		CursorPos = at + 1;
		BlinkStartTime = os::Timer::getTime();
		clearSelection();
	}
	breakText();
}

bool CGUIEditBox::processKey(const SEvent::SKeyInput& key)
{
	// False means the key was not used, and OnEvent then passes it to the base class. Key releases
	// always go that way.
	if (!key.PressedDown)
		return false;
	bool textChanged = false;
	if (key.Control)
	{
		if (!processControlKey(key, textChanged))
			return false;
	}
	else
	{
		const s32 length = static_cast<s32>(Text.size());
		switch (key.Key)
		{
		case KEY_BACK:
		case KEY_DELETE:
			if (!isEnabled() || length == 0)
				break;
			// A selection is removed as a whole by either key; only without one do Back and Delete
			// differ in the side they take from.
			if (hasSelection())
			{
				const s32 low = selectionLow();
				eraseText(low, selectionHigh());
				CursorPos = low;
			}
			else if (key.Key == KEY_BACK && CursorPos > 0)
			{
				eraseText(CursorPos - 1, CursorPos);
				--CursorPos;
			}
			else if (key.Key == KEY_DELETE && CursorPos < length)
				eraseText(CursorPos, CursorPos + 1);
			if (CursorPos > static_cast<s32>(Text.size()))
				CursorPos = static_cast<s32>(Text.size());
			BlinkStartTime = os::Timer::getTime();
			clearSelection();
			breakText();
			break;
		case KEY_RETURN:
			// A break goes in like any typed character, so it replaces a selection and counts
			// towards the limit. A single-line box reports the key to its parent instead.
			if (MultiLine)
				inputChar(L'\n');
			else
				sendGUIEventToParent(EGET_EDITBOX_ENTER);
			break;
		case KEY_LEFT:
			// The selection is extended before the cursor moves, since extendSelectionTo takes the
			// old cursor as the fixed end. At the start of the text there is nothing to extend.
			if (key.Shift)
			{
				if (CursorPos > 0)
					extendSelectionTo(CursorPos - 1);
			}
			else
				clearSelection();
			if (CursorPos > 0)
				--CursorPos;
			BlinkStartTime = os::Timer::getTime();
			break;
		case KEY_RIGHT:
			if (key.Shift)
			{
				if (CursorPos < length)
					extendSelectionTo(CursorPos + 1);
			}
			else
				clearSelection();
			if (CursorPos < length)
				++CursorPos;
			BlinkStartTime = os::Timer::getTime();
			break;
		case KEY_UP:
		case KEY_DOWN:
			// A box that shows a single line without MultiLine has no use for these keys and
			// leaves them to others.
			if (!MultiLine && !(WordWrap && WrappedLines.size() >= 2))
				return false;
			moveVertically(key.Key == KEY_UP, key.Shift);
			break;
		case KEY_HOME:
		case KEY_END:
			moveToLineEdge(key.Key == KEY_END, key.Shift);
			break;
		case KEY_TAB:
		case KEY_SHIFT:
		case KEY_ESCAPE:
			return false;
		default:
			if (key.Key >= KEY_F1 && key.Key <= KEY_F24)
				return false;
			inputChar(key.Char);
			break;
		}
	}
	// Only the control keys report a change this way; the other editing keys have wrapped already.
	// Wrapping has to come before scrolling, which reads the lines.
	if (textChanged)
		breakText();
	calculateScrollPos();
	return true;
}

bool CGUIEditBox::processControlKey(const SEvent::SKeyInput& key, bool& textChanged)
{
	const s32 length = static_cast<s32>(Text.size());
	switch (key.Key)
	{
	case KEY_KEY_A:
		// The cursor stays where it is; only the selection covers everything.
		SelectionBegin = 0;
		SelectionEnd = length;
		return true;
	case KEY_KEY_C:
		copySelection();
		return true;
	case KEY_KEY_X:
		// Nothing is cut when it could not be copied first, and the text of a password box is kept
		// off the clipboard. The key still counts as handled.
		if (PasswordBox || !OSOperator || !hasSelection())
			return true;
		copySelection();
		// A disabled box still copies the selection but keeps its text.
		if (isEnabled())
		{
			const s32 low = selectionLow();
			eraseText(low, selectionHigh());
			CursorPos = low;
			clearSelection();
			textChanged = true;
		}
		return true;
	case KEY_KEY_V:
		paste();
		textChanged = true;
		return true;
	case KEY_HOME:
		// The selection is set from the old cursor position, so this comes before the cursor
		// moves.
		if (key.Shift)
		{
			SelectionBegin = 0;
			SelectionEnd = CursorPos;
		}
		else
			clearSelection();
		CursorPos = 0;
		return true;
	case KEY_END:
		if (key.Shift)
		{
			SelectionBegin = CursorPos;
			SelectionEnd = length;
		}
		else
			clearSelection();
		CursorPos = length;
		return true;
	default:
		return false;
	}
}

void CGUIEditBox::copySelection()
{
	if (PasswordBox || !OSOperator || !hasSelection())
		return;
	// The ends are put in order first, because a selection made backwards has its end before its
	// beginning.
	OSOperator->setClipboardText(toClipboard(slice(Text, selectionLow(), selectionHigh())).c_str());
}

void CGUIEditBox::paste()
{
	if (!isEnabled() || !OSOperator)
		return;
	const c8* clipboard = OSOperator->getClipboardText();
	if (!clipboard)
		return;
	const core::stringw pasted = fromClipboard(clipboard);
	const s32 at = hasSelection() ? selectionLow() : CursorPos;
	const s32 resumeAt = hasSelection() ? selectionHigh() : CursorPos;
	core::stringw result = Text.subString(0, at);
	result.append(pasted);
	result.append(slice(Text, resumeAt, static_cast<s32>(Text.size())));
	// A paste goes in whole or not at all: with a limit of 10, adding 3 characters to 8 makes 11
	// and leaves the text as it was. The selection is cleared either way.
	if (MaxChars == 0 || result.size() <= MaxChars)
	{
		Text = result;
		CursorPos = at + static_cast<s32>(pasted.size());
	}
	clearSelection();
}

void CGUIEditBox::moveVertically(bool up, bool shift)
{
	const s32 line = getLineFromPos(CursorPos);
	const s32 lineCount = static_cast<s32>(WrappedLines.size());
	const s32 target = up ? line - 1 : line + 1;
	// Without lines (no font at the last wrap) there is nowhere to move.
	if (line < 0 || line >= lineCount || target < 0 || target >= lineCount)
		return;
	const s32 anchor = !hasSelection() ? CursorPos : (up ? selectionHigh() : selectionLow());
	// The column is counted in characters, not pixels. From position 4 on a line starting at 0,
	// moving down to a long enough line that starts at 6 leads to 10.
	const s32 cp = CursorPos - LineStarts[line];
	const s32 targetStart = LineStarts[target];
	const s32 targetLength = static_cast<s32>(WrappedLines[target].size());
	if (targetLength < cp)
	{
		// Intended: wrong result: the cursor stays on an empty target line, as one before it went to the line above or to -1.
		CursorPos = targetStart + targetLength - 1;
		if (CursorPos < targetStart)
			CursorPos = targetStart;
	}
	else
		CursorPos = targetStart + cp;
	// Intended: wrong result: the end of a line that ends in a break is before the break, as the position past it lay on the next line.
	if (CursorPos > targetStart && CursorPos == targetStart + targetLength &&
	    CursorPos <= static_cast<s32>(Text.size()) && isLineBreak(Text[CursorPos - 1]))
		--CursorPos;
	if (shift)
	{
		SelectionBegin = anchor;
		SelectionEnd = CursorPos;
	}
	else
		clearSelection();
}

void CGUIEditBox::moveToLineEdge(bool toEnd, bool shift)
{
	const s32 length = static_cast<s32>(Text.size());
	s32 target = toEnd ? length : 0;
	const s32 line = getLineFromPos(CursorPos);
	// With wrapped lines the keys work on the cursor's line; a single-line box, or one that has no
	// lines yet, uses the ends of the whole text.
	if (!isSingleLine() && line >= 0 && line < static_cast<s32>(WrappedLines.size()))
	{
		target = LineStarts[line];
		if (toEnd)
		{
			target += static_cast<s32>(WrappedLines[line].size());
			if (target > length)
				target = length;
			if (target > 0 && isLineBreak(Text[target - 1]))
				--target;
		}
	}
	// The old cursor position is needed as the fixed end of a new selection, so the cursor is set
	// afterwards.
	if (shift)
		extendSelectionTo(target);
	else
		clearSelection();
	CursorPos = target;
	BlinkStartTime = os::Timer::getTime();
}

bool CGUIEditBox::processMouse(const SEvent::SMouseInput& mouse)
{
	const bool focused = Environment->hasFocus(this);
	switch (mouse.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		// The press that comes before the box has focus starts a new, empty selection at the
		// pointer and drops the old one.
		if (!focused)
		{
			BlinkStartTime = os::Timer::getTime();
			MouseSelecting = true;
			CursorPos = getCursorPos(mouse.X, mouse.Y);
			SelectionBegin = SelectionEnd = CursorPos;
			break;
		}
		// A press outside the visible part of a focused box is not its own and is passed on.
		if (!AbsoluteClippingRect.isPointInside(core::position2d<s32>(mouse.X, mouse.Y)))
			return false;
		CursorPos = getCursorPos(mouse.X, mouse.Y);
		// The beginning stays fixed while a drag is under way; only the end follows the pointer.
		if (!MouseSelecting)
			SelectionBegin = CursorPos;
		MouseSelecting = true;
		SelectionEnd = CursorPos;
		break;
	case EMIE_MOUSE_MOVED:
		// Moves matter only during a drag. Each one takes the cursor along with the selection's
		// end, and the scrolling below keeps it in view.
		if (!MouseSelecting)
			return false;
		CursorPos = SelectionEnd = getCursorPos(mouse.X, mouse.Y);
		break;
	case EMIE_LMOUSE_LEFT_UP:
		if (!focused)
			return false;
		CursorPos = getCursorPos(mouse.X, mouse.Y);
		if (MouseSelecting)
			SelectionEnd = CursorPos;
		MouseSelecting = false;
		break;
	default:
		return false;
	}
	calculateScrollPos();
	return true;
}

// ---- drawing

void CGUIEditBox::draw()
{
	if (!isVisible())
		return;
	const bool focus = Environment->hasFocus(this);
	IGUISkin* skin = Environment->getSkin();
	if (!skin)
		return;

	// Taken anew at each drawing, so that the frame follows the element when it is moved or
	// resized.
	FrameRect = AbsoluteRect;
	if (Border)
	{
		skin->draw3DSunkenPane(this, skin->getColor(EGDC_WINDOW), false, true, FrameRect, &AbsoluteClippingRect);
		const s32 dx = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
		const s32 dy = skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
		FrameRect.UpperLeftCorner += core::position2d<s32>(dx, dy);
		FrameRect.LowerRightCorner -= core::position2d<s32>(dx, dy);
	}
	core::rect<s32> clip = FrameRect;
	clip.clipAgainst(AbsoluteClippingRect);

	IGUIFont* font = getActiveFont();
	if (!font)
	{
		IGUIElement::draw();
		return;
	}
	// The skin's font can change without a call to this box, so the lines are wrapped again when
	// the font differs from the one used last.
	if (font != LastWrapFont)
		breakText();

	const bool ml = !PasswordBox && (WordWrap || MultiLine);
	const s32 firstSelLine = ml ? getLineFromPos(selectionLow()) : 0;
	const s32 lastSelLine = ml ? getLineFromPos(selectionHigh()) : 0;
	const s32 lineCount = ml ? static_cast<s32>(WrappedLines.size()) : 1;

	core::stringw maskedOrPlain;
	// Keeps the string that was really drawn. In a password box the cursor is then measured along
	// the mask, not along the hidden text.
	const core::stringw* lastDrawn = &Text;
	if (Text.size())
	{
		const bool savedEnabled = OverrideColorEnabled;
		const video::SColor savedColor = OverrideColor;
		// A disabled box borrows the override colour to draw in grey. The saved values are put
		// back after the loop, so the setting itself does not change.
		if (!isEnabled() && !OverrideColorEnabled)
		{
			OverrideColorEnabled = true;
			OverrideColor = skin->getColor(EGDC_GRAY_TEXT);
		}
		for (s32 i = 0; i < lineCount; ++i)
		{
			setTextRect(i);
			const core::stringw* line = &Text;
			s32 start = 0;
			if (PasswordBox)
			{
				maskedOrPlain = L"";
				// One mask character stands for each character of the text, so cursor and
				// selection positions hold for both.
				for (u32 c = 0; c < Text.size(); ++c)
					maskedOrPlain.append(PasswordChar);
				line = &maskedOrPlain;
			}
			else if (ml)
			{
				line = &WrappedLines[i];
				start = LineStarts[i];
			}
			lastDrawn = line;
			font->draw(line->c_str(), CurrentTextRect,
			           OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT), false, true, &clip);

			// The line is already drawn in full; the bar now covers the selected part, and that
			// part is drawn again on top in the highlight colour.
			if (focus && hasSelection() && i >= firstSelLine && i <= lastSelLine)
			{
				const s32 lineLength = static_cast<s32>(line->size());
				s32 lineStartPos = 0, mbegin = 0;
				// The first selected line begins at the selection's low end, the last stops at its
				// high end, and lines between are covered whole. With lines starting at 0 and 3, a
				// selection from 1 to 4 covers the first from 1 on and one character of the
				// second.
				if (i == firstSelLine)
				{
					lineStartPos = selectionLow() - start;
					mbegin = widthOf(*line, lineStartPos);
				}
				s32 lineEndPos = lineLength, mend = widthOf(*line, lineLength);
				if (i == lastSelLine)
				{
					lineEndPos = selectionHigh() - start;
					// The selection may end in spaces dropped at a wrap, which lie past the end of
					// the line.
					if (lineEndPos > lineLength)
						lineEndPos = lineLength;
					mend = widthOf(*line, lineEndPos);
				}
				CurrentTextRect.UpperLeftCorner.X += mbegin;
				// The left side has already moved by mbegin, so that is taken back before mend is
				// added. With the left at 10, mbegin 8 and mend 20, the bar runs from 18 to 30.
				CurrentTextRect.LowerRightCorner.X = CurrentTextRect.UpperLeftCorner.X - mbegin + mend;
				skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), CurrentTextRect, &clip);
				if (lineEndPos > lineStartPos)
					font->draw(slice(*line, lineStartPos, lineEndPos).c_str(), CurrentTextRect,
					           OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_HIGH_LIGHT_TEXT), false,
					           true, &clip);
			}
		}
		OverrideColorEnabled = savedEnabled;
		OverrideColor = savedColor;
	}

	// The cursor shows in the first half of each period. Editing restarts the period, so the
	// cursor is visible right after a key.
	if (focus && (os::Timer::getTime() - BlinkStartTime) % BlinkPeriod < BlinkPeriod / 2)
	{
		s32 cursorLine = 0;
		const core::stringw* line = lastDrawn;
		s32 start = 0;
		if (WordWrap || MultiLine)
		{
			cursorLine = getLineFromPos(CursorPos);
			// The range check covers a box without lines, where the line is -1 and the cursor is
			// measured on the text drawn last.
			if (cursorLine >= 0 && cursorLine < static_cast<s32>(WrappedLines.size()))
			{
				line = &WrappedLines[cursorLine];
				start = LineStarts[cursorLine];
			}
		}
		const s32 cw = widthOf(*line, CursorPos - start);
		setTextRect(cursorLine);
		CurrentTextRect.UpperLeftCorner.X += cw;
		font->draw(L"_", CurrentTextRect, OverrideColorEnabled ? OverrideColor : skin->getColor(EGDC_BUTTON_TEXT),
		           false, true, &clip);
	}
	IGUIElement::draw();
}
// ---- GUI files

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	out->addBool("OverrideColorEnabled", OverrideColorEnabled, false);
	out->addColor("OverrideColor", OverrideColor, false);
	out->addInt("MaxChars", static_cast<s32>(MaxChars), false);
	out->addBool("WordWrap", WordWrap, false);
	out->addBool("MultiLine", MultiLine, false);
	out->addBool("AutoScroll", AutoScroll, false);
	out->addBool("PasswordBox", PasswordBox, false);
	// The attribute is written as a string, so the single character needs a terminator behind it.
	const wchar_t mask[2] = {PasswordChar, 0};
	out->addString("PasswordChar", mask, false);
	out->addEnum("HTextAlign", HTextAlign, GUIAlignmentNames, false);
	out->addEnum("VTextAlign", VTextAlign, GUIAlignmentNames, false);
	IGUIEditBox::serializeAttributes(out, options);
}

void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIEditBox::deserializeAttributes(in, options);
	setOverrideColor(in->getAttributeAsColor("OverrideColor"));
	// setOverrideColor switches the colour on, so the stored flag has to be applied after it.
	enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
	setMax(static_cast<u32>(in->getAttributeAsInt("MaxChars")));
	setWordWrap(in->getAttributeAsBool("WordWrap"));
	setMultiLine(in->getAttributeAsBool("MultiLine"));
	setAutoScroll(in->getAttributeAsBool("AutoScroll"));
	const core::stringw mask = in->getAttributeAsStringW("PasswordChar");
	// Comes after wrap and multi-line, because a password box turns both off and the other order
	// could turn them on again. Without a stored mask character an asterisk is used.
	setPasswordBox(in->getAttributeAsBool("PasswordBox"), mask.size() ? mask[0] : L'*');
	setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
	                 static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}
} // namespace gui
} // namespace zaz
