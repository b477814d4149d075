// zaz::core::list: the engine's doubly linked list with one heap node per element.
#ifndef ZAZ_LIST_H
#define ZAZ_LIST_H

#include "zazTypes.h"

#include <type_traits>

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

	template <bool IsConst>
	class ListIterator;

public:
	//! A position in the list; the end position holds no node.
	typedef ListIterator<false> Iterator;
	//! A read-only position in the list.
	typedef ListIterator<true> ConstIterator;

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
	template <bool IsConst>
	class ListIterator
	{
		typedef typename std::conditional<IsConst, const T, T>::type Element;

	public:
		ListIterator() = default;
		//! A read-only position from a writable one.
		template <bool OtherConst, typename = typename std::enable_if<IsConst && !OtherConst>::type>
		ListIterator(const ListIterator<OtherConst>& other) : Current(other.Current)
		{
		}

		ListIterator& operator++() { Current = Current->Next; return *this; }
		ListIterator& operator--() { Current = Current->Prev; return *this; }
		ListIterator operator++(int) { ListIterator tmp = *this; Current = Current->Next; return tmp; }
		ListIterator operator--(int) { ListIterator tmp = *this; Current = Current->Prev; return tmp; }

		//! Steps num nodes forward (backward when negative), stopping at the end.
		ListIterator& operator+=(s32 num)
		{
			for (; num > 0 && Current; --num)
				Current = Current->Next;
			for (; num < 0 && Current; ++num)
				Current = Current->Prev;
			return *this;
		}
		ListIterator& operator-=(s32 num) { return (*this) += -num; }
		ListIterator operator+(s32 num) const { ListIterator tmp = *this; return tmp += num; }
		ListIterator operator-(s32 num) const { ListIterator tmp = *this; return tmp += -num; }

		template <bool OtherConst>
		bool operator==(const ListIterator<OtherConst>& other) const { return Current == other.Current; }
		template <bool OtherConst>
		bool operator!=(const ListIterator<OtherConst>& other) const { return Current != other.Current; }

		Element& operator*() const { return Current->Element; }
		Element* operator->() const { return &Current->Element; }

	private:
		explicit ListIterator(SKListNode* node) : Current(node) {}

		SKListNode* Current = nullptr;
		friend class list<T>;
		template <bool>
		friend class ListIterator;
	};

	SKListNode* First = nullptr;
	SKListNode* Last = nullptr;
	u32 Size = 0;
};
} // namespace core
} // namespace zaz

#endif
