// The resource manager's two slots, their precedence, and the named stream's plain-file fallback.
#include "CKestraMemoryStream.h"
#include "CKestraResourceManager.h"
#include "KestraHostServices.h"
#include "TestFolder.h"

#include "fixtures/KestraPakWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using fixtures::KestraPakWriter;
using kestra::CKestraMemoryStream;
using kestra::CKestraResFile;
using kestra::CKestraResourceManager;

// Exercises a manager that holds up to two packs: how its slots fill and empty, which pack answers
// a name, and when a plain file is used instead. Packs are written into a test folder, opened by
// bare name and registered by address. GetResourceAsStream is called on the manager directly,
// whereas a stream built from a name finds the manager through the host services, so those tests
// set that pointer before building the stream.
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

	// The third pack was not taken, so removing it must leave both slots alone.
	manager.RemoveResFile(&c);
	EXPECT_EQ(manager.GetSlot(0), &a);
	EXPECT_EQ(manager.GetSlot(1), &b);
	manager.RemoveResFile(&a);
	// Slot 1's pack does not move down; slot 0 stays empty until the next add.
	EXPECT_EQ(manager.GetSlot(0), nullptr);
	manager.AddResFile(&b);
	EXPECT_EQ(manager.GetSlot(0), &b) << "an empty slot 0 takes a pack even when slot 1 holds it";
	EXPECT_EQ(manager.GetSlot(1), &b);
	// With the same pack in both slots, one removal empties slot 0 and leaves slot 1.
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
	// The name differs in case from the one written, and the two packs' records differ in length
	// (5 and 6), so the size also shows which one answered.
	manager.FindRecord("SHARED", &entry, &pack, size);
	EXPECT_EQ(pack, &first);
	EXPECT_EQ(size, 5);
	manager.FindRecord("two", &entry, &pack, size);
	EXPECT_EQ(pack, &second);
	EXPECT_EQ(size, 2);
	// A miss resets the outputs: the entry left from "two" becomes null and the size 0.
	manager.FindRecord("three", &entry, &pack, size);
	EXPECT_EQ(entry, nullptr);
	EXPECT_EQ(size, 0);

	kestra::HostServices().resourceManager = &manager;
	CKestraMemoryStream stream("shared");
	char text[8] = {};
	// Asking for 8 bytes of a 5-byte record returns 5. The zeroed buffer supplies the terminator
	// that the string comparison needs.
	EXPECT_EQ(stream.Read(text, 8), 5);
	EXPECT_STREQ(text, "first");
}

TEST(ResourceManager, NamedStreamFallsBackToThePlainFile)
{
	kestra_tests::TestFolder folder;
	// The explicit length keeps the zero bytes, which would otherwise end the string after its
	// first character.
	folder.write("EN.off", std::string("\x01\x00\x02\x00", 4));
	EXPECT_EQ(CKestraMemoryStream("EN.off").GetLength(), 4) << "no manager: plain files only";

	CKestraResFile unopened; // the host registers a font pack that failed to open
	CKestraResourceManager manager;
	manager.AddResFile(&unopened);
	kestra::HostServices().resourceManager = &manager;
	CKestraMemoryStream stream("EN.off");
	EXPECT_EQ(stream.GetLength(), 4);
	// Bytes 01 00 02 00, lowest first, make 1 + 2 * 65536 = 0x00020001.
	EXPECT_EQ(stream.ReadIntLE(), 0x00020001);
	EXPECT_EQ(CKestraMemoryStream("nowhere").GetLength(), 0);
}

TEST(ResourceManager, ResourceAsStreamComesFromThePacksThenFilesElseNull)
{
	kestra_tests::TestFolder folder;
	KestraPakWriter(KestraPakWriter::Zlib).add("packed", "from the pack").saveTo(folder.path("a.pak"));
	folder.write("loose.txt", "from a file");
	folder.write("empty.txt", "");
	CKestraResFile pack;
	ASSERT_EQ(pack.Open("a.pak"), 1);
	CKestraResourceManager manager;
	manager.AddResFile(&pack);

	struct Case
	{
		const char* name;
		const char* text; // null: no stream
	};
	// An empty file and a missing one must differ: the first gives a stream of length 0, the
	// second gives null, as does a null name.
	const Case cases[] = {
		{"PACKED", "from the pack"},
		{"loose.txt", "from a file"},
		{"empty.txt", ""},
		{"nowhere", nullptr},
		{nullptr, nullptr},
	};
	for (const Case& c : cases)
	{
		// The caller owns the returned stream, so it is held in a unique_ptr.
		std::unique_ptr<CKestraMemoryStream> stream(manager.GetResourceAsStream(c.name));
		if (!c.text)
		{
			EXPECT_EQ(stream, nullptr) << (c.name ? c.name : "null");
			continue;
		}
		ASSERT_NE(stream, nullptr) << c.name;
		EXPECT_EQ(stream->GetPosition(), 0) << c.name;
		std::string text(static_cast<size_t>(stream->GetLength()), '\0');
		EXPECT_EQ(stream->Read(text.data(), stream->GetLength()), stream->GetLength());
		EXPECT_EQ(text, c.text) << c.name;
	}
}

TEST(ResourceManager, UnsettledMethodRecordIsReadPastAndNeverDelivered)
{
	kestra_tests::TestFolder folder;
	std::vector<uint8_t> bytes = KestraPakWriter().add("r", "0123456789").add("s", "abc").build();
	// The method follows the 4-byte count, lowest byte first, so changing this one byte turns
	// method 0 into 2.
	bytes[4] = 2; // the method word
	folder.write("two.pak", bytes);
	CKestraResFile pack;
	ASSERT_EQ(pack.Open("two.pak"), 1);
	const CKestraResFile::Entry* entry = pack.FindRecord("r");
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(pack.GetRecordSize(entry), 10);
	char buffer[16];
	std::memset(buffer, '#', sizeof buffer);
	// The buffer has 16 bytes for a 10-byte record, so the refusal comes from the method and not
	// from lack of room.
	EXPECT_FALSE(pack.ReadRecord(entry, buffer, sizeof buffer));
	EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(16, '#')) << "the destination keeps what it held";

	CKestraResourceManager manager;
	manager.AddResFile(&pack);
	folder.write("s", "plain s");
	std::unique_ptr<CKestraMemoryStream> stream(manager.GetResourceAsStream("s"));
	ASSERT_NE(stream, nullptr);
	// The lengths tell the sources apart: "plain s" has 7 characters, the packed "abc" has 3.
	EXPECT_EQ(stream->GetLength(), 7) << "the plain file stands in for the undeliverable record";
}
