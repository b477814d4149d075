// Counted and weak references: lifetimes, proxies, self- and cross-assignment.
#include "base/ref_counted.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

#include <gtest/gtest.h>

using swf::smart_ptr;
using swf::weak_ptr;

namespace
{
// The int behind deaths belongs to the test and must outlive the object, because the destructor
// writes through the pointer. m_child is released after the destructor body, so an owner's death
// is counted before any death it causes in its child.
struct counted : swf::ref_counted
{
	explicit counted(int* deaths) : m_deaths(deaths) {}
	~counted() override { ++*m_deaths; }
	int* m_deaths;
	smart_ptr<counted> m_child;
};
} // namespace

TEST(RefCounted, DiesAtTheLastDrop)
{
	int deaths = 0;
	// A new object starts at count zero, so two add_ref calls need two drop_ref calls, and the
	// second drop deletes it.
	counted* object = new counted(&deaths);
	object->add_ref();
	object->add_ref();
	object->drop_ref();
	EXPECT_EQ(deaths, 0);
	object->drop_ref();
	EXPECT_EQ(deaths, 1);
}

TEST(RefCounted, WeakProxyIsMadeOnceAndCountsItsHolders)
{
	int deaths = 0;
	smart_ptr<counted> object = new counted(&deaths);
	swf::weak_proxy* proxy = object->get_weak_proxy();
	EXPECT_EQ(object->get_weak_proxy(), proxy);
	// The 1 is the object's own hold on its proxy. Two weak pointers raise it to 3, and clearing
	// one leaves 2.
	EXPECT_EQ(proxy->get_ref_count(), 1);
	weak_ptr<counted> first = object;
	weak_ptr<counted> second = object.get_ptr();
	EXPECT_EQ(proxy->get_ref_count(), 3);
	second = nullptr;
	EXPECT_EQ(proxy->get_ref_count(), 2);
	EXPECT_EQ(second.get_ptr(), nullptr);
}

TEST(WeakPtr, ReadsNullAfterItsTargetDies)
{
	int deaths = 0;
	weak_ptr<counted> weak;
	weak_ptr<counted> other;
	{
		smart_ptr<counted> object = new counted(&deaths);
		weak = object;
		other = weak;
		EXPECT_EQ(weak.get_ptr(), object.get_ptr());
	}
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(weak.get_ptr(), nullptr);
	EXPECT_EQ(other.get_ptr(), nullptr); // the last reader frees the proxy (checked by the sanitizer build)
}

TEST(SmartPtr, SelfAssignmentKeepsTheCount)
{
	int deaths = 0;
	smart_ptr<counted> a = new counted(&deaths);
	smart_ptr<counted>& alias = a;
	// The target has a single reference here, so releasing it before taking it again would delete
	// it. The raw-pointer assignment and set_ref below must keep the same order.
	a = alias;
	EXPECT_EQ(a->get_ref_count(), 1);
	a = a.get_ptr();
	EXPECT_EQ(a->get_ref_count(), 1);
	a.set_ref(a.get_ptr());
	EXPECT_EQ(deaths, 0);
}

TEST(SmartPtr, CrossAssignmentKeepsCountsRight)
{
	int deaths = 0;
	smart_ptr<counted> a = new counted(&deaths);
	smart_ptr<counted> b = new counted(&deaths);
	a = b;
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(b->get_ref_count(), 2);
	{
		smart_ptr<counted> c = b;
		EXPECT_EQ(b->get_ref_count(), 3);
	}
	EXPECT_EQ(b->get_ref_count(), 2);
	b = nullptr;
	EXPECT_EQ(a->get_ref_count(), 1);
	EXPECT_EQ(deaths, 1);
}

TEST(SmartPtr, NewTargetHeldOnlyByTheOldOneStaysAlive)
{
	int deaths = 0;
	smart_ptr<counted> parent = new counted(&deaths);
	parent->m_child = new counted(&deaths);
	// The raw pointer adds no reference, so m_child alone keeps the child alive until the
	// assignment.
	counted* child = parent->m_child.get_ptr();
	// Dropping the parent first would free the child before it is taken.
	parent = child;
	// The one death is the parent's. Its m_child goes with it, which takes the child from 2
	// references back to 1.
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(parent.get_ptr(), child);
	EXPECT_EQ(child->get_ref_count(), 1);
}
