// TouchScreenBase: the fingers on the screen in eight slots, with region, position, displacement and swipe queries.
#ifndef GAME_INPUT_TOUCH_SCREEN_BASE_H
#define GAME_INPUT_TOUCH_SCREEN_BASE_H

#include "core/IUpdatable.h"
#include "input/Point2D.h"
#include "input/Rct.h"

#include "rect.h"

#include <vector>

class PyDataConstants;

namespace tsbase
{
namespace swipe
{
enum Direction
{
	NONE = 0,
	LEFT = 1,
	RIGHT = 2
};
} // namespace swipe
} // namespace tsbase

//! A slot is free (neither flag), present (both flags), or released but still active until the next update
//! frees it. The finger index is the slot index; indexes outside 0..7 are refused with a warning.
class TouchScreenBase : public IUpdatable
{
public:
	typedef double TimeStamp;
	typedef Point2D<short> Point;

	//! Number of touch slots.
	static constexpr int SLOT_COUNT = 8;
	//! Milliseconds a released slot stays active (the single-precision value of 0.1).
	static const TimeStamp CLEAN_UP_DELAY;
	//! Entries GetAllTouchIDInRegion fills with 0 after the hits.
	static constexpr int REGION_ID_ENTRIES = 5;

	struct _TouchPointInfo
	{
		Point firstPoint;
		Point point;
		Point lastPoint;
		TimeStamp timeStamp = 0;
		bool isActive = false;
		tsbase::swipe::Direction direc = tsbase::swipe::NONE;
		bool isPressed = false;
		long touchID = -1;
	};

	//! `constants` gives the number of slots the bookkeeping walks ("TouchScreen", "MaxInputs"), read on
	//! each pass; it must outlive the tracker.
	explicit TouchScreenBase(const PyDataConstants& constants);
	//! Releases every slot as clear() does.
	~TouchScreenBase() override;

	//! Advances the tracker's clock by ms and settles the slots: released slots older than CLEAN_UP_DELAY
	//! are freed, and the queries then scan up to the highest pressed slot.
	void update(double ms) override;

	virtual short getLeftBound() const = 0;
	virtual short getRightBound() const = 0;
	virtual short getTopBound() const = 0;
	virtual short getBottomBound() const = 0;
	//! The bounds ordered so that left <= right and top <= bottom.
	virtual Rct<short> getDimension() const;
	virtual void getDimension(Rct<short>& r) const;

	// --- Input: `touch` is the finger's index and its slot ---
	virtual void touchBegan(const Point& p, long touch);
	virtual void touchMoved(const Point& p, long touch);
	virtual void touchEnded(const Point& p, long touch);
	virtual void touchCancelled(const Point& p, long touch);

	// --- Queries over the present touches; rectangles include all four edges ---
	virtual bool isRegionPressed(const zaz::core::rect<float>& rect) const;
	//! The lowest slot whose first point lies in rect, or -1.
	virtual long getTouchIDInitiatedInRegion(const zaz::core::rect<float>& rect) const;
	//! The lowest slot whose current point lies in rect, or -1.
	virtual long getTouchIDInRegion(const zaz::core::rect<float>& rect) const;
	virtual int GetNumTouchIDInRegion(const zaz::core::rect<float>& rect) const;
	//! Writes the slots whose current point lies in rect to ids, in slot order and at most capacity of them,
	//! then 0 into the following entries up to the fifth (within capacity). Returns ids.
	virtual long* GetAllTouchIDInRegion(const zaz::core::rect<float>& rect, long* ids, int capacity) const;
	//! The current (first) point of a present touch; null for any other id.
	virtual const Point* getTouchPoint(long touch) const;
	virtual const Point* getFirstTouchPoint(long touch) const;
	//! The last move of a present touch that has left its first point; (0, 0) otherwise.
	virtual Point getTouchDisplacement(long touch) const;
	virtual tsbase::swipe::Direction getSwipeDirection(long touch) const;
	//! The pressed slots, ascending.
	virtual std::vector<long> getTouchIDList() const;

	//! The slot holding the platform id, else the first inactive slot, which takes the id; -1 when all are taken.
	long getID(long id);
	//! Releases every slot: its point becomes (-1, -1) and the next update frees it; queries see nothing.
	void clear();

	//! One slot, for inspection; null outside 0..7.
	const _TouchPointInfo* getSlot(long touch) const;

protected:
	//! Slots the bookkeeping walks: "MaxInputs", cut to 0..8.
	int maxInputs() const;

	_TouchPointInfo m_touchList[SLOT_COUNT];
	TimeStamp m_lastUpdateTimestamp = 0;
	int m_lastTouch = 0;

private:
	static bool isSlotIndex(long touch);
	bool isPresent(long touch) const;
	//! The slot of an input operation; null, with a warning, for an index outside 0..7.
	_TouchPointInfo* inputSlot(long touch, const char* operation);
	void detectSwipe(_TouchPointInfo& slot, const Point& p);
	void freeSlot(_TouchPointInfo& slot);
	void releaseSlots(int slots);

	const PyDataConstants& m_constants;
	mutable bool m_warnedMaxInputs = false;
};

#endif
