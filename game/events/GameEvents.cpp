// The game's event classes whose construction does more than store its arguments.
#include "events/GameEvents.h"

#include "input/AccelerometerSDL.h"

#include <cstring>

void TrickListRows::copy(char (&to)[ROWS][ROW_SIZE], const char (&from)[ROWS][ROW_SIZE])
{
	for (int row = 0; row < ROWS; ++row)
	{
		std::strncpy(to[row], from[row], ROW_SIZE - 1);
		to[row][ROW_SIZE - 1] = '\0';
	}
}

// The accelerometer reports only during a balance: making its start switches it on, its end off.
EvBalanceInit::EvBalanceInit(int ori, int side1, int side2)
	: m_ori(ori)
	, m_side1(side1)
	, m_side2(side2)
{
	EnableAccelerator(true);
}

EvBalanceDeinit::EvBalanceDeinit()
{
	EnableAccelerator(false);
}

EvShowChallengeTrickList::EvShowChallengeTrickList(const char (&rows)[TrickListRows::ROWS][TrickListRows::ROW_SIZE],
                                                   bool arrow)
	: arrow(arrow)
{
	TrickListRows::copy(tricklist, rows);
}

EvRemoveChallengeTrickList::EvRemoveChallengeTrickList(int pos,
                                                       const char (&rows)[TrickListRows::ROWS][TrickListRows::ROW_SIZE],
                                                       bool arrow, bool remove)
	: pos(pos)
	, arrow(arrow)
	, remove(remove)
{
	TrickListRows::copy(tricklist, rows);
}
