// A text an online screen shows wrapped on a page, kept bounded and wrapped once for as long as it stays the
// same, and drawn inside the box its place, width and line limit make.
#ifndef KESTRA_PAGE_TEXT_H
#define KESTRA_PAGE_TEXT_H

#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "KestraOvrinPayload.h"

#include <cstddef>
#include <string>
#include <string_view>

//! What a screen keeps of a text that a peer or the service supplies, with its wrapped lines. The text is cut,
//! between characters, to a bound; it is wrapped when first measured or drawn and again only when the text, the
//! font or the width changes; drawing walks only the lines that reach into the clip. A long text thus costs its
//! wrap once, and then on each frame the lines the player sees.
//!
//! Such a text is drawn inside its box: the rectangle that its lines, no wider than the width and no more than
//! the line limit, take where the anchor places them (Box). The box clips the drawing on top of the clip the
//! screen has set, so that whatever a peer writes, it never lies over the rest of the screen.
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
	//! Draws the lines as CKestraFont::DrawPage does, at (x, y) with the anchor, inside the box of maxLines lines
	//! (0: all the lines, a page that scrolls inside the clip the screen set). A text with more lines shows
	//! maxLines - 1 of them and then "...".
	void Draw(kestra::CKestraGraphics* g, kestra::CKestraFont* font, int width, int x, int y, int anchor,
	          int maxLines);

	//! One line of a text (null: nothing): up to its first line break, after which two dots show that more
	//! followed, cut at its end whole characters at a time to maxWidth with two dots (CKestraFont::DrawString),
	//! drawn at (x, y) with the anchor inside the box of one line maxWidth wide. The text's last keptEnd bytes
	//! stay whole in view: what comes before them gives way (a name that must not hide the account after it).
	static void DrawLine(kestra::CKestraGraphics* g, kestra::CKestraFont* font, const char* text, int x, int y,
	                     int anchor, int maxWidth, size_t keptEnd = 0);
	//! The text's last line (from its last line break, with two dots before it when more came first) cut at
	//! its start to maxWidth (CKestraFont::DrawStringEx), so that the text's end stays in view.
	static void DrawLineEnd(kestra::CKestraGraphics* g, kestra::CKestraFont* font, const char* text, int x, int y,
	                        int anchor, int maxWidth);

	//! The rectangle that at most `lines` lines of the font, `width` wide, drawn as Draw draws them, take at
	//! (x, y) with the anchor (bits 1 centre, 8 right, 2 middle, 32 bottom); lines 0 reaches as far up and down
	//! as a clip can.
	static kestra::CKestraGraphics::ClipRect Box(const kestra::CKestraFont& font, int x, int y, int anchor, int width,
	                                             int lines);

private:
	size_t m_most;
	std::string m_text;
	kestra::CKestraFont::Page m_page;
	//! The font and width the page was wrapped with; no font: not wrapped yet.
	const kestra::CKestraFont* m_font = nullptr;
	int m_width = 0;
};

#endif
