// MiniStack: a fixed-capacity stack inside its owner; a push on a full stack or a pop of an empty one is refused.
#ifndef GAME_SCRIPT_MINI_STACK_H
#define GAME_SCRIPT_MINI_STACK_H

template <typename T, int N>
struct MiniStack
{
	T elems[N];
	int elemCount = 0;

	static constexpr int Capacity() { return N; }
	bool IsEmpty() const { return elemCount == 0; }
	bool IsFull() const { return elemCount == N; }
	int Count() const { return elemCount; }

	//! False (and nothing stored) when the stack is full.
	bool Push(const T& value)
	{
		if (elemCount >= N)
			return false;
		elems[elemCount++] = value;
		return true;
	}
	//! False (and `out` untouched) when the stack is empty.
	bool Pop(T& out)
	{
		if (elemCount <= 0)
			return false;
		out = elems[--elemCount];
		return true;
	}
	//! The top element; the stack must not be empty.
	T& Top() { return elems[elemCount - 1]; }
	const T& Top() const { return elems[elemCount - 1]; }
	void Clear() { elemCount = 0; }
};

#endif
