// One button of the online screens: a touch rectangle, an optional title and optional pictures.
#ifndef KESTRA_MENU_ITEM_H
#define KESTRA_MENU_ITEM_H

#include "KestraTouchRect.h"

#include <memory>

class KestraStateHandler;
namespace kestra
{
class OvrinObserver;
}

class KestraMenuItem
{
public:
	KestraMenuItem(kestra::OvrinObserver* observer, int id, kestra::_TouchRect rect, const char* title);
	KestraMenuItem(const KestraMenuItem&) = delete;
	KestraMenuItem& operator=(const KestraMenuItem&) = delete;

	//! Tells the observer that this item was clicked.
	void OnClicked();
	kestra::_TouchRect GetRect() const { return m_rect; }
	//! Replaces the rectangle only; the title's position and width stay.
	void SetRect(kestra::_TouchRect rect);
	//! Has effect only while the item is visible.
	void SetEnable(bool enabled);
	//! A hidden item is also disabled; showing it enables it.
	void SetVisible(bool visible);
	bool IsEnable() const { return m_enabled; }
	bool IsVisible() const { return m_visible; }
	bool IsSelected() const { return m_selected; }
	void SetSelected(bool selected) { m_selected = selected; }
	int GetId() const { return m_id; }
	//! A negative font changes nothing; a line spacing of -1 keeps the font's own.
	void SetFont(int font, int lineSpacing);
	//! The width is changed only when positive.
	void SetTitlePos(int x, int y, int anchor, int width);
	void SetPic(int sprite, int frame, int x, int y);
	void SetSelPic(int sprite, int frame, int x, int y);
	//! Null is ignored.
	void SetTitle(const char* title);
	void Repaint(KestraStateHandler* handler);

private:
	struct Picture
	{
		int sprite = -1;
		int frame = -1;
		int x = 0;
		int y = 0;
		bool Counts() const { return sprite >= 0 && frame >= 0; }
	};

	static void setPicture(std::unique_ptr<Picture>& picture, int sprite, int frame, int x, int y);
	const Picture* pictureToDraw() const;

	kestra::_TouchRect m_rect;
	kestra::OvrinObserver* m_observer;
	std::unique_ptr<char[]> m_title;
	int m_titleX;
	int m_titleY;
	int m_titleAnchor = 3;
	int m_titleWidth;
	bool m_selected = false;
	bool m_enabled = true;
	bool m_visible = true;
	int m_id;
	int m_font = 2;
	int m_lineSpacing = -1;
	std::unique_ptr<Picture> m_picture;
	std::unique_ptr<Picture> m_pressedPicture;
};

#endif
