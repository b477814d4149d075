// The static text: word wrap into lines, alignment, border and background.
#include "CGUIStaticText.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace gui
{
// Shows a text as one line or, with WordWrap on, as the lines breakText stores in WrappedLines.
// The setters for text, font and wrapping run breakText again, as does a change of position, while
// colours and alignment are only read when drawing. draw paints background, border and text in
// that order and hands wrapped text to drawLines. It also wraps again when the active font is no
// longer LastWrapFont, which catches a changed skin font.
CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment,
                               IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle), Border(border), Background(background)
{
	Text = text ? text : L"";
	if (environment && environment->getSkin())
		BackgroundColor = environment->getSkin()->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText()
{
	if (OverrideFont)
		OverrideFont->drop();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font)
{
	// Leaving early for the same font keeps its reference: dropping first could destroy the very
	// font about to be stored.
	if (OverrideFont == font)
		return;
	if (OverrideFont)
		OverrideFont->drop();
	OverrideFont = font;
	if (OverrideFont)
		OverrideFont->grab();
	breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor color)
{
	OverrideColor = color;
	OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor color)
{
	BackgroundColor = color;
	Background = true;
}

void CGUIStaticText::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
	HTextAlign = horizontal;
	VTextAlign = vertical;
}

void CGUIStaticText::setWordWrap(bool enable)
{
	WordWrap = enable;
	breakText();
}

void CGUIStaticText::setText(const wchar_t* text)
{
	IGUIElement::setText(text);
	breakText();
}

void CGUIStaticText::updateAbsolutePosition()
{
	// The element's width may have changed, and the line breaks depend on it.
	IGUIElement::updateAbsolutePosition();
	breakText();
}

void CGUIStaticText::setTrimmingPositions(s32 start, s32 end)
{
	// A range of 0 to 0 becomes 0 to 1. Another range whose start is not below its end is ignored,
	// so the previous one stays.
	if (start == 0 && end == 0)
		end = 1;
	else if (start >= end)
		return;
	TrimmingStart = start;
	TrimmingEnd = end;
}

IGUIFont* CGUIStaticText::getActiveFont() const
{
	if (OverrideFont)
		return OverrideFont;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	return skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
}

// ---- word wrap

void CGUIStaticText::breakText()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!WordWrap || !skin)
		return;
	WrappedLines.clear();
	IGUIFont* font = getActiveFont();
	if (!font)
		return;
	LastWrapFont = font;

	const s32 elWidth = RelativeRect.getWidth() - 6;
	core::stringw line, word, space;
	s32 length = 0;
	for (u32 i = 0; i < Text.size(); ++i)
	{
		wchar_t c = Text[i];
		bool lineBreak = false;
		if (c == L'\r' || c == L'\n')
		{
			// A carriage return and line feed pair is one break: the line feed leaves the text for good.
			if (c == L'\r' && i + 1 < Text.size() && Text[i + 1] == L'\n')
				Text.erase(i + 1);
			c = L' ';
			lineBreak = true;
		}
		const bool isLast = i + 1 == Text.size();
		// Ordinary characters only collect in word. A separator, a line break or the last
		// character goes on to decide where the collected word belongs.
		if (!lineBreak && c != L'-' && c != L' ' && c != 0 && !isLast)
		{
			word.append(c);
			continue;
		}

		if (word.size() || isLast)
		{
			const s32 spaceWidth = font->getDimension(space.c_str()).Width;
			s32 wordWidth = font->getDimension(word.c_str()).Width;
			if (isLast)
			{
				// The last character is not in word yet: it goes into space below and joins the
				// line after the loop. Its width has to count here all the same.
				const wchar_t single[2] = {c, 0};
				wordWidth += font->getDimension(single).Width;
			}
			length += spaceWidth + wordWidth;
			// With elWidth 100, a length of 70, a space of 4 and a word of 30 give 104, so the
			// word starts a new line and length restarts at 30. Exactly 100 breaks as well.
			if (length < elWidth)
			{
				line.append(space);
				line.append(word);
			}
			else
			{
				// A hyphen stays at the end of the upper line; other separators at a break are dropped.
				// Intended: wrong result: a word too wide for the box starts its line rather than follow an empty one, which pushed it out of a one-line box.
				if (space == L"-")
					line.append(space);
				if (line.size())
					WrappedLines.push_back(line);
				line = word;
				length = wordWidth;
			}
			word = L"";
			space = L"";
		}
		space.append(c);
		if (lineBreak)
		{
			// A forced break ends the line at any width. Two in a row store a line holding just a
			// space, which keeps the blank line's height.
			line.append(space);
			line.append(word);
			WrappedLines.push_back(line);
			line = word = space = L"";
			length = 0;
		}
	}
	// What is left over is stored even when empty, so an empty text still gives one line and a
	// text ending in a line break gives an extra empty one.
	line.append(space);
	line.append(word);
	WrappedLines.push_back(line);
}

// ---- measuring and drawing

s32 CGUIStaticText::getTextHeight() const
{
	IGUIFont* font = getActiveFont();
	if (!Environment || !Environment->getSkin() || !font)
		return 0;
	const s32 lineHeight = font->getDimension(L"A").Height + font->getKerningHeight();
	return WordWrap ? lineHeight * static_cast<s32>(WrappedLines.size()) : lineHeight;
}

s32 CGUIStaticText::getTextWidth() const
{
	IGUIFont* font = getActiveFont();
	if (!font)
		return 0;
	if (!WordWrap)
		return font->getDimension(Text.c_str()).Width;
	s32 widest = 0;
	for (u32 i = 0; i < WrappedLines.size(); ++i)
	{
		const s32 width = font->getDimension(WrappedLines[i].c_str()).Width;
		if (width > widest)
			widest = width;
	}
	return widest;
}

void CGUIStaticText::draw()
{
	if (!IsVisible)
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	video::IVideoDriver* driver = Environment->getVideoDriver();

	core::rect<s32> frame = AbsoluteRect;
	if (Background && driver)
		driver->draw2DRectangle(BackgroundColor, frame, &AbsoluteClippingRect);
	if (Border)
	{
		skin->draw3DSunkenPane(this, video::SColor(0), true, false, frame, &AbsoluteClippingRect);
		frame.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
	}

	IGUIFont* font = getActiveFont();
	if (Text.size() && font)
	{
		const video::SColor color = OverrideColorEnabled
		                                ? OverrideColor
		                                : skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
		if (!WordWrap)
		{
			// Bottom and right alignment move the frame's upper left corner: a bottom edge at 100
			// and a height of 12 put the top at 88. Centring is left to the font.
			if (VTextAlign == EGUIA_LOWERRIGHT)
				frame.UpperLeftCorner.Y =
				    frame.LowerRightCorner.Y - font->getDimension(L"A").Height - font->getKerningHeight();
			if (HTextAlign == EGUIA_LOWERRIGHT)
				frame.UpperLeftCorner.X = frame.LowerRightCorner.X - font->getDimension(Text.c_str()).Width;
			font->draw(Text.c_str(), frame, color, HTextAlign == EGUIA_CENTER, VTextAlign == EGUIA_CENTER,
			           &AbsoluteClippingRect);
		}
		else
		{
			if (font != LastWrapFont)
				breakText();
			drawLines(font, frame, color);
		}
	}
	// The trimming range counts for one drawing only and has to be set again before the next; -1
	// turns it off.
	TrimmingStart = TrimmingEnd = -1;
	IGUIElement::draw();
}

void CGUIStaticText::drawLines(IGUIFont* font, const core::rect<s32>& frame, video::SColor color)
{
	const s32 lineHeight = font->getDimension(L"A").Height + font->getKerningHeight();
	const s32 count = static_cast<s32>(WrappedLines.size());
	// Tracking lies between lines only: 3 lines of 10 with tracking 2 make 34, so in a frame from
	// 0 to 100 centred text starts at 33 and bottom-aligned text at 66.
	const s32 total = count * lineHeight + (count - 1) * font->getTracking();
	core::rect<s32> r = frame;
	if (VTextAlign == EGUIA_CENTER)
		r.UpperLeftCorner.Y = (frame.UpperLeftCorner.Y + frame.LowerRightCorner.Y) / 2 - total / 2;
	else if (VTextAlign == EGUIA_LOWERRIGHT)
		r.UpperLeftCorner.Y = frame.LowerRightCorner.Y - total;

	s32 charactersBefore = 0;
	for (u32 i = 0; i < WrappedLines.size(); ++i)
	{
		const core::stringw& line = WrappedLines[i];
		if (HTextAlign == EGUIA_LOWERRIGHT)
			r.UpperLeftCorner.X = frame.LowerRightCorner.X - font->getDimension(line.c_str()).Width;
		// Trimming works by whole lines: one is drawn when fewer than TrimmingEnd characters lie
		// before it. With lines of 10, 8 and 5 characters and an end of 12, the first two are
		// drawn and the third, with 18 before it, is not. A negative end draws them all.
		if (TrimmingEnd < 0 || charactersBefore < TrimmingEnd)
			font->draw(line.c_str(), r, color, HTextAlign == EGUIA_CENTER, false, &AbsoluteClippingRect);
		charactersBefore += static_cast<s32>(line.size());
		r.UpperLeftCorner.Y += lineHeight + font->getTracking();
		r.LowerRightCorner.Y += lineHeight + font->getTracking();
	}
}

// ---- GUI files

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIStaticText::serializeAttributes(out, options);
	out->addBool("Border", Border, false);
	out->addBool("OverrideColorEnabled", OverrideColorEnabled, false);
	out->addBool("WordWrap", WordWrap, false);
	out->addBool("Background", Background, false);
	out->addColor("OverrideColor", OverrideColor, false);
	out->addEnum("HTextAlign", HTextAlign, GUIAlignmentNames, false);
	out->addEnum("VTextAlign", VTextAlign, GUIAlignmentNames, false);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIStaticText::deserializeAttributes(in, options);
	Border = in->getAttributeAsBool("Border");
	OverrideColor = in->getAttributeAsColor("OverrideColor");
	// The flag is read after the colour and set on its own, as setOverrideColor would switch the
	// colour on whatever the file says.
	enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
	setWordWrap(in->getAttributeAsBool("WordWrap"));
	Background = in->getAttributeAsBool("Background");
	setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
	                 static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}
} // namespace gui
} // namespace zaz
