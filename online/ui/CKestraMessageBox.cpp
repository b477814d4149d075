// The online screens' message box: the screen that shows it decides when it opens and closes.
#include "CKestraMessageBox.h"

#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "KestraMenu.h"
#include "KestraStateHandler.h"

#include <cstring>

namespace
{
struct Geometry
{
	int x, y, w, h;
	int frame;
	int textTop;
};
const Geometry kGeometry[] = {
    {99, 85, 280, 150, 20, 90},  // plain notice
    {99, 75, 280, 165, 132, 75}, // tall confirmation box
};
const unsigned kDimColour = 0x80000000;
const int kScreenCentreX = 240;

std::unique_ptr<char[]> copyText(const char* text)
{
	std::unique_ptr<char[]> copy(new char[std::strlen(text) + 1]);
	std::strcpy(copy.get(), text);
	return copy;
}
} // namespace

CKestraMessageBox::CKestraMessageBox(const char* title, const char* text)
{
	SetTitle(title);
	SetText(text);
}

void CKestraMessageBox::SetTitle(const char* title)
{
	if (title)
		m_title = copyText(title);
}

void CKestraMessageBox::SetText(const char* text)
{
	if (text)
	{
		m_text.Set(text);
		m_hasText = true;
	}
	SetButtonType(0);
}

void CKestraMessageBox::SetButtonType(int type)
{
	m_buttonType = type ? 1 : 0;
	const Geometry& g = kGeometry[m_buttonType];
	m_rect = kestra::MakeTouchRect(g.x, g.y, g.w, g.h);
}

void CKestraMessageBox::Repaint(KestraStateHandler* handler)
{
	kestra::CKestraFont* titleFont = handler->GetFont(1);
	kestra::CKestraFont* textFont = handler->GetFont(3);
	kestra::CKestraGraphics* g = handler->GetGraphics();
	kestra::CKestraASprite* sprite = handler->GetASprite(0);
	if (!g || !sprite)
		return;
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->m_color = kDimColour;
	g->m_tintImages = true;
	sprite->PaintFrame(g, 0, 0, 0, 0);
	g->m_tintImages = false;
	const Geometry& geometry = kGeometry[m_buttonType];
	sprite->PaintFrame(g, geometry.frame, 0, 0, 0);
	if (m_title && titleFont)
		titleFont->DrawString(g, m_title.get(), m_rect.x + 40, m_rect.y + 14, 20);
	// Intended: unsafe input: the text is kept as far as a page shows it and wrapped when it changes, where a peer's message of any length was kept whole and wrapped again on every frame, so that each frame's work grew without bound with the text the peer chose.
	if (m_hasText)
		m_text.Draw(g, textFont, m_rect.w - 32, kScreenCentreX, m_rect.y + geometry.textTop, 3, 0);
}

KestraMenu* CKestraMessageBox::GenerateConfirmMenu(kestra::OvrinObserver* observer)
{
	KestraMenu* menu = new KestraMenu(0, 0);
	menu->AddMenuItem(observer, kCancelItem, nullptr, kestra::MakeTouchRect(141, 182, 63, 45));
	menu->AddMenuItem(observer, kConfirmItem, nullptr, kestra::MakeTouchRect(276, 182, 63, 45));
	KestraMenuItem* no = menu->GetItem(0);
	no->SetPic(0, 135, 0, 0);
	no->SetSelPic(0, 136, 0, 0);
	KestraMenuItem* yes = menu->GetItem(1);
	yes->SetPic(0, 133, 0, 0);
	yes->SetSelPic(0, 134, 0, 0);
	return menu;
}
