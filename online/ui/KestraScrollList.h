// A list that scrolls by whole rows of one height: its entries, the part on screen, the scroll-bar thumb and
// the glide after a flick.
#ifndef KESTRA_SCROLL_LIST_H
#define KESTRA_SCROLL_LIST_H

#include <vector>

struct KestraScrollList
{
	static constexpr int kMinThumb = 10;

	KestraScrollList(int visibleRows, int rowHeight, int top, int barX)
	    : rows(visibleRows), rowHeight(rowHeight), top(top), barX(barX)
	{
	}

	//! The entry count; the thumb fits it when not every entry shows at once.
	void SetCount(int n);
	//! The offset kept within the list, the thumb following it.
	void ChangeOffset(int value);
	//! One frame: the flick's speed while pressed, else the glide to a row boundary.
	void Update();
	int Bottom() const { return top + rows * rowHeight; }
	bool Scrolls() const { return rows < count; }
	//! The entries whose rows are on screen, top first.
	std::vector<int> Shown() const;

	int count = 0;
	int rows;
	int rowHeight;
	int top;
	int barX;
	int thumbHeight = 0;
	int thumbY = 0;
	int offset = 0;
	int previousOffset = 0;
	int lastY = 0;
	bool pressed = false;
	bool moved = false;
	int speed = 0;
};

#endif
