// A text an online screen shows wrapped on a page, kept bounded and wrapped once for as long as it stays the same.
#ifndef KESTRA_PAGE_TEXT_H
#define KESTRA_PAGE_TEXT_H

#include "CKestraFont.h"
#include "KestraOvrinPayload.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kestra
{
class CKestraGraphics;
}

//! What a screen keeps of a text that a peer or the service supplies, with its wrapped lines. The text is cut,
//! between characters, to a bound; it is wrapped when first measured or drawn and again only when the text, the
//! font or the width changes; drawing walks only the lines that reach into the clip. A long text thus costs its
//! wrap once, and then on each frame the lines the player sees.
class KestraPageText
{
public:
	//! The most kept of a text a page shows whole.
	static constexpr size_t kMaxBytes = kestra::OvrinPayload::kMaxPageTextBytes;

	explicit KestraPageText(size_t most = kMaxBytes) : m_most(most) {}

	//! Keeps the text (null: empty) cut to the bound; reads no further into it than the bound. True when what
	//! is kept changed, which makes the next measure or draw wrap it again.
	bool Set(const char* text);
	bool Set(std::string_view text);
	const char* c_str() const { return m_text.c_str(); }
	bool Empty() const { return m_text.empty(); }

	//! The number of lines of the text wrapped by the font to the width (wrapped now only when something changed).
	int Lines(kestra::CKestraFont* font, int width);
	//! Draws the lines as CKestraFont::DrawPage does, at (x, y) with the anchor, at most maxLines (0: all).
	void Draw(kestra::CKestraGraphics* g, kestra::CKestraFont* font, int width, int x, int y, int anchor,
	          int maxLines);

private:
	size_t m_most;
	std::string m_text;
	kestra::CKestraFont::Page m_page;
	//! The font and width the page was wrapped with; no font: not wrapped yet.
	const kestra::CKestraFont* m_font = nullptr;
	int m_width = 0;
};

#endif
