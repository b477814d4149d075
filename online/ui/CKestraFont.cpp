// A sprite font of the online UI: UTF-8 decoding, measuring, drawing, shortening, scrolling, numbers, pages.
#include "CKestraFont.h"

#include "CKestraASprite.h"
#include "CKestraGraphics.h"
#include "CKestraIndexedImage.h"
#include "KestraHostServices.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

namespace kestra
{

namespace
{

//! Font codes of the code points 128 to 255: below 128 a character, else a glyph.
const uint8_t kMapCharExt[128] = {
	160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, // U+0080
	160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, // U+0090
	160, 212, 160, 214, 213, 215, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, // U+00A0
	218, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 209, // U+00B0
	161, 162, 163, 164, 165, 160, 160, 210, 166, 167, 168, 169, 170, 171, 172, 173, // U+00C0
	160, 183, 174, 175, 176, 177, 178, 160, 160, 179, 180, 181, 182, 160, 160, 207, // U+00D0
	184, 185, 186, 187, 188, 160, 160, 211, 189, 190, 191, 192, 193, 194, 195, 196, // U+00E0
	160, 206, 197, 198, 199, 200, 201, 160, 160, 202, 203, 204, 205, 57,  48,  34,  // U+00F0
};

//! Glyphs of the code points from 256 up that the font shows.
const struct
{
	int codePoint, glyph;
} kWideGlyphs[] = {{0x2122, 216}, {0x20AC, 213}, {0x2022, 217}};

const int kLineFeed = 10;
const int kSpace = 32;
// Languages: French and Spanish write four digits without a separator; French to Spanish separate with a space.
const int kFrench = 3, kSpanish = 5;
const int kGerman = 2;

//! 64 bits: the magnitude of the smallest int does not fit in an int.
int64_t Magnitude(int n)
{
	return n < 0 ? -static_cast<int64_t>(n) : n;
}

bool IsContinuation(uint8_t byte)
{
	return (byte & 0xC0) == 0x80;
}

int CodeOfPoint(int codePoint)
{
	if (codePoint < 128)
		return codePoint;
	if (codePoint < 256)
		return kMapCharExt[codePoint - 128];
	for (const auto& wide : kWideGlyphs)
		if (wide.codePoint == codePoint)
			return wide.glyph;
	return CKestraFont::kGlyphUnknown;
}

} // namespace

int CKestraFont::GlyphOfCodePoint(int codePoint)
{
	if (codePoint < 0)
		return kGlyphUnknown;
	const Step step = StepOf(CodeOfPoint(codePoint));
	if (step.kind == Step::Space)
		return 0;
	return step.kind == Step::Glyph ? step.glyph : -1;
}

//! White, black, red, yellow, grey, green, blue, orange and cyan.
const int CKestraFont::BrewStringColor[9] = {0xFFFFFF, 0x000000, 0xFF0000, 0xFFFF00, 0x808080,
                                             0x00FF00, 0x0000FF, 0xFF8000, 0x00FFFF};

CKestraFont::CKestraFont() {}

void CKestraFont::SetTextColor(int code)
{
	static const struct
	{
		int code, first, second;
	} kCodes[] = {{2, 0, 0}, {4, 4, 4}, {8, 3, 3}, {16, 0, 4}, {32, 4, 0}};
	int first = 0, second = 1;
	for (const auto& entry : kCodes)
		if (entry.code == code)
		{
			first = entry.first;
			second = entry.second;
		}
	m_textColors[0] = BrewStringColor[first];
	m_textColors[1] = BrewStringColor[second];
}

CKestraFont::~CKestraFont() {}

void CKestraFont::Load(const char* spriteName, const char* imageName)
{
	m_sprite.reset(new CKestraASprite(spriteName, imageName, 1, false));
}

void CKestraFont::InitFont(CKestraASprite* sprite, CKestraIndexedImage* image)
{
	if (sprite != m_sprite.get())
		m_sprite.reset(sprite);
	if (image != m_indexedImage.get())
		m_indexedImage.reset(image);
	if (m_sprite && m_indexedImage)
		m_sprite->SetImage(m_indexedImage.get(), true);
}

CKestraImage* CKestraFont::GetImage() const
{
	return m_sprite ? m_sprite->GetImage() : nullptr;
}

int CKestraFont::SetLineSpacingToDefault()
{
	m_lineSpacing = (m_sprite ? m_sprite->GetModuleHeight(0) : 0) / 2;
	return m_lineSpacing;
}

int CKestraFont::GetLineHeight() const
{
	return m_lineSpacing + (m_sprite ? m_sprite->GetModuleHeight(0) : 0);
}

void CKestraFont::SetSubString(int start, int end)
{
	m_subStart = start;
	m_subEnd = end;
}

int CKestraFont::GetLineBreak(int line) const
{
	return line >= 0 && line < GetLineCount() ? m_breaks[static_cast<size_t>(line)] : -1;
}

// Characters.

int CKestraFont::GetChar(const char* text, int& i)
{
	const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
	const uint8_t lead = s[i];
	// A NUL is no continuation byte, so no sequence reads past the text's end.
	// Intended: wrong result: a four-byte character was read as a three-byte one and a stray byte, two unknown glyphs for one character; it is one character, which the fonts cannot show.
	if (lead >= 0xF0 && lead <= 0xF7 && IsContinuation(s[i + 1]) && IsContinuation(s[i + 2]) &&
	    IsContinuation(s[i + 3]))
	{
		i += 3;
		return kGlyphUnknown;
	}
	if (lead >= 0xE0 && IsContinuation(s[i + 1]) && IsContinuation(s[i + 2]))
	{
		const int codePoint = (lead & 0x0F) * 4096 + (s[i + 1] & 0x3F) * 64 + (s[i + 2] & 0x3F);
		i += 2;
		return CodeOfPoint(codePoint);
	}
	if (lead >= 0xC0 && IsContinuation(s[i + 1]))
	{
		const int codePoint = (lead & 0x3F) * 64 + (s[i + 1] & 0x3F);
		i += 1;
		return CodeOfPoint(codePoint);
	}
	return lead < 128 ? lead : kGlyphUnknown;
}

CKestraFont::Step CKestraFont::StepOf(int code)
{
	if (code >= 128)
		return {Step::Glyph, code};
	if (code == kLineFeed)
		return {Step::LineBreak, 0};
	if (code == kSpace)
		return {Step::Space, 0};
	if (code < kSpace)
		return {Step::Skip, 0};
	return {Step::Glyph, code - kSpace};
}

CKestraFont::Step CKestraFont::Read(const char* text, int& i)
{
	++m_charactersRead;
	return StepOf(GetChar(text, i));
}

int CKestraFont::Advance(const Step& step) const
{
	if (!m_sprite)
		return 0;
	switch (step.kind)
	{
	case Step::Glyph: return m_sprite->GetFrameModuleWidth(0, step.glyph) + m_charSpacing;
	case Step::Space: return m_sprite->GetModuleWidth(0) + m_charSpacing;
	default: return 0;
	}
}

std::vector<std::string> CKestraFont::Characters(const std::string& text)
{
	std::vector<std::string> characters;
	for (int i = 0; i < static_cast<int>(text.size()); ++i)
	{
		const int start = i;
		GetChar(text.c_str(), i);
		characters.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start + 1)));
	}
	return characters;
}

// Measuring.

void CKestraFont::Measure(const char* text, int start, int end)
{
	// A range that ends early reads the text no further: a line of a long page costs its own length.
	const int length = static_cast<int>(end < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(end)));
	start = std::min(std::max(start, 0), length);
	end = end < 0 ? length : std::min(end, length);
	const int moduleHeight = m_sprite ? m_sprite->GetModuleHeight(0) : 0;
	int widest = 0, line = 0;
	m_height = moduleHeight;
	for (int i = start; i < end; ++i)
	{
		const Step step = Read(text, i);
		if (step.kind == Step::LineBreak)
		{
			widest = std::max(widest, line);
			line = 0;
			m_height += m_lineSpacing + moduleHeight;
		}
		else
			line += Advance(step);
	}
	m_width = std::max(widest, line);
}

void CKestraFont::UpdateStringSizeEN(const char* text)
{
	if (text)
		Measure(text, m_subStart, m_subEnd);
}

int CKestraFont::DigitCount(int64_t magnitude) const
{
	int digits = 1;
	while (magnitude >= 10)
	{
		magnitude /= 10;
		++digits;
	}
	return digits;
}

int CKestraFont::SeparatorGlyph() const
{
	const int language = HostServices().language;
	if (language == kGerman)
		return kGlyphPoint;
	return language >= kFrench && language <= kSpanish ? 0 : kGlyphComma;
}

void CKestraFont::MeasureNumber(int64_t magnitude, bool negative)
{
	const int digits = DigitCount(magnitude);
	const int language = HostServices().language;
	m_suppressSeparator = digits == 4 && (language == kFrench || language == kSpanish);
	m_height = m_sprite ? m_sprite->GetModuleHeight(0) : 0;
	int width = 0;
	for (int i = 0; i < digits; ++i, magnitude /= 10)
		width += Advance({Step::Glyph, kGlyphZero + static_cast<int>(magnitude % 10)});
	if (!m_suppressSeparator)
		width += (digits - 1) / 3 * Advance({Step::Glyph, SeparatorGlyph()});
	if (negative)
		width += Advance({Step::Glyph, kGlyphMinus});
	m_width = width;
}

void CKestraFont::UpdateStringSize(int n)
{
	MeasureNumber(Magnitude(n), n < 0);
}

// Drawing.

void CKestraFont::DrawTinted(CKestraGraphics* g, const std::function<void()>& draw) const
{
	g->m_tintImages = true;
	g->m_color = m_fontColor;
	draw();
	g->m_tintImages = false;
}

void CKestraFont::DrawRange(CKestraGraphics* g, const char* text, int start, int end, int x, int y, int anchor,
                            bool lowHyphen)
{
	if (!m_sprite)
		return;
	if (anchor & (CKestraGraphics::kHCenter | CKestraGraphics::kVCenter | CKestraGraphics::kRight |
	              CKestraGraphics::kBottom))
	{
		Measure(text, start, end);
		CKestraGraphics::ApplyAnchor(x, y, m_width, m_height, anchor);
	}
	const int length = static_cast<int>(end < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(end)));
	start = std::min(std::max(start, 0), length);
	end = end < 0 ? length : std::min(end, length);
	const int lineStart = x + (m_charSpacing >> 1);
	int pen = lineStart;
	for (int i = start; i < end; ++i)
	{
		const Step step = Read(text, i);
		if (step.kind == Step::Space)
			pen += m_sprite->GetFrameModuleWidth(0, 0) + m_charSpacing;
		else if (step.kind == Step::LineBreak)
		{
			y += m_lineSpacing + m_sprite->GetFrameModuleHeight(0, 0);
			pen = lineStart;
		}
		else if (step.kind == Step::Glyph)
		{
			if (lowHyphen && step.glyph == kGlyphMinus)
				m_sprite->PaintFModule(g, kGlyphMinus, 0, pen, y + 3, 0);
			else
				m_sprite->PaintFModule(g, 0, step.glyph, pen, y, 0);
			pen += Advance(step);
		}
	}
}

void CKestraFont::DrawStringEN(CKestraGraphics* g, const char* text, int x, int y, int anchor, bool lowHyphen)
{
	if (g && text)
		DrawRange(g, text, m_subStart, m_subEnd, x, y, anchor, lowHyphen);
}

void CKestraFont::DrawString(CKestraGraphics* g, const char* text, int x, int y, int anchor)
{
	if (g && text)
		DrawTinted(g, [&] { DrawStringEN(g, text, x, y, anchor, false); });
}

int CKestraFont::WidthOf(const std::vector<std::string>& characters)
{
	std::string text;
	for (const std::string& character : characters)
		text += character;
	Measure(text.c_str(), 0, -1);
	return m_width;
}

namespace
{

bool IsDot(const std::string& character)
{
	return character == ".";
}

//! A text longer than 3 bytes ending in a space and two dots ends in three dots.
std::string Joined(const std::vector<std::string>& characters)
{
	std::string text;
	for (const std::string& character : characters)
		text += character;
	if (text.size() > 3 && text.compare(text.size() - 3, 3, " ..") == 0)
		text[text.size() - 3] = '.';
	return text;
}

//! The fewest of up to `most` removals after which fitsAfter holds, or `most` when none does. A text only
//! narrows as it loses characters, so the count is found by halving: a long text costs a few measures, not
//! one measure per character.
size_t FewestRemovals(size_t most, const std::function<bool(size_t)>& fitsAfter)
{
	size_t low = 0, high = most;
	while (low < high)
	{
		const size_t middle = low + (high - low) / 2;
		if (fitsAfter(middle))
			high = middle;
		else
			low = middle + 1;
	}
	return low;
}

} // namespace

std::string CKestraFont::ShortenAtEnd(const std::string& text, int maxWidth)
{
	// Intended: corrupted data: texts shortened byte by byte cut a character into bytes that drew as unknown glyphs.
	std::vector<std::string> c = Characters(text);
	if (WidthOf(c) <= maxWidth)
		return Joined(c);
	for (size_t i = c.size() >= 2 ? c.size() - 2 : 0; i < c.size(); ++i)
		c[i] = ".";
	// The characters before the two dots go, last first, while the text is too wide.
	if (c.size() > 3)
	{
		const size_t removed = FewestRemovals(c.size() - 3, [&](size_t count) {
			std::vector<std::string> kept(c.begin(), c.end() - 2 - std::ptrdiff_t(count));
			kept.insert(kept.end(), c.end() - 2, c.end());
			return WidthOf(kept) <= maxWidth;
		});
		c.erase(c.end() - 2 - std::ptrdiff_t(removed), c.end() - 2);
	}
	while (WidthOf(c) > maxWidth)
	{
		const size_t n = c.size();
		if (n > 3)
			c.erase(c.end() - 3); // the character before the two dots
		else if (n >= 2 && IsDot(c[n - 2]) && IsDot(c[n - 1]))
			c.pop_back();
		else if (n >= 2)
			c[n - 2] = c[n - 1] = ".";
		else if (n == 1 && !IsDot(c[0]))
			c[0] = ".";
		else
			break;
	}
	return Joined(c);
}

std::string CKestraFont::ShortenAtStart(const std::string& text, int maxWidth)
{
	std::vector<std::string> c = Characters(text);
	if (WidthOf(c) <= maxWidth)
		return Joined(c);
	c.erase(c.begin());
	for (size_t i = 0; i < c.size() && i < 2; ++i)
		c[i] = ".";
	// The characters after the two dots go, first first, while the text is too wide.
	if (c.size() > 3)
	{
		const size_t removed = FewestRemovals(c.size() - 3, [&](size_t count) {
			std::vector<std::string> kept(c.begin(), c.begin() + 2);
			kept.insert(kept.end(), c.begin() + 2 + std::ptrdiff_t(count), c.end());
			return WidthOf(kept) <= maxWidth;
		});
		c.erase(c.begin() + 2, c.begin() + 2 + std::ptrdiff_t(removed));
	}
	while (WidthOf(c) > maxWidth)
	{
		const size_t n = c.size();
		if (n > 3)
			c.erase(c.begin() + 2); // the character after the two dots
		else if (n >= 2 && IsDot(c[0]) && IsDot(c[1]))
			c.erase(c.begin());
		else if (n >= 2)
			c[0] = c[1] = ".";
		else if (n == 1 && !IsDot(c[0]))
			c[0] = ".";
		else
			break;
	}
	return Joined(c);
}

void CKestraFont::DrawString(CKestraGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
	if (!g || !text)
		return;
	const std::string shortened = ShortenAtEnd(text, maxWidth);
	DrawTinted(g, [&] { DrawRange(g, shortened.c_str(), 0, -1, x, y, anchor, false); });
}

void CKestraFont::DrawStringEx(CKestraGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
	if (!g || !text)
		return;
	const std::string shortened = ShortenAtStart(text, maxWidth);
	DrawTinted(g, [&] { DrawRange(g, shortened.c_str(), 0, -1, x, y, anchor, false); });
}

void CKestraFont::DrawScrollString(CKestraGraphics* g, const char* text, int x, int y, int width)
{
	if (!g || !text || !m_sprite)
		return;
	// Intended: unsafe input: a scrolling line of a peer's text drew outside the area the screen allowed it.
	// The window inside the caller's clip, which comes back afterwards.
	const CKestraGraphics::ClipRect outer = g->GetClip();
	const int left = std::max<int>(x, outer.left), top = std::max<int>(y, outer.top);
	const int right = std::min<int>(x + width, outer.right);
	const int bottom = std::min<int>(y + m_sprite->GetModuleHeight(0), outer.bottom);
	g->SetClip(left, top, right - left, bottom - top);
	++m_scroll;
	if (m_scroll > width / 2 + m_width || m_scroll < 0)
		m_scroll = 0;
	DrawTinted(g, [&] { DrawStringEN(g, text, x + width / 2 - m_scroll, y, CKestraGraphics::kLeft | CKestraGraphics::kTop, false); });
	g->SetClip(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
}

void CKestraFont::DrawNumber(CKestraGraphics* g, int n, int x, int y, int anchor)
{
	if (!g || !m_sprite)
		return;
	int64_t magnitude = Magnitude(n);
	MeasureNumber(magnitude, false);
	CKestraGraphics::ApplyAnchor(x, y, m_width, m_height, anchor);
	DrawTinted(g, [&] {
		int pen = x + m_width;
		const auto paint = [&](int glyph) {
			pen -= Advance({Step::Glyph, glyph});
			m_sprite->PaintFModule(g, 0, glyph, pen, y, 0);
		};
		for (int digits = 0; digits == 0 || magnitude > 0; ++digits, magnitude /= 10)
		{
			if (digits > 0 && digits % 3 == 0 && !m_suppressSeparator)
				paint(SeparatorGlyph());
			paint(kGlyphZero + static_cast<int>(magnitude % 10));
		}
		if (n < 0)
			paint(kGlyphMinus);
	});
}

// Pages.

void CKestraFont::Wrap(const char* text, int maxWidth, std::vector<int>& breaks)
{
	breaks.clear();
	const int length = static_cast<int>(std::strlen(text));
	int lineWidth = 0, lastSpace = -1, widthAtSpace = 0;
	bool lineHasCharacters = false;
	const auto endLine = [&](int at) {
		breaks.push_back(at);
		lastSpace = -1;
	};
	for (int i = 0; i < length; ++i)
	{
		const int start = i;
		const Step step = Read(text, i);
		if (step.kind == Step::LineBreak)
		{
			endLine(start);
			lineWidth = 0;
			lineHasCharacters = false;
			continue;
		}
		const int advance = Advance(step);
		const int width = lineWidth + advance + (step.kind == Step::Space && advance >= maxWidth ? advance : 0);
		// A character wider than the page stays on an empty line, so that every line takes one at least.
		const bool breaks = width > maxWidth && lineHasCharacters;
		if (breaks && lastSpace >= 0)
		{
			// The line ends at its last space; the characters after it start the next one.
			m_width = widthAtSpace;
			lineWidth = width - widthAtSpace - m_charSpacing;
			endLine(lastSpace);
		}
		else if (breaks)
		{
			endLine(start - 1);
			lineWidth = advance;
		}
		else
			lineWidth = width;
		lineHasCharacters = true;
		if (step.kind == Step::Space)
		{
			lastSpace = start;
			widthAtSpace = lineWidth;
		}
	}
	breaks.push_back(length);
}

int CKestraFont::InitPage(const char* text, int maxWidth)
{
	Wrap(text ? text : "", maxWidth, m_breaks);
	return GetLineCount();
}

int CKestraFont::InitPage(const char* text, int maxWidth, Page& page)
{
	Wrap(text ? text : "", maxWidth, page.breaks);
	return static_cast<int>(page.breaks.size());
}

void CKestraFont::DrawPage(CKestraGraphics* g, const char* text, int x, int y, int anchor, int maxLines)
{
	DrawLines(g, text, m_breaks, x, y, anchor, maxLines);
}

void CKestraFont::DrawPage(CKestraGraphics* g, const char* text, const Page& page, int x, int y, int anchor,
                           int maxLines)
{
	DrawLines(g, text, page.breaks, x, y, anchor, maxLines);
}

void CKestraFont::DrawLines(CKestraGraphics* g, const char* text, const std::vector<int>& breaks, int x, int y,
                            int anchor, int maxLines)
{
	if (!g || !text || !m_sprite)
		return;
	const int count = static_cast<int>(breaks.size());
	const int drawn = maxLines <= 0 || maxLines >= count ? count : maxLines - 1;
	const int h = GetLineHeight();
	if (anchor & CKestraGraphics::kVCenter)
		y -= h * (drawn - 1) / 2;
	else if (anchor & CKestraGraphics::kBottom)
		y += h * (1 - drawn);
	const int length = static_cast<int>(std::strlen(text));
	const CKestraGraphics::ClipRect& clip = g->GetClip();
	DrawTinted(g, [&] {
		// Only the lines that reach into the clip are walked: a long page costs what it shows.
		const int aboveClip = h > 0 ? (clip.top - h - y) / h : 0;
		for (int i = std::max(0, aboveClip); i < drawn; ++i)
		{
			const int lineY = y + i * h;
			if (h > 0 && lineY - h > clip.bottom)
				break;
			if (lineY + h < clip.top || lineY - h > clip.bottom)
				continue;
			// A line ends before a space, a line feed or the text's end, and after any other character.
			const int end = breaks[static_cast<size_t>(i)];
			const char at = end < length ? text[end] : '\0';
			const bool exclusive = at == ' ' || at == '\n' || at == '\0';
			const int start = std::min(i == 0 ? 0 : breaks[static_cast<size_t>(i - 1)] + 1, length);
			DrawRange(g, text, start, std::min(exclusive ? end : end + 1, length), x, lineY, anchor, false);
		}
		if (drawn < count)
			DrawRange(g, "...", 0, -1, x, y + drawn * h, anchor, false);
	});
	m_subStart = m_subEnd = -1;
}

int CKestraFont::LineStart(int line) const
{
	return line == 0 ? 0 : m_breaks[static_cast<size_t>(line - 1)] + 1;
}

void CKestraFont::InitLinkPosition(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out)
{
	if (!text || !out || !m_sprite)
		return;
	// Intended: wrong result: a link is placed where its bytes are drawn after the wrap, not where the wrapping walk first meets them, which put a link that wraps to the next line at the end of the line before it.
	Wrap(text, maxWidth, m_breaks);
	const int lineHeight = m_lineSpacing + m_sprite->GetFrameModuleHeight(0, 0);
	const auto locate = [&](int byte, int* position) {
		// The line that holds the byte, and the width of that line before it.
		int line = 0;
		while (line + 1 < GetLineCount() && byte >= LineStart(line + 1))
			++line;
		Measure(text, LineStart(line), byte);
		position[0] = x + m_width;
		position[1] = y + line * lineHeight;
	};
	const int length = static_cast<int>(std::strlen(text));
	if (linkStart >= 0 && linkStart <= length)
		locate(linkStart, out);
	if (linkEnd >= 0 && linkEnd <= length)
		locate(linkEnd, out + 2);
}

} // namespace kestra
