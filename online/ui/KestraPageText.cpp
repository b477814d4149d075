// A bounded text and its lines, wrapped once.
#include "KestraPageText.h"

#include <cstring>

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

void KestraPageText::Draw(kestra::CKestraGraphics* g, kestra::CKestraFont* font, int width, int x, int y, int anchor,
                          int maxLines)
{
	if (!g || !font)
		return;
	Lines(font, width);
	font->DrawPage(g, m_text.c_str(), m_page, x, y, anchor, maxLines);
}
