// The picture cache of the online screens in a test folder: only pictures that decode are kept, a kept file that
// does not decode is fetched again, and the cache stays within its count and bytes.
#include "CGLImage.h"
#include "KestraPictureCache.h"
#include "OvrinHost.h"
#include "TestFolder.h"
#include "TextureView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
	bool cached(const std::string& name) const { return std::filesystem::exists(folder.path(name)); }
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
	folder.write("good.png", std::string(picture.begin(), picture.end()));
	folder.write("bad.png", std::string(4000, 'x'));
	folder.write("cut.png", std::string(picture.begin(), picture.begin() + long(picture.size() / 2)));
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

TEST_F(PictureCacheTest, TheCacheStaysWithinItsCountAndBytes)
{
	// The user's other files, and the dates of the terms they accepted, are never counted nor removed.
	folder.write("profileovrin.sav", std::string(100, 's'));
	folder.write("gcTime_alice", "2026-01-01");
	const std::vector<char> small = Convert("-size 8x8 xc:red");
	const int stored = KestraPictureCache::kMaxFiles + 20;
	for (int i = 0; i < stored; ++i)
		store("s" + std::to_string(i) + ".png", small);
	EXPECT_EQ(KestraPictureCache::FileCount(), KestraPictureCache::kMaxFiles);
	EXPECT_TRUE(cached("s" + std::to_string(stored - 1) + ".png")) << "the newest stays";
	EXPECT_TRUE(cached("profileovrin.sav"));

	const std::vector<char> large = Convert("-size 200x200 xc: +noise Random");
	ASSERT_GT(large.size(), size_t(KestraPictureCache::kMaxFileBytes / 2));
	ASSERT_LE(large.size(), size_t(KestraPictureCache::kMaxFileBytes));
	const int fill = int(KestraPictureCache::kMaxBytes / int64_t(large.size())) + 10;
	for (int i = 0; i < fill; ++i)
		store("l" + std::to_string(i) + ".png", large);
	EXPECT_LE(KestraPictureCache::FileBytes(), KestraPictureCache::kMaxBytes);
	EXPECT_GT(KestraPictureCache::FileBytes(), KestraPictureCache::kMaxBytes - int64_t(large.size()) - 1);
	EXPECT_TRUE(cached("l" + std::to_string(fill - 1) + ".png")) << "the newest stays";
	EXPECT_TRUE(cached("profileovrin.sav"));
	EXPECT_TRUE(cached("gcTime_alice"));
}
