// The player's definition library: movies opened once per path whatever its letter case, roots made from
// them, and the log line and null result of each way opening a movie can fail.
#include "movie_test_support.h"

#include "player/root.h"

#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using fixtures::SwfWriter;
using movie_test::log_capture;

namespace
{
//! A folder of real movie files that an opener over the disk reads, counting what it opens.
class disk_movies
{
public:
	disk_movies()
	{
		char pattern[] = "/tmp/player_library_XXXXXX";
		m_folder = mkdtemp(pattern);
		opened() = 0;
		swf::register_file_opener_callback(&disk_movies::open);
	}
	~disk_movies()
	{
		swf::register_file_opener_callback(nullptr);
		std::remove(path("menu.swf").c_str());
		rmdir(m_folder.c_str());
	}

	std::string path(const std::string& name) const { return m_folder + "/" + name; }
	void write(const std::string& name, const std::vector<uint8_t>& bytes) const
	{
		FILE* out = std::fopen(path(name).c_str(), "wb");
		ASSERT_NE(out, nullptr);
		std::fwrite(bytes.data(), 1, bytes.size(), out);
		std::fclose(out);
	}
	static int& opened()
	{
		static int s_opened = 0;
		return s_opened;
	}

private:
	//! A file that cannot be opened comes back with its open error set, as the host's opener gives it.
	static swf::rt_file* open(const char* name)
	{
		++opened();
		return new swf::rt_file(name, "rb");
	}

	std::string m_folder;
};

std::vector<uint8_t> one_frame_movie()
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 24.0, 1);
	writer.showFrame().end();
	return writer.fws();
}

std::string upper(std::string text)
{
	for (char& c : text)
		c = char(std::toupper(static_cast<unsigned char>(c)));
	return text;
}
} // namespace

TEST(PlayerLibrary, SamePathInOtherCaseOpensTheFileOnce)
{
	disk_movies disk;
	disk.write("menu.swf", one_frame_movie());
	swf::smart_ptr<swf::player> owner(new swf::player());
	const std::string path = disk.path("menu.swf");
	swf::movie_def_impl* first = owner->create_movie(path.c_str());
	ASSERT_NE(first, nullptr);
	// The file's name in upper case does not exist on disk: only the library can answer it.
	EXPECT_EQ(owner->create_movie((disk.path("") + "MENU.SWF").c_str()), first);
	EXPECT_EQ(owner->create_movie(upper(path).c_str()), first);
	EXPECT_EQ(disk.opened(), 1);
	EXPECT_EQ(owner->get_chardef_library().size(), 1);
}

TEST(PlayerLibrary, LoadFileMakesTheCurrentRootFromTheSharedDefinition)
{
	disk_movies disk;
	disk.write("menu.swf", one_frame_movie());
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::smart_ptr<swf::root> first = owner->load_file(disk.path("menu.swf").c_str());
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(owner->get_root(), first.get_ptr());
	swf::smart_ptr<swf::root> second = owner->load_file(upper(disk.path("menu.swf")).c_str());
	ASSERT_NE(second, nullptr);
	EXPECT_NE(second, first);
	EXPECT_EQ(second->get_movie_definition(), first->get_movie_definition());
	EXPECT_EQ(owner->get_root(), second.get_ptr());
	EXPECT_EQ(disk.opened(), 1);
}

TEST(PlayerLibrary, MovieThatCannotBeOpenedGivesNullAndItsLogLine)
{
	struct failure
	{
		swf::file_opener_callback opener;
		const char* line;
	};
	const failure cases[] = {
		{nullptr, "error: no file opener function; can't create movie.\tSee swf::register_file_opener_callback\n"},
		{[](const char*) -> swf::rt_file* { return nullptr; }, "failed to open 'gone.swf'; can't create movie.\n"},
		{[](const char* name) { return new swf::rt_file(name, "rb"); }, "error: file opener can't open 'gone.swf'\n"},
	};
	for (const failure& c : cases)
	{
		SCOPED_TRACE(c.line);
		swf::register_file_opener_callback(c.opener);
		swf::smart_ptr<swf::player> owner(new swf::player());
		log_capture log;
		EXPECT_EQ(owner->create_movie("gone.swf"), nullptr);
		EXPECT_EQ(owner->load_file("gone.swf"), nullptr);
		EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line, c.line}));
		EXPECT_EQ(owner->get_chardef_library().size(), 0);
		EXPECT_EQ(owner->get_root(), nullptr);
	}
	swf::register_file_opener_callback(nullptr);
}

TEST(PlayerLibrary, NullWorkingFolderKeepsTheFormerOne)
{
	swf::smart_ptr<swf::player> owner(new swf::player());
	owner->set_workdir("movies/menu");
	owner->set_workdir(nullptr);
	EXPECT_STREQ(owner->get_workdir(), "movies/menu");
}
