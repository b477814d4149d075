// One road of the real game against a hostile service that pushes everything at once (scripts/online-sandbox
// --hostile --bloated-pictures). alice's 256 friends have 2048 x 2048 avatars, and each of them, as every other
// picture the service sends (her own avatar, her avatar pages, the games' and trophies' icons), carries one set of
// the chunks a picture does not need: hundreds of plain, compressed and international texts (some inflating to
// 7.9 MB each), a colour profile and suggested palettes, hundreds of chunks no reader knows, 64 MB of image data
// past the last row, or, too large to be cached and so fetched on every visit, 400 compressed texts. The picture
// cache starts full as an earlier visit left it; the data folder holds the user's own pictures, one named as an
// avatar the service sends, a link named as another, and notes named as temporaries; message titles, received and
// sent, are longer than a title holds. alice opens every screen that shows pictures twice: the friends list (and
// scrolled to its end), bob's page, the comparison of their games and of a game's trophies, the trophies screen,
// her avatar pages and her messages. The game stays within a memory budget, no frame decodes more than one
// picture (counted where pictures are decoded, not where the rule is kept), the user's files stay byte for byte,
// the pictures show, and the long titles show as their text.
#include "DemoDataGame.h"
#include "NewsPicture.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"
#include "UserFiles.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/PngWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using fixtures::PngWriter;
using online_input::press;

//! A frame decodes at most this many pictures: one takes up to some 50 ms (a 2048 x 2048 avatar).
const unsigned kDecodesPerFrame = 1;
//! The picture cache's bounds (KestraPictureCache): 512 files, 8 MB, 256 KB a file.
const int kCacheFiles = 512;
const long long kCacheBytes = 8 * 1024 * 1024;
const long long kCacheFileBytes = 256 * 1024;
//! The most the game may hold at once on this road. It holds some 130 MB on the online screens; the largest
//! answers are the two of 11 MB that are no picture, held while they are read and decoded from Base64 (some
//! 30 MB); a decode holds under 1 MB (256 KB in the image library and the 64 rows it keeps of a 2048-wide
//! picture), and every picture kept is its drawn 64 x 64 square (16 KB). Read with the image library's
//! defaults, one avatar of 100 international texts took the game to 913 MB.
const long kMemoryBudgetKilobytes = 250 * 1024;

//! The news picture as an earlier visit cached it, with chunks of every kind the service's pictures carry, and
//! 32 MB of image data past its last row; within the 256 KB the cache keeps of a file.
std::vector<uint8_t> NewsPictureOfEveryChunk()
{
	const std::string megabytes(7900000, 'a');
	std::vector<PngWriter::Chunk> chunks;
	for (int n = 0; n < 60; ++n)
	{
		chunks.push_back(PngWriter::text("Comment " + std::to_string(n), std::string(200, 't')));
		chunks.push_back(PngWriter::internationalText("Title " + std::to_string(n),
		                                              "\xC3\x89t\xC3\xA9 " + std::string(150, 'e'), false));
		chunks.push_back({"prVt", std::vector<uint8_t>(200, 'u')});
	}
	for (int n = 0; n < 6; ++n)
	{
		chunks.push_back(PngWriter::compressedText("Comment", megabytes));
		chunks.push_back(PngWriter::internationalText("XML:com.adobe.xmp", megabytes, true));
	}
	chunks.push_back(PngWriter::colourProfile("icc", 7900000));
	chunks.push_back(PngWriter::suggestedPalette("palette", 5000));
	return newsPicture(chunks, {2, 8, false, 32 * 1024 * 1024, 8192});
}

//! The picture cache as an earlier visit left it, one file short of full: the news picture and 510 avatars of
//! friends alice no longer has (8 x 8 pictures, a day old: the first to go). False when a file was not written.
bool fillTheCache(const DemoDataGame& game)
{
	const std::vector<uint8_t> news = NewsPictureOfEveryChunk();
	if (news.size() > size_t(kCacheFileBytes) || !cacheNewsPicture(game, news))
		return false;
	const auto dayOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
	for (int i = 0; i < kCacheFiles - 2; ++i)
	{
		const std::string name = game.cachePath("e" + std::to_string(i) + ".png");
		const std::vector<uint32_t> pixels(64, 0xFF000000u | uint32_t(i) * 2654435761u >> 8);
		if (!fixtures::ByteWriter().bytes(PngWriter::rgba(8, 8, pixels)).saveTo(name))
			return false;
		std::filesystem::last_write_time(name, dayOld);
	}
	return true;
}

//! From the online menu: the friends list (the pictures on screen first), bob's page, the comparison of their
//! games and of the first game's trophies, back to the list, which is flicked to its end, and back to the menu.
//! `wait` lets the list's avatars come first; the shots are named after `visit`.
std::string friendsVisited(const std::string& shots, const std::string& visit, int wait)
{
	const auto shot = [&](const char* name) { return "shot " + shots + "/" + name + "-" + visit + ".png\n"; };
	// A finger held, then moved 180 pixels up in a frame: the list glides on some 80 rows.
	const std::string flick = "down 200 250\nwait 2\nmove 200 70\nwait 1\nmove 200 69\nwait 1\nup\nwait 50\n";
	return press(360, 131) + "wait " + std::to_string(wait) + "\n" + shot("friends") +
	       press(200, 80) +           // bob's page
	       "wait 60\n" + shot("friend") +
	       press(359, 273) +          // the comparison of their games
	       "wait 120\n" + shot("compare") +
	       press(240, 184) +          // the first game's trophies
	       "wait 120\n" + shot("compare-game") +
	       press(40, 270) + "wait 30\n" + press(40, 270) + "wait 30\n" + press(40, 270) + "wait 30\n" +
	       flick + flick + flick + flick + // to the end of the 256 rows
	       "wait 120\n" + shot("friends-end") +
	       press(40, 270) + "wait 30\n";
}

//! From the online menu: the avatar pages of alice's profile, `wait` frames for their pictures, and back.
std::string avatarPagesVisited(const std::string& shots, const std::string& visit, int wait)
{
	return press(286, 45) + "wait 90\n" + press(184, 93) + "wait " + std::to_string(wait) + "\n" + "shot " + shots +
	       "/avatars-" + visit + ".png\n" + press(40, 270) + "wait 30\n" + press(40, 270) + "wait 30\n";
}

//! From the online menu: the inbox, the sent messages, and back.
std::string messagesVisited(const std::string& shots, const std::string& visit)
{
	return press(434, 131) + "wait 90\n" + "shot " + shots + "/inbox-" + visit + ".png\n" +
	       press(434, 270) + "wait 90\n" + "shot " + shots + "/sent-" + visit + ".png\n" +
	       press(40, 270) + "wait 30\n" + press(40, 270) + "wait 30\n";
}

//! The counts of the line the online client says when it ends (SKATE_PICTURE_DECODES); false when it said none.
bool decodesSaid(const std::string& log, unsigned& pictures, unsigned& frames, unsigned& most)
{
	for (size_t line = log.find("kestra: "); line != std::string::npos; line = log.find("kestra: ", line + 1))
		if (std::sscanf(log.c_str() + line, "kestra: %u pictures decoded in %u frames, at most %u in one frame",
		                &pictures, &frames, &most) == 3)
			return true;
	return false;
}

//! How many requests asked for the avatar `id`.
int avatarRequests(const OnlineSandbox& sandbox, const std::string& id)
{
	int asked = 0;
	for (const std::string& request : sandbox.requests())
		asked += request.rfind("f|101|", 0) == 0 && request.find("|d|" + id + "|") != std::string::npos;
	return asked;
}
} // namespace

TEST(OnlineHostileAllAtOnceRoad, EveryPictureScreenTwiceWithAFullCacheWithinTheBudgets)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	UserFiles users;
	ASSERT_TRUE(users.make(game.folder()));
	ASSERT_TRUE(fillTheCache(game));
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt", "--hostile --bloated-pictures"))
	    << sandbox.output();
	// The screenshots go beside the data folder, where neither the cache nor the user's files are.
	const std::string shots = game.scratch("shots");
	const std::string script = online_input::aliceLogsInToTheOnlineMenu() + "shot " + shots + "/menu.png\n" +
	                           friendsVisited(shots, "1", 200) + friendsVisited(shots, "2", 120) +
	                           online_input::trophiesWithTheOfflineOnesBound() + "shot " + shots + "/trophies-1.png\n" +
	                           press(40, 270) + "wait 30\n" +
	                           press(360, 45) + "wait 120\n" + "shot " + shots + "/trophies-2.png\n" +
	                           press(40, 270) + "wait 30\n" +
	                           avatarPagesVisited(shots, "1", 210) + avatarPagesVisited(shots, "2", 90) +
	                           messagesVisited(shots, "1") + messagesVisited(shots, "2") +
	                           press(40, 270) +           // log out: the online client ends
	                           "wait 60\nquit\n";
	const std::string input = game.inputScript("all-at-once.txt", script);
	std::set<std::string> before;
	for (const auto& entry : std::filesystem::directory_iterator(game.folder()))
		before.insert(entry.path().filename().string());
	ASSERT_TRUE(
	    game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 SKATE_PICTURE_DECODES=1 " + input));
	EXPECT_EQ(0, game.wait(400)) << game.log();
	const std::string log = game.log();
	std::vector<std::string> taken = {"menu.png", "trophies-1.png", "trophies-2.png"};
	for (const char* visit : {"1", "2"})
		for (const char* screen : {"friends", "friend", "compare", "compare-game", "friends-end", "avatars", "inbox", "sent"})
			taken.push_back(std::string(screen) + "-" + visit + ".png");
	for (const std::string& name : taken)
	{
		ASSERT_NE(log.find("screenshot " + shots + "/" + name), std::string::npos) << name << "\n" << log;
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(shots + "/" + name, std::string(keep) + "/all-at-once-" + name,
			                           std::filesystem::copy_options::overwrite_existing);
	}

	// Memory and the work of a frame.
	unsigned pictures = 0, frames = 0, most = 0;
	ASSERT_TRUE(decodesSaid(log, pictures, frames, most)) << log;
	std::printf("peak resident set %ld kB; %u pictures decoded in %u frames, at most %u in one frame\n",
	            game.peakKilobytes(), pictures, frames, most);
	EXPECT_GT(game.peakKilobytes(), 0);
	EXPECT_LT(game.peakKilobytes(), kMemoryBudgetKilobytes) << "peak resident set, kB";
	EXPECT_LE(most, kDecodesPerFrame) << "pictures decoded in one frame";
	// The screens showed more than 80 pictures, and the friends list decodes more in the background.
	EXPECT_GT(pictures, 80u) << "pictures decoded";

	// The user's files, byte for byte, and beside them only the cache's folder and the game's saves came.
	EXPECT_EQ(users.changes(), "");
	for (const auto& entry : std::filesystem::directory_iterator(game.folder()))
	{
		const std::string name = entry.path().filename().string();
		EXPECT_TRUE(before.count(name) || entry.path().extension() == ".sav")
		    << "a file the game did not keep there before: " << name;
	}
	// The cache made room for what came, within its bounds: the earlier visit's oldest pictures went, and its
	// pictures are all pictures, none larger than it keeps.
	int files = 0;
	long long bytes = 0;
	for (const auto& entry : std::filesystem::directory_iterator(game.cachePath("")))
	{
		if (entry.path().extension() != ".png")
			continue;
		++files;
		bytes += (long long)entry.file_size();
		EXPECT_LE((long long)entry.file_size(), kCacheFileBytes) << entry.path();
		EXPECT_EQ(bytesOf(entry.path().string()).substr(0, 8), "\x89PNG\r\n\x1a\n") << entry.path();
	}
	EXPECT_LE(files, kCacheFiles);
	EXPECT_LE(bytes, kCacheBytes);
	EXPECT_FALSE(std::filesystem::exists(game.cachePath("e0.png")));

	// The pictures show: alice's avatar (d1001) and the news picture on the menu.
	EXPECT_EQ(unmetExpectations(shots + "/menu.png",
	                            {sandboxPicture("alice's avatar", 20, 30, 97, 1001),
	                             newsPictureShown()}),
	          "");
	// The list's first rows: bob (d1002), carol (d1003) and the two friends whose ids differ after a NUL, each with
	// a picture of its own (numbered by the bytes of its id, the NUL sent as C0 80).
	const std::vector<AreaExpectation> firstRows = {
	    sandboxPicture("bob's avatar", 100, 63, 46, 1002), sandboxPicture("carol's avatar", 100, 113, 46, 1003),
	    sandboxPicture("n\\0a's avatar", 100, 163, 46, 'n' + 0xC0 + 0x80 + 'a'),
	    sandboxPicture("n\\0b's avatar", 100, 213, 46, 'n' + 0xC0 + 0x80 + 'b')};
	// Its last rows: h250 to h253, 2048 x 2048 avatars carrying the sets of chunks 5, 6, 0 and 1, whose drawn
	// square is light at its top left and of its set's colour elsewhere.
	const int colours[4][3] = {{220, 40, 40}, {130, 90, 240}, {240, 128, 8}, {200, 40, 200}};
	std::vector<AreaExpectation> lastRows;
	for (int row = 0; row < 4; ++row)
	{
		const std::string friendName = "h" + std::to_string(250 + row);
		lastRows.push_back(lightCorner(friendName + "'s light corner", {102, 65 + 50 * row, 8, 8}, 51));
		lastRows.push_back({friendName + "'s colour", {120, 85 + 50 * row, 20, 20}, colours[row][0], colours[row][1],
		                    colours[row][2], 12, 351});
	}
	// bob's page; the comparison: alice's and bob's avatars and their games' icons (57 pixels drawn 28 wide, two
	// below their rows' tops, 168 and 199); the first game's icon (64 wide at 50, 40) and the icons of the trophies
	// of its first and third rows (48 pixels drawn 40 wide, one below their rows' tops, 138 and 186).
	const std::vector<AreaExpectation> friendPage = {sandboxPicture("bob's avatar", 23, 16, 93, 1002)};
	const std::vector<AreaExpectation> comparison = {
	    sandboxPicture("alice's avatar", 40, 65, 64, 1001), sandboxPicture("bob's avatar", 376, 65, 64, 1002),
	    sandboxPicture("the first game's icon", 220, 170, 28, 6, 57),
	    sandboxPicture("the second game's icon", 220, 201, 28, 11, 57)};
	const std::vector<AreaExpectation> gameComparison = {
	    sandboxPicture("the game's icon", 50, 40, 64, 6, 57),
	    sandboxPicture("the first trophy's icon", 70, 139, 40, 3, 48),
	    sandboxPicture("the third trophy's icon", 70, 187, 40, 9, 48)};
	// The titles as their text: in the inbox, bob's title longer than a received title's 255 bytes shows as the
	// row under it, the same title sent short; in the sent list, alice's accented title longer than a sent title's
	// 127 bytes as the row under it, the same title sent short (the two lines a row shows, the rows 46 pixels
	// apart).
	const ScreenshotArea longTitle{160, 54, 220, 42}, shortTitle{160, 54 + 46, 220, 42};
	for (const std::string visit : {"-1.png", "-2.png"})
	{
		EXPECT_EQ(unmetExpectations(shots + "/friends" + visit, firstRows), "") << visit;
		EXPECT_EQ(unmetExpectations(shots + "/friends-end" + visit, lastRows), "") << visit;
		EXPECT_EQ(unmetExpectations(shots + "/friend" + visit, friendPage), "") << visit;
		EXPECT_EQ(unmetExpectations(shots + "/compare" + visit, comparison), "") << visit;
		EXPECT_EQ(unmetExpectations(shots + "/compare-game" + visit, gameComparison), "") << visit;
		EXPECT_EQ(unmetExpectations(shots + "/trophies" + visit, trophiesScreenPictures()), "") << visit;
		EXPECT_EQ(unmetExpectations(shots + "/avatars" + visit, avatarPagesPictures()), "") << visit;
		EXPECT_GT(sameText(shots + "/inbox" + visit, longTitle, shortTitle), 0.8) << "the long received title" << visit;
		EXPECT_GT(sameText(shots + "/sent" + visit, longTitle, shortTitle), 0.8) << "the long sent title" << visit;
	}
	// The avatar pages' second visit took its twelve pictures from the cache, full as it was.
	for (int avatar = 2001; avatar <= 2012; ++avatar)
		EXPECT_EQ(avatarRequests(sandbox, "d" + std::to_string(avatar)), 1) << "d" << avatar;
}
