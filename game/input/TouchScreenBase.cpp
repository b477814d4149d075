// The touch tracker's slots: input, the per-frame settling of the slots and the queries.
#include "input/TouchScreenBase.h"

#include "core/Logs.h"
#include "data/PyDataConstants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
// A swipe needs this much horizontal travel from the first point while staying within the vertical tolerance.
const int SWIPE_MIN_HORIZONTAL = 12;
// Inclusive limits measured from the first point. With a touch begun at (100, 50), a move to (111,
// 50) is still undecided, while (112, 54) already counts as a swipe.
const int SWIPE_MAX_VERTICAL = 4;

// All four edges count as inside, so a point on an edge shared by two regions belongs to both.
bool contains(const zaz::core::rect<float>& rect, const TouchScreenBase::Point& p)
{
	const float x = p.x;
	const float y = p.y;
	return rect.UpperLeftCorner.X <= x && x <= rect.LowerRightCorner.X && rect.UpperLeftCorner.Y <= y &&
	       y <= rect.LowerRightCorner.Y;
}
} // namespace

// Widening the float keeps its rounding, so the delay is about 0.1000000015 and not the double
// 0.1.
const TouchScreenBase::TimeStamp TouchScreenBase::CLEAN_UP_DELAY = static_cast<double>(0.1f);

TouchScreenBase::TouchScreenBase(const PyDataConstants& constants)
	: m_constants(constants)
{
}

// The constant table may already be gone at the end, so every slot is released without asking it.
TouchScreenBase::~TouchScreenBase()
{
	releaseSlots(SLOT_COUNT);
}

// The clamp keeps every loop that uses this count inside the slot array: -3 gives 0, and anything
// above SLOT_COUNT gives SLOT_COUNT. The flag limits the warning to once per tracker, since
// update() asks on each call.
int TouchScreenBase::maxInputs() const
{
	const int configured = m_constants.getConstant("TouchScreen", "MaxInputs");
	if (configured > SLOT_COUNT && !m_warnedMaxInputs)
	{
		char line[96];
		std::snprintf(line, sizeof line, "TouchScreen MaxInputs is %d; the tracker has %d slots", configured,
		              SLOT_COUNT);
		Logs::warning(line);
		m_warnedMaxInputs = true;
	}
	return std::clamp(configured, 0, SLOT_COUNT);
}

bool TouchScreenBase::isSlotIndex(long touch)
{
	return touch >= 0 && touch < SLOT_COUNT;
}

bool TouchScreenBase::isPresent(long touch) const
{
	// The index is tested first, so an out-of-range touch never reaches the array.
	return isSlotIndex(touch) && m_touchList[touch].isActive && m_touchList[touch].isPressed;
}

const TouchScreenBase::_TouchPointInfo* TouchScreenBase::getSlot(long touch) const
{
	return isSlotIndex(touch) ? &m_touchList[touch] : nullptr;
}

// The input calls come through here and log a refused index; the queries use the silent check
// instead.
TouchScreenBase::_TouchPointInfo* TouchScreenBase::inputSlot(long touch, const char* operation)
{
	if (isSlotIndex(touch))
		return &m_touchList[touch];
	char line[96];
	std::snprintf(line, sizeof line, "TouchScreen %s: finger %ld ignored, only 0 to %d are tracked", operation, touch,
	              SLOT_COUNT - 1);
	Logs::warning(line);
	return nullptr;
}

void TouchScreenBase::touchBegan(const Point& p, long touch)
{
	_TouchPointInfo* slot = inputSlot(touch, "touchBegan");
	if (!slot)
		return;
	if (m_lastTouch < touch)
		m_lastTouch = static_cast<int>(touch) + 1;
	// A repeated begin on a slot that is still pressed keeps its first point and any swipe already
	// decided.
	if (!slot->isPressed)
	{
		slot->firstPoint = p;
		slot->direc = tsbase::swipe::NONE;
	}
	// On a new touch this is the position left by the slot's previous use, or (-1, -1) after a
	// release; getTouchDisplacement() allows for that.
	slot->lastPoint = slot->point;
	slot->point = p;
	slot->isPressed = true;
	slot->isActive = true;
	// The stamp is the time of the latest update(), not the moment of the event itself.
	slot->timeStamp = m_lastUpdateTimestamp;
}

void TouchScreenBase::touchMoved(const Point& p, long touch)
{
	_TouchPointInfo* slot = inputSlot(touch, "touchMoved");
	// After clear() a finger still held down is ignored here until it begins again.
	if (!slot || !slot->isPressed)
		return;
	slot->lastPoint = slot->point;
	slot->point = p;
	slot->timeStamp = m_lastUpdateTimestamp;
	detectSwipe(*slot, p);
}

// The direction is decided once per touch; a move that strays vertically first just does not decide it yet.
void TouchScreenBase::detectSwipe(_TouchPointInfo& slot, const Point& p)
{
	const int horizontal = std::abs(p.x - slot.firstPoint.x);
	const int vertical = std::abs(p.y - slot.firstPoint.y);
	if (horizontal < SWIPE_MIN_HORIZONTAL || vertical > SWIPE_MAX_VERTICAL || slot.direc != tsbase::swipe::NONE)
		return;
	// The horizontal minimum has ruled out equal x values, so whatever is not to the right is to
	// the left.
	slot.direc = p.x > slot.firstPoint.x ? tsbase::swipe::RIGHT : tsbase::swipe::LEFT;
}

void TouchScreenBase::touchEnded(const Point& p, long touch)
{
	touchCancelled(p, touch);
}

void TouchScreenBase::touchCancelled(const Point&, long touch)
{
	_TouchPointInfo* slot = inputSlot(touch, "touchCancelled");
	if (!slot)
		return;
	freeSlot(*slot);
	if (touch == m_lastTouch + 1)
		--m_lastTouch;
}

void TouchScreenBase::freeSlot(_TouchPointInfo& slot)
{
	slot.isPressed = false;
	slot.isActive = false;
	slot.touchID = -1;
}

void TouchScreenBase::update(double ms)
{
	m_lastUpdateTimestamp += ms;
	const int slots = maxInputs();
	for (int i = 0; i < slots; ++i)
	{
		_TouchPointInfo& slot = m_touchList[i];
		// Slots are visited in ascending order, so a higher pressed slot overrides a lower one:
		// presses in 0 and 2 leave 3, the exclusive end of the region searches. The other branch
		// handles slots that clear() released but left active.
		if (slot.isPressed)
			m_lastTouch = i + 1;
		else if (slot.isActive && slot.timeStamp + CLEAN_UP_DELAY < m_lastUpdateTimestamp)
		{
			freeSlot(slot);
			if (m_lastTouch == i)
				--m_lastTouch;
		}
	}
}

// Looks for the slot already bound to the id before taking the first inactive one, so a finger
// keeps its slot. Binding does not mark the slot active; touchBegan() does. It must therefore
// follow before another new id is requested, or that id gets the same slot. Returns -1 when all
// usable slots are active.
long TouchScreenBase::getID(long id)
{
	const int slots = maxInputs();
	for (int i = 0; i < slots; ++i)
		if (m_touchList[i].touchID == id)
			return i;
	for (int i = 0; i < slots; ++i)
	{
		if (!m_touchList[i].isActive)
		{
			m_touchList[i].touchID = id;
			return i;
		}
	}
	return -1;
}

void TouchScreenBase::clear()
{
	releaseSlots(maxInputs());
}

// isActive and touchID stay set, so a released slot remains bound to its id until update() frees
// it after the delay.
void TouchScreenBase::releaseSlots(int slots)
{
	for (int i = 0; i < slots; ++i)
	{
		m_touchList[i].isPressed = false;
		m_touchList[i].point = Point(-1, -1);
	}
	m_lastTouch = 0;
}

Rct<short> TouchScreenBase::getDimension() const
{
	const short left = getLeftBound();
	const short right = getRightBound();
	const short top = getTopBound();
	const short bottom = getBottomBound();
	return Rct<short>(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

// Unlike the overload returning a value, this one passes the bounds on unsorted, so left may
// exceed right.
void TouchScreenBase::getDimension(Rct<short>& r) const
{
	r = Rct<short>(getLeftBound(), getTopBound(), getRightBound(), getBottomBound());
}

bool TouchScreenBase::isRegionPressed(const zaz::core::rect<float>& rect) const
{
	return getTouchIDInRegion(rect) != -1;
}

long TouchScreenBase::getTouchIDInitiatedInRegion(const zaz::core::rect<float>& rect) const
{
	for (long i = 0; i < m_lastTouch; ++i)
		if (isPresent(i) && contains(rect, m_touchList[i].firstPoint))
			return i;
	return -1;
}

// With several touches inside, the lowest slot index wins, not the earliest touch.
long TouchScreenBase::getTouchIDInRegion(const zaz::core::rect<float>& rect) const
{
	for (long i = 0; i < m_lastTouch; ++i)
		if (isPresent(i) && contains(rect, m_touchList[i].point))
			return i;
	return -1;
}

int TouchScreenBase::GetNumTouchIDInRegion(const zaz::core::rect<float>& rect) const
{
	int count = 0;
	for (long i = 0; i < m_lastTouch; ++i)
		if (isPresent(i) && contains(rect, m_touchList[i].point))
			++count;
	return count;
}

long* TouchScreenBase::GetAllTouchIDInRegion(const zaz::core::rect<float>& rect, long* ids, int capacity) const
{
	int written = 0;
	for (long i = 0; i < m_lastTouch && written < capacity; ++i)
		if (isPresent(i) && contains(rect, m_touchList[i].point))
			ids[written++] = i;
	// Unused entries become 0, which is also a valid slot index, so take the number of real
	// entries from GetNumTouchIDInRegion().
	const int padded = std::min(capacity, REGION_ID_ENTRIES);
	for (; written < padded; ++written)
		ids[written] = 0;
	return ids;
}

const TouchScreenBase::Point* TouchScreenBase::getTouchPoint(long touch) const
{
	return isPresent(touch) ? &m_touchList[touch].point : nullptr;
}

const TouchScreenBase::Point* TouchScreenBase::getFirstTouchPoint(long touch) const
{
	return isPresent(touch) ? &m_touchList[touch].firstPoint : nullptr;
}

// Gives the latest step, not the whole travel: first point (10, 10), then (14, 10), then (20, 10)
// yields (6, 0).
TouchScreenBase::Point TouchScreenBase::getTouchDisplacement(long touch) const
{
	if (!isPresent(touch))
		return Point(0, 0);
	const _TouchPointInfo& slot = m_touchList[touch];
	// A touch that has not moved still has the previous touch's position as its last point; this
	// test keeps that jump from being reported.
	if (slot.point == slot.firstPoint)
		return Point(0, 0);
	return Point(static_cast<short>(slot.point.x - slot.lastPoint.x), static_cast<short>(slot.point.y - slot.lastPoint.y));
}

tsbase::swipe::Direction TouchScreenBase::getSwipeDirection(long touch) const
{
	return isPresent(touch) ? m_touchList[touch].direc : tsbase::swipe::NONE;
}

std::vector<long> TouchScreenBase::getTouchIDList() const
{
	std::vector<long> pressed;
	const int slots = maxInputs();
	for (long i = 0; i < slots; ++i)
		if (m_touchList[i].isPressed)
			pressed.push_back(i);
	return pressed;
}
