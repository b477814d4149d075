// A set of up to nine buttons that turns the screen's touch events into one click per tap.
#ifndef KESTRA_MENU_H
#define KESTRA_MENU_H

#include "KestraMenuItem.h"
#include "KestraTouchEvent.h"

#include <memory>

class KestraMenu
{
public:
	static constexpr int kSlotCount = 10;
	//! Frames a press must have been counted before its release clicks at once.
	static constexpr int kClickDelay = 5;

	KestraMenu(int originX, int originY);
	KestraMenu(const KestraMenu&) = delete;
	KestraMenu& operator=(const KestraMenu&) = delete;

	//! Adds an item with the rect moved by the origin; nothing once nine items exist.
	void AddMenuItem(kestra::OvrinObserver* observer, int id, const char* title, kestra::_TouchRect rect);
	KestraMenuItem* GetItem(int i) const;
	KestraMenuItem* GetItemById(int id) const;
	bool IsEmpty() const { return m_count == 0; }
	void SetAllVisible(bool visible);
	void RemoveAll();
	//! True when the event pressed, held or released on an item.
	bool HandleEvent(kestra::_event event);
	//! Once a frame; true when it delivered a click.
	bool Update();
	void Repaint(KestraStateHandler* handler);

private:
	// A full slot table is one more than the items it accepts: the tenth slot stays empty.
	static constexpr int kMaxItems = kSlotCount - 1;

	bool pressOrHold(int x, int y);
	bool release(int x, int y);
	void deliverClick();

	int m_counter = -1;
	int m_originX;
	int m_originY;
	std::unique_ptr<KestraMenuItem> m_items[kSlotCount];
	int m_count = 0;
	int m_pressed = -1;
	bool m_touching = false;
};

#endif
