// zaz::core::map: the engine's ordered map, a red-black tree balanced by insertion.
#ifndef ZAZ_MAP_H
#define ZAZ_MAP_H

#include "zazTypes.h"

namespace zaz
{
namespace core
{
//! An ordered map from KeyType to ValueType, ordered by the key's < and matched by its ==.
//! It owns its nodes, keys and values; pointer values are not released.
template <class KeyType, class ValueType>
class map
{
public:
	//! One node of the tree: a key, its value and the links. Nodes stay where they are while
	//! other keys come and go, so a node found by find remains valid until its own key is removed.
	class RBTree
	{
	public:
		RBTree* getLeftChild() const { return LeftChild; }
		RBTree* getRightChild() const { return RightChild; }
		RBTree* getParent() const { return Parent; }
		const KeyType& getKey() const { return Key; }
		ValueType& getValue() { return Value; }
		const ValueType& getValue() const { return Value; }
		void setValue(const ValueType& v) { Value = v; }
		bool isRed() const { return IsRed; }
		bool isBlack() const { return !IsRed; }
		bool isRoot() const { return Parent == nullptr; }
		bool isLeftChild() const { return Parent && Parent->LeftChild == this; }
		bool isRightChild() const { return Parent && Parent->RightChild == this; }

	private:
		RBTree(const KeyType& k, const ValueType& v) : Key(k), Value(v) {}

		RBTree* LeftChild = nullptr;
		RBTree* RightChild = nullptr;
		RBTree* Parent = nullptr;
		KeyType Key;
		ValueType Value;
		bool IsRed = true;

		friend class map<KeyType, ValueType>;
	};
	typedef RBTree Node;

	//! What map[key] returns: assigning to it stores a value under the key; reading it gives the
	//! value stored under the key, or a default value when there is none.
	class AccessClass
	{
	public:
		AccessClass& operator=(const ValueType& value)
		{
			Tree.set(Key, value);
			return *this;
		}

		operator ValueType() const
		{
			const Node* node = Tree.find(Key);
			return node ? node->getValue() : ValueType();
		}

	private:
		AccessClass(map& tree, const KeyType& key) : Tree(tree), Key(key) {}

		map& Tree;
		const KeyType& Key;

		friend class map<KeyType, ValueType>;
	};

	map() = default;
	map(const map&) = delete;
	map& operator=(const map&) = delete;
	~map() { clear(); }

	AccessClass operator[](const KeyType& k) { return AccessClass(*this, k); }

	//! Stores value under key: replaces the value of an existing key, else inserts a new node.
	void set(const KeyType& key, const ValueType& value)
	{
		Node* node = find(key);
		if (node)
			node->Value = value;
		else
			insert(key, value);
	}

	//! Inserts key with value; false (and nothing changed) when the key is already present.
	bool insert(const KeyType& key, const ValueType& value)
	{
		Node* node = new Node(key, value);
		if (!attachAsLeaf(node))
		{
			delete node;
			return false;
		}
		++Size;
		rebalanceAfterInsert(node);
		Root->IsRed = false;
		return true;
	}

	//! The node holding key, or null.
	Node* find(const KeyType& key) const
	{
		Node* node = Root;
		while (node)
		{
			if (key == node->Key)
				return node;
			node = key < node->Key ? node->LeftChild : node->RightChild;
		}
		return nullptr;
	}

	//! Removes key and its value; false when the key is not present.
	bool remove(const KeyType& key)
	{
		Node* node = find(key);
		if (!node)
			return false;
		remove(node);
		return true;
	}

	//! Removes a node of this map, deleting its key and value: the node is rotated left until it has no
	//! right child, and its left child takes its place. The tree stays ordered; no colour changes beyond
	//! what the rotations give a new root, so its red-black balance is not restored.
	void remove(Node* node)
	{
		while (node->RightChild)
			rotateLeft(node);
		Node* left = node->LeftChild;
		replaceInParent(node, left);
		if (left && !left->Parent)
			left->IsRed = false;
		delete node;
		--Size;
	}

	//! Deletes every node, children before their parent, without recursion.
	void clear()
	{
		Node* node = Root;
		while (node)
		{
			if (node->LeftChild)
				node = node->LeftChild;
			else if (node->RightChild)
				node = node->RightChild;
			else
			{
				Node* parent = node->Parent;
				if (parent)
				{
					if (parent->LeftChild == node)
						parent->LeftChild = nullptr;
					else
						parent->RightChild = nullptr;
				}
				delete node;
				node = parent;
			}
		}
		Root = nullptr;
		Size = 0;
	}

	u32 size() const { return Size; }
	bool empty() const { return Root == nullptr; }
	Node* getRoot() const { return Root; }

private:
	static bool isRedNode(const Node* n) { return n && n->IsRed; }
	//! Hangs node as a leaf under the last node of its search path; false when its key is present.
	bool attachAsLeaf(Node* node)
	{
		if (!Root)
		{
			Root = node;
			return true;
		}
		Node* at = Root;
		for (;;)
		{
			if (node->Key == at->Key)
				return false;
			Node*& child = node->Key < at->Key ? at->LeftChild : at->RightChild;
			if (!child)
			{
				child = node;
				node->Parent = at;
				return true;
			}
			at = child;
		}
	}

	//! Puts replacement (possibly null) where node hangs from its parent, or at the root.
	void replaceInParent(Node* node, Node* replacement)
	{
		if (!node->Parent)
			Root = replacement;
		else if (node->Parent->LeftChild == node)
			node->Parent->LeftChild = replacement;
		else
			node->Parent->RightChild = replacement;
		if (replacement)
			replacement->Parent = node->Parent;
	}

	void rotateLeft(Node* p)
	{
		Node* r = p->RightChild;
		p->RightChild = r->LeftChild;
		if (r->LeftChild)
			r->LeftChild->Parent = p;
		replaceInParent(p, r);
		if (!r->Parent)
			r->IsRed = false;
		r->LeftChild = p;
		p->Parent = r;
	}

	void rotateRight(Node* p)
	{
		Node* l = p->LeftChild;
		p->LeftChild = l->RightChild;
		if (l->RightChild)
			l->RightChild->Parent = p;
		replaceInParent(p, l);
		if (!l->Parent)
			l->IsRed = false;
		l->RightChild = p;
		p->Parent = l;
	}

	void rebalanceAfterInsert(Node* node)
	{
		while (node != Root && node->Parent->IsRed)
		{
			Node* parent = node->Parent;
			Node* grandparent = parent->Parent;
			const bool parentIsLeft = grandparent->LeftChild == parent;
			Node* uncle = parentIsLeft ? grandparent->RightChild : grandparent->LeftChild;
			if (isRedNode(uncle))
			{
				parent->IsRed = false;
				uncle->IsRed = false;
				grandparent->IsRed = true;
				node = grandparent;
				continue;
			}
			if (parentIsLeft)
			{
				if (node == parent->RightChild)
				{
					node = parent;
					rotateLeft(node);
				}
				node->Parent->IsRed = false;
				grandparent->IsRed = true;
				rotateRight(grandparent);
			}
			else
			{
				if (node == parent->LeftChild)
				{
					node = parent;
					rotateRight(node);
				}
				node->Parent->IsRed = false;
				grandparent->IsRed = true;
				rotateLeft(grandparent);
			}
		}
	}

	Node* Root = nullptr;
	u32 Size = 0;
};
} // namespace core
} // namespace zaz

#endif
