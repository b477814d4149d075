// The resource manager's two slots, their precedence, and the named stream's plain-file fallback.
#include "CKestraMemoryStream.h"
#include "CKestraResourceManager.h"
#include "KestraHostServices.h"
#include "TestFolder.h"

#include "fixtures/KestraPakWriter.h"

#include <gtest/gtest.h>

using fixtures::KestraPakWriter;
using kestra::CKestraMemoryStream;
using kestra::CKestraResFile;
using kestra::CKestraResourceManager;

TEST(ResourceManager, SlotRules)
{
	CKestraResFile a, b, c;
	CKestraResourceManager manager;
	manager.AddResFile(&a);
	manager.AddResFile(&a);
	EXPECT_EQ(manager.GetSlot(0), &a);
	EXPECT_EQ(manager.GetSlot(1), nullptr) << "re-adding slot 0's pack changes nothing";
	manager.AddResFile(&b);
	manager.AddResFile(&c);
	EXPECT_EQ(manager.GetSlot(1), &b) << "a third pack is not taken";

	manager.RemoveResFile(&c);
	EXPECT_EQ(manager.GetSlot(0), &a);
	EXPECT_EQ(manager.GetSlot(1), &b);
	manager.RemoveResFile(&a);
	EXPECT_EQ(manager.GetSlot(0), nullptr);
	manager.AddResFile(&b);
	EXPECT_EQ(manager.GetSlot(0), &b) << "an empty slot 0 takes a pack even when slot 1 holds it";
	EXPECT_EQ(manager.GetSlot(1), &b);
	manager.RemoveResFile(&b);
	EXPECT_EQ(manager.GetSlot(0), nullptr);
	EXPECT_EQ(manager.GetSlot(1), &b);
}

TEST(ResourceManager, SlotZeroWinsAndSlotOneIsSearchedNext)
{
	kestra_tests::TestFolder folder;
	KestraPakWriter().add("shared", "first").add("one", "1").saveTo(folder.path("first.pak"));
	KestraPakWriter(KestraPakWriter::Zlib).add("shared", "second").add("two", "22").saveTo(folder.path("second.pak"));
	CKestraResFile first, second;
	ASSERT_EQ(first.Open("first.pak"), 1);
	ASSERT_EQ(second.Open("second.pak"), 1);
	CKestraResourceManager manager;
	manager.AddResFile(&first);
	manager.AddResFile(&second);

	const CKestraResFile::Entry* entry = nullptr;
	CKestraResFile* pack = nullptr;
	int size = -1;
	manager.FindRecord("SHARED", &entry, &pack, size);
	EXPECT_EQ(pack, &first);
	EXPECT_EQ(size, 5);
	manager.FindRecord("two", &entry, &pack, size);
	EXPECT_EQ(pack, &second);
	EXPECT_EQ(size, 2);
	manager.FindRecord("three", &entry, &pack, size);
	EXPECT_EQ(entry, nullptr);
	EXPECT_EQ(size, 0);

	kestra::HostServices().resourceManager = &manager;
	CKestraMemoryStream stream("shared");
	char text[8] = {};
	EXPECT_EQ(stream.Read(text, 8), 5);
	EXPECT_STREQ(text, "first");
}

TEST(ResourceManager, NamedStreamFallsBackToThePlainFile)
{
	kestra_tests::TestFolder folder;
	folder.write("EN.off", std::string("\x01\x00\x02\x00", 4));
	EXPECT_EQ(CKestraMemoryStream("EN.off").GetLength(), 4) << "no manager: plain files only";

	CKestraResFile unopened; // the host registers a font pack that failed to open
	CKestraResourceManager manager;
	manager.AddResFile(&unopened);
	kestra::HostServices().resourceManager = &manager;
	CKestraMemoryStream stream("EN.off");
	EXPECT_EQ(stream.GetLength(), 4);
	EXPECT_EQ(stream.ReadIntLE(), 0x00020001);
	EXPECT_EQ(CKestraMemoryStream("nowhere").GetLength(), 0);
}
