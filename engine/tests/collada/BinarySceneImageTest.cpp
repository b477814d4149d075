// Loading a binary scene image: relocation in place and through a reader, and the files both refuse.
#include "ColladaTestSupport.h"
#include "collada/File.h"
#include "collada/FileReader.h"
#include "collada/SCollada.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zaz
{
namespace test
{
namespace
{
//! A reader over bytes in memory that can be told to stop short.
class BytesReader : public res::FileReader
{
public:
	explicit BytesReader(const std::vector<u8>& bytes, size_t readable = SIZE_MAX)
		: Bytes(bytes), Readable(readable < bytes.size() ? readable : bytes.size())
	{
	}
	s32 read(void* buffer, u32 length) override
	{
		// A request that would run past Readable is cut to what is left, and the short count is
		// returned. With 100 readable bytes and Position 90, a read of 20 copies 10. The
		// subtraction is unsigned, so it relies on Position not lying beyond Readable.
		const size_t count = Position + length > Readable ? Readable - Position : length;
		memcpy(buffer, Bytes.data() + Position, count);
		Position += count;
		return static_cast<s32>(count);
	}
	bool seek(long position, bool relative) override
	{
		Position = relative ? Position + position : position;
		return true;
	}
	// Reports the full size even when Readable is smaller. A loader therefore allocates for the
	// whole file and learns of the shortage only from the count read() returns.
	long getSize() override { return static_cast<long>(Bytes.size()); }

	// Held by reference: the vector must outlive the reader and must not be resized while the
	// reader is in use.
	const std::vector<u8>& Bytes;
	size_t Readable;
	size_t Position = 0;
};

u32 word(const u8* image, u32 offset)
{
	// Copying through memcpy lets the offset be any byte position, with no alignment or aliasing
	// rule to obey.
	u32 value;
	memcpy(&value, image + offset, 4);
	return value;
}

// Overwrites four existing bytes and does not grow the vector, so offset + 4 must not exceed its
// size.
void putWord(std::vector<u8>& bytes, u32 offset, u32 value) { memcpy(&bytes[offset], &value, 4); }

bdae::Scene namedScene()
{
	bdae::Scene scene;
	scene.clips = {{"run", 0, 900}};
	return scene;
}

const collada::SCollada& rootOf(const res::File& file)
{
	// Dereferences the root, so call it only after a load that relocated the root word; a file
	// without entries loads with a null root.
	return *static_cast<const collada::SCollada*>(file.getRoot());
}

class BinarySceneImage : public ::testing::Test
{
protected:
	BinarySceneImage() : Bytes(bdae::writeBdae(namedScene(), &Layout)) {}

	// Must stay declared before Bytes: members are built in declaration order, and writeBdae()
	// fills Layout while Bytes is being initialised.
	bdae::Layout Layout;
	std::vector<u8> Bytes;
};
} // namespace

TEST_F(BinarySceneImage, BothLoadersReachTheSameRecords)
{
	// The in-place loader writes into the buffer it is given, so it gets a copy and Bytes stays as
	// written for the reader.
	std::vector<u8> inPlace = Bytes;
	res::File first;
	first.setImage(inPlace.data(), static_cast<u32>(inPlace.size()));
	ASSERT_EQ(first.Init(), res::File::ER_LOADED);

	BytesReader reader(Bytes);
	res::File second;
	ASSERT_EQ(second.Init(&reader), res::File::ER_LOADED);
	// Each table entry is one 4-byte word, so the stream image is shorter than the file by four
	// times the entry count.
	EXPECT_EQ(second.getSize(), Bytes.size() - 4 * Layout.relocationCount) << "the table is cut out";

	for (const res::File* file : {&first, &second})
	{
		EXPECT_TRUE(file->isLoaded());
		EXPECT_STREQ(rootOf(*file).version.c_str(), "0,0,0,324");
		ASSERT_EQ(rootOf(*file).libraryAnimationClips.size(), 1u);
		EXPECT_STREQ(rootOf(*file).libraryAnimationClips[0].id.c_str(), "run");
		EXPECT_EQ(rootOf(*file).libraryAnimationClips[0].end, 900);
		EXPECT_TRUE(word(file->getImage(), 4) & 0x80000000u) << "flag bit 15 set";
	}
	// The stream image keeps header words in place and moves the records down over the table.
	EXPECT_EQ(reinterpret_cast<const u8*>(&rootOf(second)) - second.getImage(), 32);
	// In place the table stays where it is, so the root remains at the offset the writer gave it.
	EXPECT_EQ(reinterpret_cast<const u8*>(&rootOf(first)) - first.getImage(), static_cast<long>(Layout.bodyOffset));
}

TEST_F(BinarySceneImage, AnImageRelocatedBeforeIsLeftAlone)
{
	res::File file;
	file.setImage(Bytes.data(), static_cast<u32>(Bytes.size()));
	ASSERT_EQ(file.Init(), res::File::ER_LOADED);
	// Taken after the first load, so it holds relocated words. A second relocation would change
	// them and break the comparison below.
	const std::vector<u8> relocated = Bytes;
	res::File again;
	again.setImage(Bytes.data(), static_cast<u32>(Bytes.size()));
	EXPECT_EQ(again.Init(), res::File::ER_LOADED);
	EXPECT_EQ(Bytes, relocated);
	EXPECT_STREQ(rootOf(again).libraryAnimationClips[0].id.c_str(), "run");
}

TEST_F(BinarySceneImage, AFileFlaggedAsRelocatedIsNotRelocatedAgain)
{
	std::vector<u8> bytes = Bytes;
	// Byte 7 is the top byte of the little-endian word at 4, so 0x80 here is 0x80000000 in that
	// word, the same flag a finished load leaves behind.
	bytes[7] |= 0x80;
	const std::vector<u8> flagged = bytes;
	res::File first;
	first.setImage(bytes.data(), static_cast<u32>(bytes.size()));
	EXPECT_EQ(first.Init(), res::File::ER_LOADED);
	EXPECT_EQ(bytes, flagged);

	BytesReader reader(flagged);
	res::File second;
	EXPECT_EQ(second.Init(&reader), res::File::ER_LOADED);
	EXPECT_EQ(second.getSize(), flagged.size() - 4 * Layout.relocationCount) << "the table is still cut out";
	// Reads the raw word instead of going through rootOf(), because the word still holds a file
	// offset and not a relocated one.
	EXPECT_EQ(word(second.getImage(), 28), Layout.bodyOffset) << "the root word keeps its file offset";
}

TEST_F(BinarySceneImage, EntryZeroIsNotFollowed)
{
	// Entry 0 names the header word at 24, which no loader writes and which holds an offset into the image:
	// were it followed, either loader would turn that offset into a distance or refuse the file.
	std::vector<u8> bytes = Bytes;
	// The table starts at 32, right behind the header, and its first entry names word 20, the one
	// that holds the table's own offset.
	ASSERT_EQ(word(bytes.data(), 32), 20u) << "the writer's entry 0";
	putWord(bytes, 32, 24);
	putWord(bytes, 24, Layout.bodyOffset);
	const std::vector<u8> file = bytes;

	res::File inPlace;
	inPlace.setImage(bytes.data(), static_cast<u32>(bytes.size()));
	ASSERT_EQ(inPlace.Init(), res::File::ER_LOADED);
	BytesReader reader(file);
	res::File streamed;
	ASSERT_EQ(streamed.Init(&reader), res::File::ER_LOADED);
	for (const res::File* loaded : {&inPlace, &streamed})
	{
		EXPECT_EQ(word(loaded->getImage(), 24), Layout.bodyOffset) << "the word entry 0 names keeps its value";
		EXPECT_STREQ(rootOf(*loaded).libraryAnimationClips[0].id.c_str(), "run");
	}
	// This is the in-place buffer after its load. The table is still inside it, and entry 0 reads
	// 24 as patched above.
	EXPECT_EQ(word(bytes.data(), 32), 24u) << "table entries keep their file offsets";
}

TEST_F(BinarySceneImage, AFileWithoutEntriesLoads)
{
	// Just a header: the entry count at 16 stays 0, and the boundary at 8 and the table offset at
	// 20 both equal the file size.
	std::vector<u8> bytes(32, 0);
	memcpy(bytes.data(), "BRES", 4);
	putWord(bytes, 8, 32);
	putWord(bytes, 20, 32);
	std::vector<u8> inPlace = bytes;
	res::File first;
	first.setImage(inPlace.data(), 32);
	EXPECT_EQ(first.Init(), res::File::ER_LOADED);
	BytesReader reader(bytes);
	res::File second;
	EXPECT_EQ(second.Init(&reader), res::File::ER_LOADED);
	EXPECT_EQ(second.getRoot(), nullptr) << "no root word was relocated";
}

TEST(BinarySceneBoundary, TheStreamLoaderMovesOffsetsFromTheHeadersBoundaryOn)
{
	// Two entries (the table word, the root word), then 16 record bytes: the image is 48 bytes.
	struct Case
	{
		u32 boundary;
		u32 rootOffset;
		long expectedInImage;
	};
	// Cutting out two entries removes 8 bytes. With boundary 32, offsets 40 and 44 become 32 and
	// 36. With boundary 40, 48 becomes 40, but 44 stays 44, since 44 - 8 = 36 would fall below the
	// boundary. The boundary is thus measured in the image after the cut.
	const Case cases[] = {{32, 40, 32}, {32, 44, 36}, {40, 44, 44}, {40, 48, 40}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << "boundary " << c.boundary << ", root " << c.rootOffset);
		std::vector<u8> bytes(56, 0);
		memcpy(bytes.data(), "BRES", 4);
		putWord(bytes, 8, c.boundary);
		putWord(bytes, 16, 2);
		putWord(bytes, 20, 32);
		putWord(bytes, 28, c.rootOffset);
		// The two table entries name word 20, the table offset, and word 28, the root offset.
		putWord(bytes, 32, 20);
		putWord(bytes, 36, 28);
		BytesReader reader(bytes);
		res::File file;
		ASSERT_EQ(file.Init(&reader), res::File::ER_LOADED);
		EXPECT_EQ(static_cast<const u8*>(file.getRoot()) - file.getImage(), c.expectedInImage);
	}
}

TEST_F(BinarySceneImage, AWrongMagicIsRefusedByBothLoaders)
{
	std::vector<u8> bytes = Bytes;
	bytes[3] = 'T';
	const std::vector<u8> before = bytes;
	res::File first;
	first.setImage(bytes.data(), static_cast<u32>(bytes.size()));
	// The two loaders report a wrong magic with different codes, so a caller can tell which path
	// refused the file.
	EXPECT_EQ(first.Init(), res::File::ER_BAD_MAGIC_IN_PLACE);
	EXPECT_FALSE(first.isLoaded());
	EXPECT_EQ(bytes, before);

	BytesReader reader(before);
	res::File second;
	EXPECT_EQ(second.Init(&reader), res::File::ER_BAD_MAGIC);
	EXPECT_FALSE(second.isLoaded());
	ASSERT_NE(second.getImage(), nullptr) << "the unrelocated block stays";
	EXPECT_EQ(word(second.getImage(), 28), Layout.bodyOffset);
}

//! Each damage is refused by both loaders, and the in-place image is left exactly as it was.
struct Damage
{
	const char* what;
	// A plain function pointer: the lambdas in the table convert to it only as long as they
	// capture nothing, so the layout comes in as a parameter.
	void (*apply)(std::vector<u8>& bytes, const bdae::Layout& layout);
};

// Word 16 is the entry count, word 28 the root offset, and words 40 and 44 are entries 2 and 3.
// Some values are picked to get past a careless check: 0x40000000 entries of 4 bytes make 2^32,
// which wraps to 0 in 32 bits, and 0xfffffff0 is a multiple of 4, so alignment alone does not
// refuse it.
const Damage Damages[] = {
    {"count larger than the file",
     [](std::vector<u8>& b, const bdae::Layout&) { putWord(b, 16, 0x40000000u); }},
    {"entry past the end",
     [](std::vector<u8>& b, const bdae::Layout& l) { putWord(b, 40, l.fileSize); }},
    {"entry below zero", [](std::vector<u8>& b, const bdae::Layout&) { putWord(b, 40, 0xfffffff0u); }},
    {"entry not on a word", [](std::vector<u8>& b, const bdae::Layout& l) { putWord(b, 40, l.bodyOffset + 2); }},
    {"entry naming the flags", [](std::vector<u8>& b, const bdae::Layout&) { putWord(b, 40, 4); }},
    {"entry repeated", [](std::vector<u8>& b, const bdae::Layout&) { memcpy(&b[44], &b[40], 4); }},
    {"stored offset past the end",
     [](std::vector<u8>& b, const bdae::Layout& l) { putWord(b, 28, l.fileSize + 64); }},
    {"stored offset below zero", [](std::vector<u8>& b, const bdae::Layout&) { putWord(b, 28, 0x80000000u); }},
    {"file shorter than its header", [](std::vector<u8>& b, const bdae::Layout&) { b.resize(20); }},
    {"file shorter than its table",
     [](std::vector<u8>& b, const bdae::Layout& l) { b.resize(32 + 4 * l.relocationCount - 4); }},
};

TEST_F(BinarySceneImage, DamagedTablesAreRefusedWithoutWriting)
{
	for (const Damage& damage : Damages)
	{
		SCOPED_TRACE(damage.what);
		std::vector<u8> bytes = Bytes;
		damage.apply(bytes, Layout);
		// Taken after the damage is applied, so the comparison below catches only what the loader
		// itself writes.
		const std::vector<u8> before = bytes;
		res::File first;
		first.setImage(bytes.data(), static_cast<u32>(bytes.size()));
		EXPECT_EQ(first.Init(), res::File::ER_DAMAGED);
		EXPECT_FALSE(first.isLoaded());
		EXPECT_EQ(bytes, before);

		BytesReader reader(before);
		res::File second;
		EXPECT_EQ(second.Init(&reader), res::File::ER_DAMAGED);
		EXPECT_FALSE(second.isLoaded());
	}
}

TEST_F(BinarySceneImage, AShortReadIsRefused)
{
	// The reader promises the whole size and delivers less: the rest of the block would be garbage.
	BytesReader reader(Bytes, Bytes.size() - 8);
	res::File file;
	EXPECT_EQ(file.Init(&reader), res::File::ER_DAMAGED);
	// Unlike a wrong magic, which keeps the block, a short read leaves no image at all.
	EXPECT_EQ(file.getImage(), nullptr);
}
} // namespace test
} // namespace zaz
