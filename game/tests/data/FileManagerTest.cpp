// The resource map: lookups by name, shared loads with reference counts, folder listings, bad maps.
#include "data/FileManager.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::ResourceMapWriter;

namespace
{
//! A data folder of real files, mapped by the fixtures writer from the folder itself.
class ResourceMap : public testing::Test
{
protected:
	void SetUp() override
	{
		app.write("Sounds/Lose-Big.wav", "LOSE");
		app.write("sounds/bgm1.ogg", "OGGDATA");
		app.write("sounds/sub/z.wav", "Z");
		app.write("soundsx.wav", "SX");
		app.write("soundsfx/a.wav", "A");
		app.write("text.EN.bin", "hello");
		// The map is taken from the folder before the map file is written into it, so it does not
		// list itself. The empty-folder listing relies on that when it expects two top-level
		// files.
		map = ResourceMapWriter::fromFolder(app.path(""));
		writeMap(map);
		FileManager::Init();
		ASSERT_NE(FileManager::s_mgr, nullptr);
		mgr = FileManager::s_mgr;
	}
	// The manager is a static singleton and would otherwise outlive the test and the folder it
	// maps.
	void TearDown() override { FileManager::Destroy(); }

	void writeMap(const ResourceMapWriter& writer) { app.write(FileManager::MAPPING_FILE, writer.bytes()); }
	// An id is the entry's position in the map. Looking it up by exact path keeps the tests
	// independent of the order in which the writer lists the folder; an unknown path gives -1.
	int idOfPath(const std::string& path) const
	{
		for (size_t i = 0; i < map.entries().size(); ++i)
			if (map.entries()[i].path == path)
				return static_cast<int>(i);
		return -1;
	}

	TempAppFolder app;
	ResourceMapWriter map;
	FileManager* mgr = nullptr;
};
} // namespace

TEST_F(ResourceMap, FindsFilesByShortOrConstantNameIgnoringCase)
{
	const int lose = idOfPath("Sounds/Lose-Big.wav");
	const int bgm = idOfPath("sounds/bgm1.ogg");
	// The short name is the path without its folder. The constant name also turns '-' and '.' into
	// '_', so Lose-Big.wav is found as Lose_Big_wav too.
	const struct
	{
		const char* name;
		int id;
	} cases[] = {
		{"lose-big.wav", lose}, {"LOSE-BIG.WAV", lose}, {"lose_big_wav", lose}, {"LOSE_BIG_WAV", lose},
		{"bgm1_ogg", bgm},      {"BGM1.OGG", bgm},      {"nothing", -1},       {"", -1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(FileManager::GetId(c.name), c.id) << c.name;
	EXPECT_STREQ(mgr->_GetCstName(lose), "Lose_Big_wav");
	EXPECT_STREQ(mgr->_GetName(lose), "Lose-Big.wav");
	EXPECT_STREQ(mgr->_GetDvdName(lose), "Sounds/Lose-Big.wav");
	EXPECT_EQ(mgr->_GetIdFromDvdName("SOUNDS/lose-big.WAV"), lose);
	EXPECT_EQ(mgr->_GetFileSize(lose), 4);
}

TEST_F(ResourceMap, LoadsOnceSharesAndFreesAtZero)
{
	const int id = FileManager::GetId("text.EN.bin");
	int size = 0;
	char* first = static_cast<char*>(mgr->_Load(id, &size, false));
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(std::string(first, size), "hello");
	// A second load returns the same buffer and adds a reference; the size pointer may be null.
	EXPECT_EQ(mgr->_Load(id, nullptr, false), first);
	EXPECT_EQ(mgr->_GetRefCount(id), 2);
	EXPECT_EQ(mgr->_GetId(static_cast<void*>(first)), id);

	mgr->_Unload(id);
	EXPECT_EQ(mgr->_GetRefCount(id), 1);
	// Unloading by address counts like unloading by id. This drops the last reference, so from
	// here on the old pointer serves only as a value to look up, not to read through.
	mgr->_Unload(static_cast<void*>(first));
	EXPECT_EQ(mgr->_GetRefCount(id), 0);
	EXPECT_EQ(mgr->_GetId(static_cast<void*>(first)), -1);
	mgr->_Unload(id); // not loaded: the count stays at zero
	EXPECT_EQ(mgr->_GetRefCount(id), 0);

	char* again = static_cast<char*>(mgr->_Load(id, &size, false));
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(mgr->_GetRefCount(id), 1);
	mgr->_Unload(id);
}

TEST_F(ResourceMap, MissingOrShortFilesDoNotLoad)
{
	const int id = FileManager::GetId("text.EN.bin");
	std::filesystem::remove(app.path("text.EN.bin"));
	int size = -1;
	EXPECT_EQ(mgr->_Load(id, &size, false), nullptr);
	// A failed load leaves the caller's size untouched and takes no reference.
	EXPECT_EQ(size, -1);
	EXPECT_EQ(mgr->_GetRefCount(id), 0);

	// Three bytes where the map recorded five: _Load refuses the short file, while GetFileBuffer
	// reads what is there and returns 3. Without a buffer it returns 0 for a known id, against -1
	// for an id outside the map.
	app.write("text.EN.bin", "hel");
	EXPECT_EQ(mgr->_Load(id, &size, false), nullptr);
	EXPECT_EQ(mgr->GetFileBuffer(id, nullptr, 0), 0);
	char buffer[8];
	EXPECT_EQ(mgr->GetFileBuffer(id, buffer, sizeof(buffer)), 3);
}

TEST_F(ResourceMap, IdsOutsideTheMapAreRefused)
{
	for (int id : {-1, mgr->GetNumEntries(), 1 << 30})
	{
		EXPECT_EQ(mgr->_GetName(id), nullptr);
		EXPECT_EQ(mgr->_GetCstName(id), nullptr);
		EXPECT_EQ(mgr->_GetDvdName(id), nullptr);
		EXPECT_EQ(mgr->_GetFileSize(id), 0);
		EXPECT_EQ(mgr->_GetDepCount(id), 0);
		EXPECT_EQ(mgr->_GetDep(id, 0), -1);
		EXPECT_EQ(mgr->_Load(id, nullptr, false), nullptr);
		EXPECT_EQ(mgr->GetFileBuffer(id, nullptr, 0), -1);
		mgr->_Unload(id);
	}
	// No entry is loaded here, and a null address still must not match one of them.
	EXPECT_EQ(mgr->_GetId(static_cast<const void*>(nullptr)), -1);
}

TEST_F(ResourceMap, FolderListingComparesThePrefixAndRespectsTheCapacity)
{
	// "sounds" selects sounds/x and soundsx.wav, not sounds/sub/z.wav nor soundsfx/a.wav.
	const std::vector<int> expected = {idOfPath("Sounds/Lose-Big.wav"), idOfPath("sounds/bgm1.ogg"),
	                                   idOfPath("soundsx.wav")};
	// Ids come back in ascending order, whatever order the paths are listed in above.
	std::vector<int> sortedExpected = expected;
	std::sort(sortedExpected.begin(), sortedExpected.end());
	// A null array with capacity 0 returns the full count, so a caller can size its array first.
	// With an array the result is the number written: 2 of the 3 matches for capacity 2.
	EXPECT_EQ(mgr->_GetResIdsFromDvdFolder("sounds", nullptr, 0), 3);
	std::vector<int> ids(3, -1);
	EXPECT_EQ(mgr->_GetResIdsFromDvdFolder("sounds", ids.data(), 3), 3);
	EXPECT_EQ(ids, sortedExpected);

	int two[3] = {-1, -1, -1};
	EXPECT_EQ(mgr->_GetResIdsFromDvdFolder("sounds", two, 2), 2);
	EXPECT_EQ(two[2], -1);

	// The empty folder selects the top-level files.
	EXPECT_EQ(mgr->_GetResIdsFromDvdFolder("", nullptr, 0), 2);
}

TEST_F(ResourceMap, DependenciesAndTheLaterOfTwoSameNamedEntries)
{
	ResourceMapWriter writer;
	// Dependency ids are handed back as stored: 7 is kept although the map has two entries.
	writer.add({"first", "a/Same.bin", 0, 1, {1, 7}});
	writer.add({"second", "b/same.BIN", 12, 1, {}});
	writeMap(writer);
	FileManager::Init();
	// The pointer from SetUp belongs to the manager before this Init, so it is fetched again.
	mgr = FileManager::s_mgr;
	EXPECT_EQ(FileManager::GetId("same.bin"), 1);
	EXPECT_EQ(FileManager::GetId("SAME.BIN"), 1);
	EXPECT_EQ(FileManager::GetId("first"), 0);
	EXPECT_EQ(mgr->_GetDepCount(0), 2);
	EXPECT_EQ(mgr->_GetDep(0, 1), 7);
	EXPECT_EQ(mgr->_GetDep(0, 2), -1);
	EXPECT_EQ(mgr->_GetFileOffset(1), 12);
}

TEST_F(ResourceMap, AShortNameWinsOverAnotherEntrysConstantName)
{
	ResourceMapWriter writer;
	// x_wav is the constant name of entry 0 and the file name of entry 1, and the file name must
	// decide.
	writer.add({"x_wav", "one.bin", 0, 1, {}});
	writer.add({"two", "x_wav", 0, 1, {}});
	writeMap(writer);
	FileManager::Init();
	EXPECT_EQ(FileManager::GetId("x_wav"), 1);
}

TEST_F(ResourceMap, DamagedMapsKeepTheEntriesBeforeTheDamage)
{
	ResourceMapWriter writer;
	writer.add({"good", "good.bin", 0, 1, {}});
	writer.add({"bad", "bad.bin", 0, 1, {}});
	const std::vector<uint8_t> whole = writer.bytes();
	// The first case replaces just the leading four-byte count and leaves both entries intact, yet
	// none is kept: an impossible count rejects the whole map. Cutting six bytes takes the second
	// entry's dependency count and half of the field before it, so the first entry survives.
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
		int entries;
	} cases[] = {
		{"hostile count", fixtures::ByteWriter().u32le(0x7FFFFFFF).bytes(whole.data() + 4, whole.size() - 4).take(), 0},
		{"hostile name length", fixtures::ByteWriter().u32le(1).u32le(0xFFFFFFF0).zeros(20).take(), 0},
		{"hostile dependency count",
		 fixtures::ByteWriter().u32le(1).u32le(1).text("a").u32le(1).text("b").u32le(0).u32le(0).u32le(0x40000000).take(), 0},
		{"empty file", {}, 0},
		{"cut in the second entry", std::vector<uint8_t>(whole.begin(), whole.end() - 6), 1},
	};
	for (const auto& c : cases)
	{
		// Init runs again on each map without a Destroy in between, and a damaged map still has to
		// leave a manager in place.
		app.write(FileManager::MAPPING_FILE, c.bytes);
		testing::internal::CaptureStderr();
		FileManager::Init();
		EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos) << c.what;
		ASSERT_NE(FileManager::s_mgr, nullptr);
		EXPECT_EQ(FileManager::s_mgr->GetNumEntries(), c.entries) << c.what;
	}
	EXPECT_EQ(FileManager::GetId("good"), 0); // from the last case
}

TEST(ResourceMapLifetime, NoSingletonAfterDestroyAndNoLookupThroughIt)
{
	TempAppFolder app;
	FileManager::Init(); // no map file: an empty map
	ASSERT_NE(FileManager::s_mgr, nullptr);
	EXPECT_EQ(FileManager::s_mgr->GetNumEntries(), 0);
	FileManager::Destroy();
	EXPECT_EQ(FileManager::s_mgr, nullptr);
	// The static lookups must work without a manager and give their not-found values.
	EXPECT_EQ(FileManager::GetId("anything"), -1);
	EXPECT_EQ(FileManager::GetName(0), nullptr);
}
