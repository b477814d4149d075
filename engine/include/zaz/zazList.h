// zaz::core::list: the engine's doubly linked list with one heap node per element.
#ifndef ZAZ_LIST_H
#define ZAZ_LIST_H

#include "zazTypes.h"

namespace zaz
{
namespace core
{
//! A doubly linked list. It owns its nodes; pointer elements are neither dropped nor deleted.
template <class T>
class list
{
private:
	struct SKListNode
	{
		explicit SKListNode(const T& e) : Element(e) {}

		SKListNode* Next = nullptr;
		SKListNode* Prev = nullptr;
		T Element;
	};

public:
	class ConstIterator;

	//! A position in the list; the end position holds no node.
	class Iterator
	{
	public:
		Iterator() = default;

		Iterator& operator++() { Current = Current->Next; return *this; }
		Iterator& operator--() { Current = Current->Prev; return *this; }
		Iterator operator++(int) { Iterator tmp = *this; Current = Current->Next; return tmp; }
		Iterator operator--(int) { Iterator tmp = *this; Current = Current->Prev; return tmp; }

		//! Steps num nodes forward (backward when negative), stopping at the end.
		Iterator& operator+=(s32 num)
		{
			for (; num > 0 && Current; --num)
				Current = Current->Next;
			for (; num < 0 && Current; ++num)
				Current = Current->Prev;
			return *this;
		}
		Iterator& operator-=(s32 num) { return (*this) += -num; }
		Iterator operator+(s32 num) const { Iterator tmp = *this; return tmp += num; }
		Iterator operator-(s32 num) const { Iterator tmp = *this; return tmp += -num; }

		bool operator==(const Iterator& other) const { return Current == other.Current; }
		bool operator!=(const Iterator& other) const { return Current != other.Current; }
		bool operator==(const ConstIterator& other) const { return Current == other.Current; }
		bool operator!=(const ConstIterator& other) const { return Current != other.Current; }

		T& operator*() { return Current->Element; }
		T* operator->() { return &Current->Element; }

	private:
		explicit Iterator(SKListNode* begin) : Current(begin) {}

		SKListNode* Current = nullptr;
		friend class list<T>;
		friend class ConstIterator;
	};

	//! A read-only position in the list.
	class ConstIterator
	{
	public:
		ConstIterator() = default;
		ConstIterator(const Iterator& iter) : Current(iter.Current) {}

		ConstIterator& operator++() { Current = Current->Next; return *this; }
		ConstIterator& operator--() { Current = Current->Prev; return *this; }
		ConstIterator operator++(int) { ConstIterator tmp = *this; Current = Current->Next; return tmp; }
		ConstIterator operator--(int) { ConstIterator tmp = *this; Current = Current->Prev; return tmp; }

		ConstIterator& operator+=(s32 num)
		{
			for (; num > 0 && Current; --num)
				Current = Current->Next;
			for (; num < 0 && Current; ++num)
				Current = Current->Prev;
			return *this;
		}
		ConstIterator& operator-=(s32 num) { return (*this) += -num; }
		ConstIterator operator+(s32 num) const { ConstIterator tmp = *this; return tmp += num; }
		ConstIterator operator-(s32 num) const { ConstIterator tmp = *this; return tmp += -num; }

		bool operator==(const ConstIterator& other) const { return Current == other.Current; }
		bool operator!=(const ConstIterator& other) const { return Current != other.Current; }
		bool operator==(const Iterator& other) const { return Current == other.Current; }
		bool operator!=(const Iterator& other) const { return Current != other.Current; }

		const T& operator*() const { return Current->Element; }
		const T* operator->() const { return &Current->Element; }

	private:
		explicit ConstIterator(SKListNode* begin) : Current(begin) {}

		SKListNode* Current = nullptr;
		friend class list<T>;
		friend class Iterator;
	};

	list() = default;
	list(const list& other) { *this = other; }
	~list() { clear(); }

	//! Replaces the contents by copies of other's elements; assigning a list to itself changes nothing.
	list& operator=(const list& other)
	{
		if (&other == this)
			return *this;
		clear();
		for (const SKListNode* node = other.First; node; node = node->Next)
			push_back(node->Element);
		return *this;
	}

	u32 getSize() const { return Size; }
	bool empty() const { return First == nullptr; }

	//! Frees every node; the elements' pointees are left alone.
	void clear()
	{
		while (First)
		{
			SKListNode* next = First->Next;
			delete First;
			First = next;
		}
		Last = nullptr;
		Size = 0;
	}

	void push_back(const T& element)
	{
		SKListNode* node = new SKListNode(element);
		node->Prev = Last;
		if (Last)
			Last->Next = node;
		else
			First = node;
		Last = node;
		++Size;
	}

	void push_front(const T& element)
	{
		SKListNode* node = new SKListNode(element);
		node->Next = First;
		if (First)
			First->Prev = node;
		else
			Last = node;
		First = node;
		++Size;
	}

	Iterator begin() { return Iterator(First); }
	ConstIterator begin() const { return ConstIterator(First); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator end() const { return ConstIterator(nullptr); }
	Iterator getLast() { return Iterator(Last); }
	ConstIterator getLast() const { return ConstIterator(Last); }

	//! The first and last elements; the list must not be empty.
	T& getFirstElem() { return First->Element; }
	const T& getFirstElem() const { return First->Element; }
	T& getLastElem() { return Last->Element; }
	const T& getLastElem() const { return Last->Element; }

	//! Inserts a copy of element after the node at it (which must not be the end).
	void insert_after(const Iterator& it, const T& element)
	{
		SKListNode* node = new SKListNode(element);
		node->Prev = it.Current;
		node->Next = it.Current->Next;
		if (it.Current->Next)
			it.Current->Next->Prev = node;
		else
			Last = node;
		it.Current->Next = node;
		++Size;
	}

	//! Inserts a copy of element before the node at it (which must not be the end).
	void insert_before(const Iterator& it, const T& element)
	{
		SKListNode* node = new SKListNode(element);
		node->Next = it.Current;
		node->Prev = it.Current->Prev;
		if (it.Current->Prev)
			it.Current->Prev->Next = node;
		else
			First = node;
		it.Current->Prev = node;
		++Size;
	}

	//! Unlinks and frees the node at it; returns the position that followed it.
	Iterator erase(Iterator& it)
	{
		SKListNode* node = it.Current;
		Iterator following(node->Next);
		if (node == First)
			First = node->Next;
		else
			node->Prev->Next = node->Next;
		if (node == Last)
			Last = node->Prev;
		else
			node->Next->Prev = node->Prev;
		delete node;
		it.Current = nullptr;
		--Size;
		return following;
	}

private:
	SKListNode* First = nullptr;
	SKListNode* Last = nullptr;
	u32 Size = 0;
};
} // namespace core
} // namespace zaz

#endif
