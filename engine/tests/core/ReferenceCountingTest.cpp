// zaz::IReferenceCounted: grab, drop, the last drop's onDelete and destruction, and the debug name.
#include "IReferenceCounted.h"

#include <gtest/gtest.h>

namespace
{
// Follows one counted object from creation to its last drop. The object reports its end to a
// record owned by the test, so the counters can still be read once the object is gone.
struct SLifeRecord
{
	int onDeleteCalls = 0;
	int destructions = 0;
};

class CCounted : public zaz::IReferenceCounted
{
public:
	explicit CCounted(SLifeRecord& record) : Record(record) { setDebugName("CCounted"); }
	~CCounted() override { ++Record.destructions; }

protected:
	void onDelete() override
	{
		EXPECT_EQ(Record.destructions, 0) << "onDelete must run before the object is destroyed";
		++Record.onDeleteCalls;
	}

private:
	// Held by reference, so the record must outlive the object, whose destructor writes to it.
	SLifeRecord& Record;
};
} // namespace

TEST(ReferenceCounting, LastDropRunsOnDeleteOnceAndDestroys)
{
	SLifeRecord record;
	CCounted* object = new CCounted(record);
	EXPECT_EQ(object->getReferenceCount(), 1);
	EXPECT_STREQ(object->getDebugName(), "CCounted");
	object->grab();
	EXPECT_EQ(object->getReferenceCount(), 2);
	EXPECT_FALSE(object->drop());
	EXPECT_EQ(record.destructions, 0);
	EXPECT_EQ(object->getReferenceCount(), 1);
	// A true result means the object is destroyed, so from here on the test reads just the record.
	EXPECT_TRUE(object->drop());
	EXPECT_EQ(record.onDeleteCalls, 1);
	EXPECT_EQ(record.destructions, 1);
}
