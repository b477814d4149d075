// TouchState: what a carousel remembers of the finger that turns it: the phase of the touch, the direction
// of the drag, and a ring of the last horizontal moves that decides how far a fling carries the wheel.
#ifndef GAME_MENUS_TOUCH_STATE_H
#define GAME_MENUS_TOUCH_STATE_H

#include "input/Point2D.h"
#include "input/TouchScreenBase.h"

struct TouchState
{
	enum ETouchStatus
	{
		TOUCH_STATUS_IDLE = 0,
		TOUCH_STATUS_TOUCHED = 1,
		TOUCH_STATUS_DRAGGED = 2,
		TOUCH_STATUS_SCROLLING_LEFT = 3,
		TOUCH_STATUS_SCROLLING_RIGHT = 4
	};
	static constexpr int RING_SIZE = 5;

	//! Empties the ring of recorded moves.
	void ClearRecords()
	{
		m_numKeyRecords = 0;
		m_currentKeyRecordsIndex = 0;
	}
	//! Appends one frame's move, overwriting the oldest once the ring is full.
	void Record(float distance, float dt)
	{
		m_dragDistance[m_currentKeyRecordsIndex] = distance;
		m_dragDT[m_currentKeyRecordsIndex] = dt;
		m_currentKeyRecordsIndex = (m_currentKeyRecordsIndex + 1) % RING_SIZE;
		if (m_numKeyRecords < RING_SIZE)
			++m_numKeyRecords;
	}
	//! The sum of the recorded moves (pixels, negative leftwards).
	float RecordedDistance() const
	{
		float sum = 0.0f;
		for (int i = 0; i < m_numKeyRecords; ++i)
			sum += m_dragDistance[i];
		return sum;
	}

	ETouchStatus m_touchStatus = TOUCH_STATUS_IDLE;
	ETouchStatus m_dragStatus = TOUCH_STATUS_IDLE;
	ETouchStatus m_previousDragStatus = TOUCH_STATUS_IDLE;
	int m_collectTouchID = -1;
	// A copy: the touch screen frees its slot when the finger lifts.
	TouchScreenBase::Point m_firstTP;
	tsbase::swipe::Direction m_currentSwipeDirection = tsbase::swipe::NONE;
	int m_previousTouchCoordX = 0;
	int m_previousTouchCoordY = 0;
	int m_numKeyRecords = 0;
	int m_currentKeyRecordsIndex = 0;
	float m_dragDistance[RING_SIZE] = {};
	//! Kept beside each move; nothing decides on it.
	float m_dragDT[RING_SIZE] = {};
};

#endif
