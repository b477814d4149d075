// The picture cache of the online screens in a test folder: only pictures that decode are kept, a kept file that
// does not decode is fetched again, the cache stays within its count and bytes in a folder of its own and touches
// none of the user's files beside it, and a link or a file standing at its folder's name turns it off.
#include "CGLImage.h"
#include "KestraCacheFolder.h"
#include "KestraPictureCache.h"
#include "KestraState.h"
#include "OvrinHost.h"
#include "TestFolder.h"
#include "TextureView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using kestra::CGLImage;

namespace
{

class PictureCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(view.create()) << view.error();
		const std::string root = folder.path("");
		OvrinHost::SetCurrentPath([root](const char* name) { return root + (name[0] == '/' ? name + 1 : name); });
	}
	void TearDown() override { OvrinHost::Reset(); }

	//! The bytes of a PNG that ImageMagick's convert makes from the arguments.
	std::vector<char> Convert(const std::string& arguments)
	{
		const std::string path = folder.path("made.ppng");
		const std::string command = "convert " + arguments + " 'PNG32:" + path + "'";
		EXPECT_EQ(std::system(command.c_str()), 0) << command;
		std::ifstream in(path, std::ios::binary);
		std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
		std::filesystem::remove(path);
		return bytes;
	}
	bool cached(const std::string& name) const { return std::filesystem::exists(folder.cachePath(name)); }
	std::unique_ptr<CGLImage> store(const std::string& name, const std::vector<char>& bytes)
	{
		return std::unique_ptr<CGLImage>(
		    KestraPictureCache::DecodeAndStore(name, bytes.data(), static_cast<int>(bytes.size())));
	}

	kestra_tests::TestFolder folder;
	kestra_tests::TextureView view;
};

} // namespace

TEST_F(PictureCacheTest, OnlyPicturesThatDecodeAreKept)
{
	const std::vector<char> picture = Convert("-size 48x48 xc:red");
	std::vector<char> truncated(picture.begin(), picture.begin() + long(picture.size() / 2));
	// Noise keeps ImageMagick from packing it below the cache's size for one file.
	const std::vector<char> huge = Convert("-size 600x600 xc: +noise Random");
	ASSERT_GT(huge.size(), size_t(KestraPictureCache::kMaxFileBytes));
	const struct
	{
		const char* name;
		std::vector<char> bytes;
		bool drawn, kept;
	} cases[] = {
	    {"picture.png", picture, true, true},
	    {"truncated.png", truncated, false, false},
	    {"text.png", std::vector<char>(11 * 1024 * 1024, 'x'), false, false},
	    {"huge.png", huge, true, false},
	    // The news' attachment is held to the same rule.
	    {"AD-7.png", picture, true, true},
	    {"AD-8.jpg", truncated, false, false},
	};
	for (const auto& c : cases)
	{
		std::unique_ptr<CGLImage> image = store(c.name, c.bytes);
		ASSERT_NE(image, nullptr) << c.name;
		EXPECT_EQ(!image->IsNull(), c.drawn) << c.name;
		EXPECT_EQ(cached(c.name), c.kept) << c.name;
	}
}

// Avatars and icons are drawn as 64 x 64 regions, the news' picture as 200 x 146: each keeps the square that holds it.
TEST_F(PictureCacheTest, PicturesKeepTheSquareOfWhatIsDrawn)
{
	const std::vector<char> picture = Convert("-size 400x300 xc:red");
	std::unique_ptr<CGLImage> avatar(KestraPictureCache::Decode(picture.data(), int(picture.size())));
	std::unique_ptr<CGLImage> news(KestraPictureCache::Decode(picture.data(), int(picture.size()), 200));
	EXPECT_EQ(avatar->GetWidth(), 64);
	EXPECT_EQ(news->GetWidth(), 256);
}

TEST_F(PictureCacheTest, AKeptFileThatDoesNotDecodeIsFetchedAgain)
{
	const std::vector<char> picture = Convert("-size 48x48 xc:red");
	folder.writeCached("good.png", std::string(picture.begin(), picture.end()));
	folder.writeCached("bad.png", std::string(4000, 'x'));
	folder.writeCached("cut.png", std::string(picture.begin(), picture.begin() + long(picture.size() / 2)));
	std::unique_ptr<CGLImage> good(KestraPictureCache::Load("good.png"));
	ASSERT_NE(good, nullptr);
	EXPECT_FALSE(good->IsNull());
	for (const char* name : {"bad.png", "cut.png", "missing.png"})
		EXPECT_EQ(std::unique_ptr<CGLImage>(KestraPictureCache::Load(name)), nullptr) << name;
	// The next answer that decodes takes the bad file's place.
	store("bad.png", picture);
	std::unique_ptr<CGLImage> fetched(KestraPictureCache::Load("bad.png"));
	ASSERT_NE(fetched, nullptr);
	EXPECT_FALSE(fetched->IsNull());
}

// The data folder is also the user's: his own pictures, one larger than a kept file may be, and files named like
// the cache's temporaries. A friend whose avatar id is the name of one, and more pictures than the cache holds,
// change none of them, and the cache's folder holds only its own files within its count and bytes.
TEST_F(PictureCacheTest, TheCacheStaysWithinItsCountAndBytesAndTouchesNoFileOfTheUsers)
{
	const std::vector<char> holiday = Convert("-size 600x600 xc: +noise Random");
	ASSERT_GT(holiday.size(), size_t(KestraPictureCache::kMaxFileBytes));
	const std::vector<char> mypic = Convert("-size 32x32 xc:blue");
	const std::map<std::string, std::string> users = {
	    {"holiday.png", std::string(holiday.begin(), holiday.end())},
	    {"mypic.png", std::string(mypic.begin(), mypic.end())},
	    {"notes.png.tmp", "the user's notes"},
	    {"gcTime_x.tmp", "not a date of the cache's"},
	    {"profileovrin.sav", std::string(100, 's')},
	};
	for (const auto& file : users)
		folder.write(file.first, file.second);
	// A date of accepted terms is in the cache's folder, yet never counted nor removed.
	folder.writeCached("gcTime_alice", "2026-01-01");

	const std::vector<char> small = Convert("-size 8x8 xc:red");
	store("holiday.png", small);
	const int stored = KestraPictureCache::kMaxFiles + 20;
	for (int i = 0; i < stored; ++i)
		store("s" + std::to_string(i) + ".png", small);
	EXPECT_EQ(KestraPictureCache::FileCount(), KestraPictureCache::kMaxFiles);
	EXPECT_TRUE(cached("s" + std::to_string(stored - 1) + ".png")) << "the newest stays";

	const std::vector<char> large = Convert("-size 200x200 xc: +noise Random");
	ASSERT_GT(large.size(), size_t(KestraPictureCache::kMaxFileBytes / 2));
	ASSERT_LE(large.size(), size_t(KestraPictureCache::kMaxFileBytes));
	const int fill = int(KestraPictureCache::kMaxBytes / int64_t(large.size())) + 10;
	for (int i = 0; i < fill; ++i)
		store("l" + std::to_string(i) + ".png", large);
	EXPECT_LE(KestraPictureCache::FileBytes(), KestraPictureCache::kMaxBytes);
	EXPECT_GT(KestraPictureCache::FileBytes(), KestraPictureCache::kMaxBytes - int64_t(large.size()) - 1);
	EXPECT_TRUE(cached("l" + std::to_string(fill - 1) + ".png")) << "the newest stays";
	EXPECT_TRUE(cached("gcTime_alice"));

	// Every file of the user's holds what it held; nothing else came beside them but the cache's folder.
	for (const auto& file : users)
		EXPECT_TRUE(kestra_tests::ReadFile(folder.path(file.first)) == file.second) << file.first << " changed";
	std::set<std::string> beside;
	for (const auto& entry : std::filesystem::directory_iterator(folder.path("")))
		beside.insert(entry.path().filename().string());
	std::set<std::string> expected = {KestraCacheFolder::kName};
	for (const auto& file : users)
		expected.insert(file.first);
	EXPECT_EQ(beside, expected);
	// The cache's folder, listed here: its pictures within the bounds, and its date.
	int pictures = 0;
	int64_t bytes = 0;
	for (const auto& entry : std::filesystem::directory_iterator(folder.path(KestraCacheFolder::kName)))
	{
		const std::string name = entry.path().filename().string();
		ASSERT_TRUE(entry.is_regular_file()) << name;
		if (name == "gcTime_alice")
			continue;
		EXPECT_TRUE(name[0] == 's' || name[0] == 'l') << name;
		++pictures;
		bytes += int64_t(entry.file_size());
	}
	EXPECT_LE(pictures, KestraPictureCache::kMaxFiles);
	EXPECT_LE(bytes, KestraPictureCache::kMaxBytes);
}

// A link (to a folder of the user's, or leading nowhere) or a file standing where the cache's folder goes is never
// read, written or emptied through: the cache is off, said once, and the pictures still show.
TEST_F(PictureCacheTest, ALinkOrAFileAtTheCacheFoldersNameTurnsTheCacheOff)
{
	const std::vector<char> picture = Convert("-size 48x48 xc:red");
	const std::string users = "the user's own";
	const struct
	{
		const char* name;
		std::function<void(const std::string& at, const std::string& elsewhere)> stand;
		const char* why;
	} cases[] = {
	    {"link to a folder", [](const std::string& at, const std::string& elsewhere) {
		     std::filesystem::create_directory_symlink(elsewhere, at);
	     }, "is a link, not a folder of the game's own"},
	    {"link leading nowhere", [](const std::string& at, const std::string& elsewhere) {
		     std::filesystem::create_symlink(elsewhere + "/gone", at);
	     }, "is a link, not a folder of the game's own"},
	    {"file", [](const std::string& at, const std::string&) { std::ofstream(at) << "a file"; }, "is not a folder"},
	};
	for (const auto& c : cases)
	{
		// Each case in a data folder of its own: the cache says each place once.
		const std::string root = folder.path(std::string(c.name) + "/");
		const std::string elsewhere = folder.path(std::string(c.name) + " elsewhere");
		std::filesystem::create_directories(root);
		std::filesystem::create_directories(elsewhere);
		std::ofstream(elsewhere + "/holiday.png") << users;
		std::ofstream(elsewhere + "/a.png") << users;
		const std::string at = root + KestraCacheFolder::kName;
		c.stand(at, elsewhere);
		OvrinHost::SetCurrentPath([root](const char* name) { return root + (name[0] == '/' ? name + 1 : name); });

		testing::internal::CaptureStderr();
		std::unique_ptr<CGLImage> shown = store("holiday.png", picture);
		store("a.png", picture);
		EXPECT_FALSE(KestraState::SaveFileToLocal("gcTime_alice", "2026-01-01", 10)) << c.name;
		EXPECT_EQ(std::unique_ptr<CGLImage>(KestraPictureCache::Load("holiday.png")), nullptr) << c.name;
		EXPECT_EQ(KestraPictureCache::FileCount(), 0) << c.name;
		EXPECT_EQ(testing::internal::GetCapturedStderr(),
		          "ERROR: " + at + " " + c.why +
		              ": the online screens keep none of their pictures and dates (pictures still show)\n")
		    << c.name;
		ASSERT_NE(shown, nullptr) << c.name;
		EXPECT_FALSE(shown->IsNull()) << c.name;
		EXPECT_EQ(kestra_tests::ReadFile(elsewhere + "/holiday.png"), users) << c.name;
		EXPECT_EQ(kestra_tests::ReadFile(elsewhere + "/a.png"), users) << c.name;
		EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), {}), 2) << c.name;
		EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1) << c.name;
	}
}
