// A bounded text and its lines, wrapped once, drawn inside its box.
#include "KestraPageText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
using kestra::CKestraGraphics;

//! A pixel of room around a box for the halves the anchors round away.
const int kMargin = 1;

int16_t ToInt16(long value)
{
	return int16_t(std::min<long>(std::max<long>(value, INT16_MIN), INT16_MAX));
}

//! The clip narrowed to a box while the object lives; the clip that was set comes back afterwards.
class BoxClip
{
public:
	BoxClip(CKestraGraphics* g, const CKestraGraphics::ClipRect& box) : m_g(g), m_outer(g->GetClip())
	{
		const int left = std::max(box.left, m_outer.left), top = std::max(box.top, m_outer.top);
		const int right = std::min(box.right, m_outer.right), bottom = std::min(box.bottom, m_outer.bottom);
		g->SetClip(left, top, std::max(0, right - left), std::max(0, bottom - top));
	}
	~BoxClip() { m_g->SetClip(m_outer.left, m_outer.top, m_outer.right - m_outer.left, m_outer.bottom - m_outer.top); }
	BoxClip(const BoxClip&) = delete;
	BoxClip& operator=(const BoxClip&) = delete;

private:
	CKestraGraphics* m_g;
	const CKestraGraphics::ClipRect m_outer;
};

//! The text up to its first line break, with two dots when more followed it.
std::string FirstLine(const char* text)
{
	const size_t end = std::strcspn(text, "\n");
	return text[end] ? std::string(text, end) + ".." : std::string(text, end);
}

//! The text from its last line break on, with two dots when more came before it.
std::string LastLine(const char* text)
{
	const char* last = std::strrchr(text, '\n');
	return last ? ".." + std::string(last + 1) : std::string(text);
}
} // namespace

bool KestraPageText::Set(const char* text)
{
	// One byte past the bound tells whether the cut falls inside a character; the rest is never read.
	return Set(text ? std::string_view(text, strnlen(text, m_most + 1)) : std::string_view());
}

bool KestraPageText::Set(std::string_view source)
{
	const std::string_view kept = source.substr(0, kestra::OvrinPayload::BoundedLength(source, m_most));
	if (kept == m_text)
		return false;
	m_text.assign(kept.data(), kept.size());
	m_font = nullptr;
	return true;
}

int KestraPageText::Lines(kestra::CKestraFont* font, int width)
{
	if (!font)
		return 0;
	if (m_font != font || m_width != width)
	{
		m_font = font;
		m_width = width;
		font->InitPage(m_text.c_str(), width, m_page);
	}
	return m_page.LineCount();
}

CKestraGraphics::ClipRect KestraPageText::Box(const kestra::CKestraFont& font, int x, int y, int anchor, int width,
                                              int lines)
{
	long left = x;
	if (anchor & CKestraGraphics::kHCenter)
		left = x - width / 2;
	else if (anchor & CKestraGraphics::kRight)
		left = x - width;
	if (lines <= 0)
		return {ToInt16(left - kMargin), INT16_MIN, ToInt16(left + width + kMargin), INT16_MAX};
	// Each line is a glyph high and a line height below the one before. A text with more lines than the limit
	// shows one line fewer, placed by the anchor as the font places a page, and "..." a line below them: the
	// box holds both the lines of a text that fits and those of a text cut short.
	const long h = font.GetLineHeight(), glyph = h - font.GetLineSpacing(), more = lines > 1 ? 1 : 0;
	long top = y, bottom = y + (lines - 1) * h + glyph;
	if (anchor & CKestraGraphics::kVCenter)
	{
		top = y - h * (lines - 1) / 2 - glyph / 2;
		bottom = y + h * (lines - 1 + more) / 2 + glyph - glyph / 2;
	}
	else if (anchor & CKestraGraphics::kBottom)
	{
		top = y - (lines - 1) * h - glyph;
		bottom = y + more * h;
	}
	return {ToInt16(left - kMargin), ToInt16(top - kMargin), ToInt16(left + width + kMargin), ToInt16(bottom + kMargin)};
}

void KestraPageText::Draw(kestra::CKestraGraphics* g, kestra::CKestraFont* font, int width, int x, int y, int anchor,
                          int maxLines)
{
	if (!g || !font)
		return;
	const BoxClip clip(g, Box(*font, x, y, anchor, width, maxLines));
	Lines(font, width);
	font->DrawPage(g, m_text.c_str(), m_page, x, y, anchor, maxLines);
}

void KestraPageText::DrawLine(kestra::CKestraGraphics* g, kestra::CKestraFont* font, const char* text, int x, int y,
                              int anchor, int maxWidth, size_t keptEnd)
{
	if (!g || !font || !text)
		return;
	const std::string_view whole(text);
	const std::string_view end = whole.substr(whole.size() - std::min(keptEnd, whole.size()));
	// Intended: unsafe input: a name cut to its width was still drawn on as many lines as its line breaks made, over whatever lay below it; it shows one line.
	std::string line = FirstLine(std::string(whole.substr(0, whole.size() - end.size())).c_str());
	if (!end.empty())
	{
		// What comes before the end gives way to it.
		font->UpdateStringSizeEN(std::string(end).c_str());
		line = font->Shortened(line.c_str(), maxWidth - font->GetWidth()) + std::string(end);
	}
	const BoxClip clip(g, Box(*font, x, y, anchor, maxWidth, 1));
	font->DrawString(g, line.c_str(), x, y, anchor, maxWidth);
}

void KestraPageText::DrawLineEnd(kestra::CKestraGraphics* g, kestra::CKestraFont* font, const char* text, int x,
                                 int y, int anchor, int maxWidth)
{
	if (!g || !font || !text)
		return;
	const BoxClip clip(g, Box(*font, x, y, anchor, maxWidth, 1));
	font->DrawStringEx(g, LastLine(text).c_str(), x, y, anchor, maxWidth);
}
