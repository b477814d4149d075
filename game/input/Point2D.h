// Point2D: a point of two coordinates of one type, as the touch tracker keeps them.
#ifndef GAME_INPUT_POINT_2D_H
#define GAME_INPUT_POINT_2D_H

template <class T>
class Point2D
{
public:
	Point2D() = default;
	Point2D(T x, T y) : x(x), y(y) {}
	virtual ~Point2D() = default;
	Point2D(const Point2D&) = default;
	Point2D& operator=(const Point2D&) = default;

	bool operator==(const Point2D& other) const { return x == other.x && y == other.y; }
	bool operator!=(const Point2D& other) const { return !(*this == other); }

	T x = 0;
	T y = 0;
};

#endif
