// Scrolling by rows.
#include "KestraScrollList.h"

#include <algorithm>
#include <cstdlib>

// Scrolls a list in pixels: the entry count sizes the thumb, ChangeOffset clamps the offset and
// moves the thumb, and each frame samples the finger's speed or glides on to a row boundary.
void KestraScrollList::SetCount(int n)
{
	count = std::max(n, 0);
	if (Scrolls())
	{
		// With 5 rows of 20 and 10 entries, 10000 / 200 gives 50, half the visible height.
		thumbHeight = std::max(kMinThumb, rows * rows * rowHeight * rowHeight / (count * rowHeight));
		thumbY = 0;
	}
}

void KestraScrollList::ChangeOffset(int value)
{
	const int most = rowHeight * (count - rows);
	offset = value < 0 || count < rows ? 0 : std::min(value, most);
	if (Scrolls())
		thumbY = rows * rowHeight * offset / most;
}

void KestraScrollList::Update()
{
	if (pressed)
	{
		speed = offset - previousOffset;
		previousOffset = offset;
		return;
	}
	if (speed == 0)
		return;
	ChangeOffset(offset + speed);
	if (std::abs(speed) > rows)
		speed += speed > 0 ? -rows : rows;
	else if (offset % rowHeight == 0)
		speed = 0;
	else if (std::abs(speed) > 1)
		speed += speed > 0 ? -1 : 1;
}

std::vector<int> KestraScrollList::Shown() const
{
	std::vector<int> shown;
	for (int i = offset / rowHeight; i < count && i * rowHeight < offset + rows * rowHeight; ++i)
		shown.push_back(i);
	return shown;
}
