// zaz::core::string storage: the inline buffer, exact heap blocks, capacity growth and aliasing texts.
#include "zazString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using zaz::c8;
using zaz::u32;

namespace
{
// Records every heap block the string takes, by element count.
template <typename T>
struct CountingAllocator
{
	// Static, so a test can read the log without reaching the allocator object inside a string; it
	// therefore outlives every test and has to be reset between them.
	static std::vector<size_t> blocks;
	static int live;

	T* allocate(size_t count)
	{
		blocks.push_back(count);
		++live;
		return static_cast<T*>(::operator new(count * sizeof(T)));
	}
	void deallocate(T* ptr)
	{
		// operator delete ignores a null pointer, but the live count must ignore it too, because
		// no allocate() raised it.
		if (ptr)
			--live;
		::operator delete(ptr);
	}
};
template <typename T>
std::vector<size_t> CountingAllocator<T>::blocks;
template <typename T>
int CountingAllocator<T>::live = 0;

typedef zaz::core::string<c8, CountingAllocator<c8>> countedc;
typedef CountingAllocator<c8> Heap;

class StringStorage : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Heap::blocks.clear();
		Heap::live = 0;
	}
	// The test body's local strings are already destroyed when this runs, so a count other than
	// zero means a block was never given back.
	void TearDown() override { EXPECT_EQ(Heap::live, 0) << "a heap block leaked"; }
};

// The two texts straddle the inline limit: 14 characters need 15 elements with the terminator, 15
// characters need 16.
const c8* const Fourteen = "abcdefghijklmn";
const c8* const Fifteen = "abcdefghijklmno";
} // namespace

TEST_F(StringStorage, FourteenCharactersStayInlineAndFifteenTakeAnExactBlock)
{
	{
		// Construction, copy and assignment each get a chance to allocate here, and the log must
		// stay empty so that the block checked below is its first entry.
		countedc s(Fourteen);
		countedc copy(s);
		countedc assigned;
		assigned = s;
		EXPECT_STREQ(copy.c_str(), Fourteen);
		EXPECT_TRUE(Heap::blocks.empty());
	}
	countedc s(Fifteen);
	ASSERT_EQ(Heap::blocks, (std::vector<size_t>{16}));
	EXPECT_EQ(s.size(), 15u);
	EXPECT_STREQ(s.c_str(), Fifteen);
}

TEST_F(StringStorage, NumbersAndShortPiecesNeedNoHeap)
{
	// Spelled as a difference because 2147483648 does not fit an int. The text has 11 characters,
	// and the appended "0" makes 12, still within the 14 that fit inline.
	countedc s(-2147483647 - 1);
	s += 0;
	countedc t("ab");
	t = t + "cd";
	t.append('e');
	t.trim();
	EXPECT_STREQ(s.c_str(), "-21474836480");
	EXPECT_STREQ(t.c_str(), "abcde");
	EXPECT_TRUE(Heap::blocks.empty());
}

TEST_F(StringStorage, OneCharacterAppendsGrowByExactlyOneElement)
{
	countedc s;
	std::vector<u32> capacities;
	for (int i = 0; i < 20; ++i)
	{
		// After append i the string holds i + 1 characters and a terminator, so the capacity is i
		// + 2. The fifteenth append asks for 16 elements and is the first to leave the inline
		// buffer.
		s.append(static_cast<c8>('a' + i));
		capacities.push_back(s.allocated_size());
	}
	EXPECT_EQ(capacities,
	          (std::vector<u32>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
	EXPECT_EQ(Heap::live, 1) << "only the last heap block is held";
	EXPECT_STREQ(s.c_str(), "abcdefghijklmnopqrst");
}

TEST_F(StringStorage, TextAppendsGrowToTheExactSize)
{
	countedc s(Fourteen);
	// 14 + 2 characters and the terminator make 17 elements; the next append makes 18 + 1 = 19.
	s.append("pq");
	EXPECT_EQ(s.allocated_size(), 17u);
	s.append(countedc("rs"));
	EXPECT_EQ(s.allocated_size(), 19u);
	EXPECT_STREQ(s.c_str(), "abcdefghijklmnpqrs");
}

TEST_F(StringStorage, AssigningATextTakesFreshStorageOfExactlyItsSize)
{
	countedc s("a text that is long enough for the heap");
	s = "a shorter text, on the heap";
	EXPECT_EQ(s.allocated_size(), 28u);
	EXPECT_EQ(Heap::blocks.size(), 2u);
	// The log held two blocks, one for each long text; this assignment must release the second
	// without taking a third.
	s = "short";
	EXPECT_EQ(s.allocated_size(), 6u);
	EXPECT_EQ(Heap::live, 0) << "a text of at most 14 characters moves back inline";
	s = static_cast<const c8*>(nullptr);
	EXPECT_EQ(s.size(), 0u);
	EXPECT_STREQ(s.c_str(), "");
}

TEST_F(StringStorage, AssigningATextFromInsideTheStringCopiesItIntact)
{
	countedc heap("0123456789abcdefghij");
	// The source lies in the block being replaced, so its characters must be copied before that
	// block is freed.
	heap = heap.c_str() + 3;
	EXPECT_STREQ(heap.c_str(), "3456789abcdefghij");
	countedc inlined("hello world");
	// Inline, source and destination overlap in the same buffer, six characters apart.
	inlined = inlined.c_str() + 6;
	EXPECT_STREQ(inlined.c_str(), "world");
	inlined = inlined.c_str();
	EXPECT_STREQ(inlined.c_str(), "world");
}

TEST_F(StringStorage, AppendingItselfOrAPartOfItselfWorksAcrossAReallocation)
{
	countedc s("abcdefghij");
	// Going from 10 to 20 characters moves the text from the inline buffer to the heap while the
	// source still points at the old storage.
	s.append(s);
	EXPECT_STREQ(s.c_str(), "abcdefghijabcdefghij");
	EXPECT_EQ(s.size(), 20u);
	s.append(s.c_str() + 15);
	EXPECT_STREQ(s.c_str(), "abcdefghijabcdefghijfghij");
	s += s;
	EXPECT_EQ(std::string(s.c_str()), std::string("abcdefghijabcdefghijfghij") + "abcdefghijabcdefghijfghij");
}

TEST_F(StringStorage, ShrinkingReallocationCutsAndTerminates)
{
	countedc s("0123456789abcdefghij");
	// The count includes the terminator, so 5 elements keep 4 characters, few enough to return
	// inline.
	s.reallocate(5);
	EXPECT_EQ(s.size(), 4u);
	EXPECT_STREQ(s.c_str(), "0123");
	EXPECT_EQ(Heap::live, 0);
	s.reallocate(0); // still room for the terminator
	EXPECT_EQ(s.size(), 0u);
	EXPECT_STREQ(s.c_str(), "");
	s.reserve(40);
	EXPECT_EQ(s.allocated_size(), 40u);
	// A request below the current capacity changes nothing; reserve() does not shrink, unlike
	// reallocate().
	s.reserve(3);
	EXPECT_EQ(s.allocated_size(), 40u);
}

TEST_F(StringStorage, CopiesOwnTheirCharacters)
{
	// Fifteen characters force heap blocks, the case in which copies could end up sharing storage.
	countedc a(Fifteen);
	countedc b(a);
	countedc c;
	c = a;
	a[0] = 'Z';
	EXPECT_EQ(b[0], 'a');
	EXPECT_EQ(c[0], 'a');
	EXPECT_NE(b.c_str(), a.c_str());
}
