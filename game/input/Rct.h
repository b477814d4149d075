// Rct: a rectangle by its four edges, as the touch tracker reports its bounds.
#ifndef GAME_INPUT_RCT_H
#define GAME_INPUT_RCT_H

template <class T>
class Rct
{
public:
	Rct() = default;
	Rct(T left, T top, T right, T bottom) : left(left), top(top), right(right), bottom(bottom) {}
	virtual ~Rct() = default;
	Rct(const Rct&) = default;
	Rct& operator=(const Rct&) = default;

	bool operator==(const Rct& other) const
	{
		return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
	}

	T left = 0;
	T top = 0;
	T right = 0;
	T bottom = 0;
};

#endif
