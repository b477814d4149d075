// A button of the online screens.
#include "KestraMenuItem.h"

#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "KestraOvrinObserver.h"
#include "KestraStateHandler.h"

#include <cstring>

namespace
{
// Holds one button's state and draws it: a picture first, then its title over it. Titles are
// copied, so callers may free theirs, and copyText needs a non-null text, which both callers
// check. Title positions are offsets from the rect, while picture positions are passed to the
// sprite as they are, so moving the rect moves the title but not the pictures.
std::unique_ptr<char[]> copyText(const char* text)
{
	std::unique_ptr<char[]> copy(new char[std::strlen(text) + 1]);
	std::strcpy(copy.get(), text);
	return copy;
}
} // namespace

// The title starts at the rect's middle: a rect of 100 by 40 puts it at offset 50, 20.
KestraMenuItem::KestraMenuItem(kestra::OvrinObserver* observer, int id, kestra::_TouchRect rect, const char* title)
    : m_rect(rect), m_observer(observer), m_titleX(rect.w / 2), m_titleY(rect.h / 2), m_titleWidth(rect.w + 2), m_id(id)
{
	if (title)
		m_title = copyText(title);
}

void KestraMenuItem::OnClicked()
{
	if (m_observer)
		m_observer->OnMenuItemClicked(m_id);
}

void KestraMenuItem::SetRect(kestra::_TouchRect rect)
{
	m_rect.x = rect.x;
	m_rect.y = rect.y;
	m_rect.w = rect.w;
	m_rect.h = rect.h;
}

void KestraMenuItem::SetEnable(bool enabled)
{
	// A hidden item ignores this, so it can't be enabled while it is out of sight.
	if (m_visible)
		m_enabled = enabled;
}

void KestraMenuItem::SetVisible(bool visible)
{
	m_visible = visible;
	// Showing an item also enables it, so an earlier SetEnable(false) must be repeated afterwards.
	m_enabled = visible;
}

void KestraMenuItem::SetFont(int font, int lineSpacing)
{
	if (font < 0)
		return;
	m_font = font;
	m_lineSpacing = lineSpacing;
}

void KestraMenuItem::SetTitlePos(int x, int y, int anchor, int width)
{
	m_titleX = x;
	m_titleY = y;
	m_titleAnchor = anchor;
	if (width > 0)
		m_titleWidth = width;
}

void KestraMenuItem::setPicture(std::unique_ptr<Picture>& picture, int sprite, int frame, int x, int y)
{
	if (!picture)
		picture.reset(new Picture);
	*picture = Picture{sprite, frame, x, y};
}

void KestraMenuItem::SetPic(int sprite, int frame, int x, int y)
{
	setPicture(m_picture, sprite, frame, x, y);
}

void KestraMenuItem::SetSelPic(int sprite, int frame, int x, int y)
{
	setPicture(m_pressedPicture, sprite, frame, x, y);
}

void KestraMenuItem::SetTitle(const char* title)
{
	if (title)
		m_title = copyText(title);
}

const KestraMenuItem::Picture* KestraMenuItem::pictureToDraw() const
{
	// A selected item without a usable pressed picture falls back to the normal one.
	if (m_selected && m_pressedPicture && m_pressedPicture->Counts())
		return m_pressedPicture.get();
	if (m_picture && m_picture->Counts())
		return m_picture.get();
	return nullptr;
}

void KestraMenuItem::Repaint(KestraStateHandler* handler)
{
	if (!m_visible)
		return;
	kestra::CKestraGraphics* graphics = handler->GetGraphics();
	if (const Picture* picture = pictureToDraw())
	{
		if (kestra::CKestraASprite* sprite = handler->GetASprite(picture->sprite))
			sprite->PaintFrame(graphics, picture->frame, picture->x, picture->y, 0);
	}
	kestra::CKestraFont* font = handler->GetFont(m_font);
	if (!m_title || !font)
		return;
	// The font comes from the handler, so its spacing is put back after drawing; a negative
	// m_lineSpacing leaves the font's own.
	const int savedSpacing = font->GetLineSpacing();
	if (m_lineSpacing >= 0)
		font->SetLineSpacing(m_lineSpacing);
	font->InitPage(m_title.get(), m_titleWidth);
	font->DrawPage(graphics, m_title.get(), m_rect.x + m_titleX, m_rect.y + m_titleY, m_titleAnchor, 0);
	if (m_lineSpacing >= 0)
		font->SetLineSpacing(savedSpacing);
}
