// Resource packs: name hashing, lookups in stored and zlib packs, and refusal of damaged packs.
#include "CKestraMemoryStream.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "KestraHostServices.h"
#include "TestFolder.h"

#include "fixtures/KestraPakWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using fixtures::KestraPakWriter;
using kestra::CKestraMemoryStream;
using kestra::CKestraResFile;
using kestra::CKestraResourceManager;

namespace
{

// Checks resource packs from the name hash up to the streams that read them, using packs from
// KestraPakWriter and one built by a Python script. A pack is a count, a method, a table of hash
// and offset pairs with one closing entry, then records that start with their unpacked size.
// Damage to the table makes Open fail, while damage inside a record shows up when that record is
// read. The damage tests build a good pack, overwrite one 32-bit word with PatchU32 and open the
// result through RegisteredPack, which also lets named streams search it.
std::string StreamText(CKestraMemoryStream& stream)
{
	std::string text(static_cast<size_t>(stream.GetLength()), '\0');
	stream.Read(text.data(), stream.GetLength());
	return text;
}

// Writes the value lowest byte first, as the pack stores it: 0x80000000 becomes 00 00 00 80. The
// caller must leave four bytes from the given position, since there is no range check.
void PatchU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

//! A pack registered with the host's resource manager for the length of a test.
struct RegisteredPack
{
	CKestraResFile pack;
	CKestraResourceManager manager;

	// The pack is registered even when it fails to open, so tests can check that lookups through a
	// refused pack find nothing. Tests must look at opened themselves.
	explicit RegisteredPack(const char* name)
	{
		opened = pack.Open(name) == 1;
		manager.AddResFile(&pack);
		kestra::HostServices().resourceManager = &manager;
	}
	// The manager dies with this object, so the host's pointer is cleared first.
	~RegisteredPack() { kestra::HostServices().resourceManager = nullptr; }
	bool opened;
};

} // namespace

TEST(ResourcePack, HashesNamesWhateverTheCaseAndSlash)
{
	struct Case
	{
		const char* name;
		uint32_t hash;
	};
	// The hash is h * 31 + character over the lower-cased name with '/' turned into '\\'. For
	// "A/b": 97, then 97 * 31 + 92 = 3099, then 3099 * 31 + 98 = 96167. Characters count as
	// signed, so byte E9 is -23, which wraps to 0xFFFFFFE9.
	const Case cases[] = {{"", 0u}, {"a", 97u}, {"A/b", 96167u}, {"a\\b", 96167u}, {"\xE9", 0xFFFFFFE9u}};
	for (const Case& c : cases)
		EXPECT_EQ(CKestraResFile::ComputeHash(c.name), c.hash) << c.name;

	const std::string longName(200, 'x');
	EXPECT_EQ(CKestraResFile::ComputeHash(longName.c_str()), CKestraResFile::ComputeHash(longName.substr(0, 127).c_str()))
		<< "only the first 127 characters count";
}

// Carries just the storage method, so the same test body runs on stored and zlib packs.
class PackMethod : public ::testing::TestWithParam<KestraPakWriter::Method>
{
};

TEST_P(PackMethod, FindsEveryNameAndNothingElse)
{
	kestra_tests::TestFolder folder;
	const std::string big(5000, 'z');
	KestraPakWriter writer(GetParam());
	// The length 6 keeps the zero byte after "hello" as part of the record, which shows that
	// contents are not cut at a zero.
	writer.add("menu.bsprite", "MENU").add("fonts/Font1.gtx", big).add("EN.bin", std::string("hello\0", 6));
	ASSERT_TRUE(writer.saveTo(folder.path("kestra_res.pak")));

	RegisteredPack registered("kestra_res.pak");
	ASSERT_TRUE(registered.opened);
	EXPECT_EQ(registered.pack.GetRecordCount(), 3);

	// The names differ from the written ones in case and slash, yet must reach the same records.
	const struct
	{
		const char* name;
		std::string contents;
	} found[] = {{"MENU.BSPRITE", "MENU"}, {"fonts\\font1.GTX", big}, {"en.bin", std::string("hello\0", 6)}};
	for (const auto& f : found)
	{
		CKestraMemoryStream stream(f.name);
		EXPECT_EQ(StreamText(stream), f.contents) << f.name;
	}
	// Near misses: a name without its extension, one with a trailing space, a neighbouring name,
	// and the empty name, whose hash of 0 must not match anything.
	for (const char* absent : {"menu", "menu.bsprite ", "fonts/font2.gtx", ""})
	{
		EXPECT_EQ(registered.pack.FindRecord(absent), nullptr) << absent;
		EXPECT_EQ(CKestraMemoryStream(absent).GetLength(), 0) << absent;
	}
}

INSTANTIATE_TEST_SUITE_P(StoredAndZlib, PackMethod, ::testing::Values(KestraPakWriter::Stored, KestraPakWriter::Zlib));

// The pack format as written by an independent producer: python3 with struct and zlib.
TEST(ResourcePack, ReadsAPackWrittenByPython)
{
	kestra_tests::TestFolder folder;
	// The script sorts records by hash and writes one entry more than there are records. The
	// closing entry's offset is the end of the last record, so a record's packed length is the
	// next offset minus its own. With two records the table ends at 8 + 8 * 3 = 32, where the
	// first record starts.
	folder.write("make_pak.py", std::string(R"PY(
import struct, sys, zlib
def name_hash(name):
    h = 0
    for b in name.lower().replace('/', '\\').encode():
        h = (h * 31 + (b - 256 if b > 127 else b)) & 0xFFFFFFFF
    return h
records = sorted([(name_hash(n), d) for n, d in [('Data/Hello.txt', b'hello world' * 20), ('b', b'')]])
table_end = 8 + 8 * (len(records) + 1)
body = b''
offsets = []
for h, d in records:
    offsets.append(table_end + len(body))
    body += struct.pack('<I', len(d)) + zlib.compress(d)
out = struct.pack('<ii', len(records), 1)
for (h, d), o in zip(records, offsets):
    out += struct.pack('<Ii', h, o)
out += struct.pack('<Ii', 0, table_end + len(body)) + body
open(sys.argv[1], 'wb').write(out)
)PY"));
	const std::string command = "python3 '" + folder.path("make_pak.py") + "' '" + folder.path("py.pak") + "'";
	// The test needs python3 on the machine; without it the command returns non-zero and the test
	// stops here.
	ASSERT_EQ(std::system(command.c_str()), 0) << command;

	RegisteredPack registered("py.pak");
	ASSERT_TRUE(registered.opened);
	CKestraMemoryStream hello("data\\hello.TXT");
	std::string expected;
	for (int i = 0; i < 20; ++i)
		expected += "hello world";
	EXPECT_EQ(StreamText(hello), expected);
	// A record of size 0 is still found, unlike a missing name, which gives a null entry.
	const CKestraResFile::Entry* empty = registered.pack.FindRecord("B");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(registered.pack.GetRecordSize(empty), 0);
	EXPECT_TRUE(registered.pack.ReadRecord(empty, nullptr, 0)) << "an empty zlib record reads as empty";
}

TEST(ResourcePack, OneRecordAndEmptyPacks)
{
	kestra_tests::TestFolder folder;
	KestraPakWriter().add("only", "1").saveTo(folder.path("one.pak"));
	KestraPakWriter().saveTo(folder.path("none.pak"));

	CKestraResFile pack;
	ASSERT_EQ(pack.Open("one.pak"), 1);
	const CKestraResFile::Entry* entry = pack.FindRecord("ONLY");
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(pack.GetRecordSize(entry), 1);
	// The packed size takes in the 4-byte size field: 4 + 1 data byte = 5.
	EXPECT_EQ(pack.GetRecordPackedSize(entry), 5);

	ASSERT_EQ(pack.Open("none.pak"), 1) << "a pack object can be opened again on another file";
	EXPECT_EQ(pack.GetRecordCount(), 0);
	EXPECT_EQ(pack.FindRecord("only"), nullptr);
	pack.Close();
	EXPECT_FALSE(pack.IsOpen());
	// Lookups on a closed pack must return null and not search the old table.
	EXPECT_EQ(pack.FindRecord("only"), nullptr);
}

TEST(ResourcePack, StoredRecordLargerThanItsBufferLeavesTheBufferUntouched)
{
	kestra_tests::TestFolder folder;
	KestraPakWriter().add("ten", "0123456789").saveTo(folder.path("p.pak"));
	CKestraResFile pack;
	ASSERT_EQ(pack.Open("p.pak"), 1);
	char buffer[10];
	std::fill(buffer, buffer + 10, '#');
	// One byte too few refuses the whole record; no first 9 bytes are copied.
	EXPECT_FALSE(pack.ReadRecord(pack.FindRecord("ten"), buffer, 9));
	EXPECT_EQ(std::string(buffer, 10), std::string(10, '#'));
	EXPECT_TRUE(pack.ReadRecord(pack.FindRecord("ten"), buffer, 10));
	EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST(ResourcePack, MissingPackFailsAndLeavesThePackAsItWas)
{
	kestra_tests::TestFolder folder;
	KestraPakWriter().add("kept", "k").saveTo(folder.path("p.pak"));
	CKestraResFile pack;
	ASSERT_EQ(pack.Open("p.pak"), 1);
	EXPECT_EQ(pack.Open("absent.pak"), 0);
	// A file that cannot be found leaves the open pack's table in place, so the earlier record is
	// still there.
	EXPECT_NE(pack.FindRecord("kept"), nullptr);
}

// Each damage makes the pack refuse to open (count 0, nothing found).
TEST(ResourcePack, DamagedTablesAreRefused)
{
	const std::vector<uint8_t> good = KestraPakWriter().add("a", "AAAA").add("b", "BB").add("c", "C").build();
	// Three records and the closing entry fill indexes 0 to 3, so the position of index 4 is the
	// table's end: 8 + 8 * 4 = 40.
	const size_t tableEnd = KestraPakWriter::entryHashPosition(4);
	struct Case
	{
		const char* what;
		size_t at;
		uint32_t value;
	};
	// Count 0x7FFFFFFF needs 2^31 entries of 8 bytes, 2^34 in total, which is 0 in 32 bits. The
	// "offsets out of order" case gives entry 1 the same offset as entry 0 (40), so equal offsets
	// are refused too: they leave no room for a record's size field. The raised hash puts entry 0
	// above the entries that follow it.
	const Case cases[] = {
		{"negative count", 0, 0xFFFFFFFFu},
		{"count past the file", 0, 1000},
		{"count whose table size overflows 32 bits", 0, 0x7FFFFFFFu},
		{"first offset inside the table", KestraPakWriter::entryOffsetPosition(0), static_cast<uint32_t>(tableEnd - 4)},
		{"negative offset", KestraPakWriter::entryOffsetPosition(1), 0x80000000u},
		{"closing offset past the end", KestraPakWriter::entryOffsetPosition(3), static_cast<uint32_t>(good.size() + 1)},
		{"offsets out of order", KestraPakWriter::entryOffsetPosition(1), static_cast<uint32_t>(tableEnd)},
		{"hashes out of order", KestraPakWriter::entryHashPosition(0), 0xFFFFFFF0u},
	};
	for (const Case& c : cases)
	{
		kestra_tests::TestFolder folder;
		std::vector<uint8_t> bytes = good;
		PatchU32(bytes, c.at, c.value);
		folder.write("bad.pak", bytes);
		RegisteredPack registered("bad.pak");
		EXPECT_FALSE(registered.opened) << c.what;
		EXPECT_EQ(registered.pack.GetRecordCount(), 0) << c.what;
		EXPECT_EQ(CKestraMemoryStream("a").GetLength(), 0) << c.what;
	}
}

TEST(ResourcePack, TruncatedPacksAreRefused)
{
	const std::vector<uint8_t> good = KestraPakWriter().add("a", "AAAA").add("b", "BB").build();
	// The cuts fall before the header, inside the count, right after the header, inside the table
	// (which ends at 32), and one byte before the end. The last leaves the table whole, but its
	// closing offset then points past the file.
	for (size_t length : {size_t(0), size_t(3), size_t(8), size_t(20), good.size() - 1})
	{
		kestra_tests::TestFolder folder;
		folder.write("cut.pak", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
		CKestraResFile pack;
		EXPECT_EQ(pack.Open("cut.pak"), 0) << length;
		EXPECT_EQ(pack.GetRecordCount(), 0) << length;
	}
}

// Damaged records are missing resources: the named stream falls back to a plain file, else is empty.
TEST(ResourcePack, DamagedRecordsReadAsMissing)
{
	const std::string text = "the quick brown fox jumps over the lazy dog";
	const std::vector<uint8_t> zlibPack = KestraPakWriter(KestraPakWriter::Zlib).add("r", text).build();
	const std::vector<uint8_t> storedPack = KestraPakWriter().add("r", text).build();
	// One record and the closing entry make two entries, so index 2 is the table's end, at 8 + 8 *
	// 2 = 24, where the record's size field sits.
	const size_t sizeField = KestraPakWriter::entryHashPosition(2);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> pack;
		size_t at;
		uint32_t value;
	};
	// The text has 43 characters, so the sizes one off are 44 and 42. Patching at sizeField + 8
	// skips the 4-byte size and the first 4 bytes of zlib data, so the damage lands inside the
	// compressed stream. The two method cases change the header word at 4 and leave the record
	// alone.
	const Case cases[] = {
		{"zlib data damaged", zlibPack, sizeField + 8, 0xDEADBEEFu},
		{"zlib inflates short of its size", zlibPack, sizeField, static_cast<uint32_t>(text.size() + 1)},
		{"zlib inflates past its size", zlibPack, sizeField, static_cast<uint32_t>(text.size() - 1)},
		{"zlib size beyond any deflate ratio", zlibPack, sizeField, 0x7FFFFFF0u},
		{"stored size larger than its data", storedPack, sizeField, static_cast<uint32_t>(text.size() + 1)},
		{"stored size beyond 2 GiB", storedPack, sizeField, 0xFFFFFFF0u},
		{"unsettled method", storedPack, 4, 2},
		{"unknown method", storedPack, 4, 7},
	};
	for (const Case& c : cases)
	{
		kestra_tests::TestFolder folder;
		std::vector<uint8_t> bytes = c.pack;
		PatchU32(bytes, c.at, c.value);
		folder.write("bad.pak", bytes);
		RegisteredPack registered("bad.pak");
		// The table is intact, so the pack opens even with a method it cannot read; the fault
		// appears when the record is asked for.
		ASSERT_TRUE(registered.opened) << c.what;
		EXPECT_EQ(CKestraMemoryStream("r").GetLength(), 0) << c.what;

		// The plain file is written after the first check, which needs the name to have no other
		// source.
		folder.write("r", "plain");
		CKestraMemoryStream fallback("r");
		EXPECT_EQ(StreamText(fallback), "plain") << c.what;
	}
}
