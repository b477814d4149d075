// Touch handling of a button set: a tap clicks once the press has lasted a few frames, so the pressed picture
// is always seen.
#include "KestraMenu.h"

KestraMenu::KestraMenu(int originX, int originY) : m_originX(originX), m_originY(originY) {}

void KestraMenu::AddMenuItem(kestra::OvrinObserver* observer, int id, const char* title, kestra::_TouchRect rect)
{
	if (m_count >= kMaxItems)
		return;
	rect.x = int16_t(rect.x + m_originX);
	rect.y = int16_t(rect.y + m_originY);
	m_items[m_count++].reset(new KestraMenuItem(observer, id, rect, title));
}

KestraMenuItem* KestraMenu::GetItem(int i) const
{
	return i >= 0 && i < kSlotCount ? m_items[i].get() : nullptr;
}

KestraMenuItem* KestraMenu::GetItemById(int id) const
{
	for (const std::unique_ptr<KestraMenuItem>& item : m_items)
		if (item && item->GetId() == id)
			return item.get();
	return nullptr;
}

void KestraMenu::SetAllVisible(bool visible)
{
	for (std::unique_ptr<KestraMenuItem>& item : m_items)
		if (item)
			item->SetVisible(visible);
}

void KestraMenu::RemoveAll()
{
	for (std::unique_ptr<KestraMenuItem>& item : m_items)
		item.reset();
	m_count = 0;
	m_pressed = -1;
	m_counter = -1;
	m_touching = false;
}

bool KestraMenu::HandleEvent(kestra::_event event)
{
	switch (event.type)
	{
	case kestra::kTouchPressed:
	case kestra::kTouchHeld:
		return pressOrHold(event.x, event.y);
	case kestra::kTouchReleased:
		return release(event.x, event.y);
	default:
		return false;
	}
}

bool KestraMenu::pressOrHold(int x, int y)
{
	m_pressed = -1;
	bool hit = false;
	// Every slot is visited, so of overlapping items the last one wins.
	for (int i = 0; i < kSlotCount; ++i)
	{
		KestraMenuItem* item = m_items[i].get();
		if (!item)
			continue;
		item->SetSelected(false);
		if (item->IsEnable() && item->GetRect().Contains(x, y))
		{
			m_touching = true;
			m_pressed = i;
			item->SetSelected(true);
			hit = true;
		}
	}
	if (hit)
	{
		// Intended: wrong result: every overlapping hit item stayed selected, so buttons that were not clicked kept their pressed picture.
		for (int i = 0; i < kSlotCount; ++i)
			if (m_items[i] && i != m_pressed)
				m_items[i]->SetSelected(false);
	}
	return hit;
}

bool KestraMenu::release(int x, int y)
{
	m_touching = false;
	if (m_pressed < 0)
		return false;
	// Released off the item: the press stays pending and Update still clicks it.
	if (!m_items[m_pressed]->GetRect().Contains(x, y))
		return false;
	if (m_counter > kClickDelay)
		deliverClick();
	return true;
}

bool KestraMenu::Update()
{
	if (m_pressed < 0)
		return false;
	++m_counter;
	if (m_touching || m_counter <= kClickDelay)
		return false;
	deliverClick();
	return true;
}

void KestraMenu::deliverClick()
{
	KestraMenuItem* item = m_items[m_pressed].get();
	item->SetSelected(false);
	m_counter = -1;
	m_pressed = -1;
	item->OnClicked();
}

void KestraMenu::Repaint(KestraStateHandler* handler)
{
	for (int i = 0; i < m_count; ++i)
		m_items[i]->Repaint(handler);
}
