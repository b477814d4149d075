// Every screen that shows many pictures, run by the real host with a full picture cache against a scripted
// stand-in service: opened, left and opened again, no frame decodes more pictures than a frame's budget, the
// pictures on screen show (each its own, read back from the headless screen) within a few frames, and a list
// moved to other rows shows those next. Pictures are counted as the screens come to hold them, frame by frame.
#include "CGLImage.h"
#include "CKestra.h"
#include "KestraFrameBudget.h"
#include "KestraHostServices.h"
#include "KestraMenu.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "KestraPictureCache.h"
#include "KestraState.h"
#include "KestraStateFriends.h"
#include "KestraStateProfile.h"
#include "KestraStateTrophy.h"
#include "LandscapeScreen.h"
#include "OvrinHost.h"
#include "OvrinTestPeer.h"
#include "ScreenHarness.h"

#include "DemoContent.h"
#include "fixtures/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

using kestra_tests::Rgb;
using Answer = OvrinTestPeer::Answer;

const Rgb kWhite{255, 255, 255};

//! Picture i is a square of its own colour with a white quarter at its top left: one shown mirrored, turned or
//! in another's place does not pass.
Rgb colourOf(int i)
{
	return {16 + 24 * (i % 8), 16 + 24 * (i / 8 % 8), 40 + 40 * (i / 64 % 4)};
}

std::vector<uint8_t> picturePng(int i, int side)
{
	const Rgb c = colourOf(i);
	const uint32_t colour = 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
	std::vector<uint32_t> pixels(size_t(side * side), colour);
	for (int y = 0; y < side / 2; ++y)
		for (int x = 0; x < side / 2; ++x)
			pixels[size_t(y * side + x)] = 0xFFFFFFFFu;
	return fixtures::PngWriter::rgba(side, side, pixels);
}

bool near(const Rgb& a, const Rgb& b)
{
	return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10;
}

//! Picture `picture` drawn with its top left corner at (x, y) of the landscape screen, `side` pixels wide.
struct Spot
{
	int picture, x, y, side;
};

//! The screen the test opens others from, in its own frame, as the main menu does.
class Opener : public KestraState
{
public:
	explicit Opener(KestraStateHandler* host) : KestraState(host, true) {}
	void SwitchState() override {}
	int State() override { return kMenu; }
	bool IsProcess() override { return false; }
	void Paint() override {}
	void UpdateAnimation() override
	{
		KestraState::UpdateAnimation();
		if (!next)
			return;
		KestraState* screen = next(m_handler);
		next = nullptr;
		if (!m_handler->PushKestraState(screen))
			delete screen;
	}
	std::function<KestraState*(KestraStateHandler*)> next;
};

class Road;

//! One screen of the table: its pictures in the cache (name and side, by picture index), the service's answers
//! after the user's information, and how the test opens and leaves it, what it holds and where it shows it.
struct PictureScreen
{
	const char* name = "";
	std::vector<std::pair<std::string, int>> pictures;
	//! How many of them the screen comes to hold.
	int holds = 0;
	std::vector<Answer> answers;
	//! Requests the lists the screen is opened with.
	std::function<void(Road&)> prepare;
	//! Brings the screen up (the first time and again); false when it did not come.
	std::function<bool(Road&)> open;
	std::function<void(Road&)> leave;
	//! The pictures the screen holds decoded.
	std::function<std::set<int>(Road&)> held;
	//! Where pictures show now.
	std::function<std::vector<Spot>(Road&)> shown;
	//! Brings other pictures on screen (a list moved to other rows); none when empty.
	std::function<void(Road&)> move;
};

//! The real host on the headless screen, its folder with the demo packs and a full picture cache, and the
//! scripted service of one screen of the table.
class Road
{
public:
	Road(kestra_tests::LandscapeScreen& screen, const PictureScreen& table) : m_screen(screen), m_table(table)
	{
		const DemoFolder demo = DemoContent::build();
		for (const char* pack : {"kestra_font.pak", "kestra_res.pak", "kestra_str.pak"})
			files.folder.write(pack, demo.files().find(pack)->second);
		std::vector<Answer> all = {{"normal", "f|81|r|s|un|1001|n|alice|e|a@b.c|ef|0|c|US|a|p3|at|"}};
		all.insert(all.end(), table.answers.begin(), table.answers.end());
		peer = std::make_unique<OvrinTestPeer>(all);
		files.Configure(peer->Url());
		// Cached as a service's answer is, before any frame counts decodes.
		for (size_t i = 0; i < table.pictures.size(); ++i)
		{
			const std::vector<uint8_t> png = picturePng(int(i), table.pictures[i].second);
			const char* bytes = reinterpret_cast<const char*>(png.data());
			delete KestraPictureCache::DecodeAndStore(table.pictures[i].first, bytes, int(png.size()));
		}
		CKestra::SetFirstScreenFactory([this](KestraStateHandler* host) { return opener = new Opener(host); });
		host = std::make_unique<CKestra>(nullptr, nullptr, nullptr, 0, nullptr, false);
		frame();
	}
	~Road()
	{
		host.reset();
		CKestra::SetFirstScreenFactory(nullptr);
	}

	//! One frame of the host; counts the pictures the screen came to hold in it.
	void frame()
	{
		host->Update();
		const std::set<int> now = m_table.held ? m_table.held(*this) : std::set<int>();
		int decoded = 0;
		for (int picture : now)
			decoded += !m_held.count(picture);
		mostInAFrame = std::max(mostInAFrame, decoded);
		m_held = now;
		++frames;
	}
	int heldCount() const { return int(m_held.size()); }
	//! Frames until done holds, at most `most` of them.
	bool framesUntil(const std::function<bool()>& done, int most)
	{
		for (int i = 0; i < most && !done(); ++i)
			frame();
		return done();
	}
	//! Frames until done holds, while the service answers.
	bool waitUntil(const std::function<bool()>& done)
	{
		return kestra_tests::PumpUntil([this] { frame(); }, done, 30);
	}
	//! The pictures the table says show now, read back from the screen.
	bool showsItsPictures(std::string& missing)
	{
		m_screen.capture();
		missing.clear();
		const std::vector<Spot> spots = m_table.shown(*this);
		for (const Spot& s : spots)
			if (!near(m_screen.at(s.x + s.side / 4, s.y + s.side / 4), kWhite) ||
			    !near(m_screen.at(s.x + 3 * s.side / 4, s.y + 3 * s.side / 4), colourOf(s.picture)))
				missing += " " + std::to_string(s.picture);
		// KESTRA_TEST_SCREENSHOTS names a folder for the pictures read, to look at them.
		if (const char* dir = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			m_screen.savePng(std::string(dir) + "/" + m_table.name + std::to_string(frames) + ".png");
		return !spots.empty() && missing.empty();
	}
	//! A finger on the landscape point for as long as a button takes to click, then lifted (the platform's
	//! portrait coordinates).
	void tap(int x, int y)
	{
		for (int i = 0; i <= KestraMenu::kClickDelay + 1; ++i)
		{
			host->handleTouch(float(320 - y), float(x), true);
			frame();
		}
		host->handleTouch(float(320 - y), float(x), false);
		for (int i = 0; i < 3; ++i)
			frame();
	}
	//! A finger pressed at the first point, moved through the others one frame each, then lifted.
	void drag(const std::vector<std::pair<int, int>>& points)
	{
		for (const auto& p : points)
		{
			host->handleTouch(float(320 - p.second), float(p.first), true);
			frame();
		}
		frame();
		host->handleTouch(float(320 - points.back().second), float(points.back().first), false);
		frame();
	}
	template <class Screen>
	Screen* top(int id)
	{
		KestraState* screen = host->GetCurState();
		return screen && screen->State() == id ? static_cast<Screen*>(screen) : nullptr;
	}
	bool openerOnTop() { return host->GetCurState() == opener; }

	kestra_tests::ScreenFolder files;
	std::unique_ptr<OvrinTestPeer> peer;
	std::unique_ptr<CKestra> host;
	Opener* opener = nullptr;
	int mostInAFrame = 0;
	int frames = 0;

private:
	kestra_tests::LandscapeScreen& m_screen;
	const PictureScreen& m_table;
	std::set<int> m_held;
};

std::string friendEntry(int i)
{
	const std::string n = std::to_string(i);
	return "|" + std::to_string(100 + i) + "^f" + n + "^FR^3,1,2^40^1^g^2^EN^a" + n + "^";
}

std::string friendList(int count)
{
	std::string answer = "f|61|r|s|x|" + std::to_string(count) + "|y";
	for (int i = 0; i < count; ++i)
		answer += friendEntry(i);
	return answer;
}

void askFriends(Road& road, int count)
{
	KestraState::m_gl_user->sendGetUserInfo(nullptr);
	ASSERT_TRUE(road.waitUntil([] { return KestraState::m_gl_user->getUserName() != nullptr; }));
	KestraState::m_gl_userFriend->sendGetUserFriends(0, 0);
	ASSERT_TRUE(road.waitUntil([count] { return KestraState::m_gl_userFriend->GetFriendsCount() == count; }));
}

std::set<int> heldAvatars(KestraStateFriends* screen, int friends, int firstPicture)
{
	std::set<int> held;
	for (int i = 0; screen && i < friends; ++i)
		if (screen->GetAvatar(i) && !screen->GetAvatar(i)->IsNull())
			held.insert(firstPicture + i);
	return held;
}

bool openFriends(Road& road)
{
	if (!road.top<KestraStateFriends>(KestraState::kFriends))
		road.opener->next = [](KestraStateHandler* host) { return new KestraStateFriends(host, nullptr); };
	road.frame();
	return road.top<KestraStateFriends>(KestraState::kFriends) != nullptr;
}

void back(Road& road)
{
	road.tap(40, 270);
}

//! Rows of a list at `top` whose whole height shows between top and bottom.
std::vector<int> wholeRows(const KestraScrollList& list, int firstY, int bottom)
{
	std::vector<int> rows;
	for (int i = 0; i < list.count; ++i)
	{
		const int y = firstY + list.rowHeight * i - list.offset;
		if (y >= firstY && y + list.rowHeight <= bottom)
			rows.push_back(i);
	}
	return rows;
}

// ---- the friends list: 256 friends, every avatar cached

const int kFriends = 256;

PictureScreen friendsList()
{
	PictureScreen s;
	s.name = "friends";
	for (int i = 0; i < kFriends; ++i)
		s.pictures.push_back({"a" + std::to_string(i) + ".png", 64});
	s.holds = kFriends;
	s.answers = {{"normal", friendList(kFriends)}};
	s.prepare = [](Road& road) { askFriends(road, kFriends); };
	s.open = openFriends;
	s.leave = [](Road& road) {
		back(road);
		road.framesUntil([&] { return road.openerOnTop(); }, 5);
	};
	s.held = [](Road& road) { return heldAvatars(road.top<KestraStateFriends>(KestraState::kFriends), kFriends, 0); };
	s.shown = [](Road& road) {
		std::vector<Spot> spots;
		const KestraStateFriends* screen = road.top<KestraStateFriends>(KestraState::kFriends);
		const KestraScrollList& list = screen->GetList(0);
		for (int i : wholeRows(list, list.top, list.Bottom()))
			spots.push_back({i, 100, list.top + list.rowHeight * i - list.offset + 5, 46});
		return spots;
	};
	s.move = [](Road& road) { road.top<KestraStateFriends>(KestraState::kFriends)->ChangeOffset(200 * 50); };
	return s;
}

// ---- the profile's avatar page: 256 avatars to choose from, every one cached

const int kAvatars = 256;

PictureScreen avatarChooser()
{
	PictureScreen s;
	s.name = "profile avatars";
	std::string list = "f|103|r|s|";
	for (int i = 0; i < kAvatars; ++i)
	{
		s.pictures.push_back({"p" + std::to_string(i) + ".png", 64});
		list += (i ? "|p" : "p") + std::to_string(i) + "^2026-01-01 10:00:00^0";
	}
	s.holds = kAvatars;
	s.answers = {{"normal", list}, {"normal", list}};
	s.prepare = [](Road& road) {
		KestraState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(road.waitUntil([] { return KestraState::m_gl_user->getUserName() != nullptr; }));
	};
	s.open = [](Road& road) {
		road.opener->next = [](KestraStateHandler* host) { return new KestraStateProfile(host); };
		road.frame();
		if (!road.top<KestraStateProfile>(KestraState::kProfile))
			return false;
		road.tap(184, 93);
		KestraStateProfile* profile = road.top<KestraStateProfile>(KestraState::kProfile);
		return road.waitUntil([&] { return profile->GetPage() == KestraStateProfile::kSelAvatar; });
	};
	s.leave = [](Road& road) {
		back(road);
		back(road);
		road.framesUntil([&] { return road.openerOnTop(); }, 5);
	};
	s.held = [](Road& road) {
		std::set<int> held;
		const KestraStateProfile* screen = road.top<KestraStateProfile>(KestraState::kProfile);
		for (int i = 0; screen && i < screen->GetAvatarCount(); ++i)
			if (screen->GetAvatar(i) && !screen->GetAvatar(i)->IsNull())
				held.insert(i);
		return held;
	};
	s.shown = [](Road& road) {
		std::vector<Spot> spots;
		const KestraStateProfile::Grid& grid = road.top<KestraStateProfile>(KestraState::kProfile)->GetGrid();
		for (int i = 0; i < kAvatars; ++i)
		{
			const int x = grid.x + grid.offset + 76 * (i / 2) + 20 * (i / 10);
			if (x >= grid.x && x + 56 <= grid.x + grid.viewWidth)
				spots.push_back({i, x, grid.y + 66 * (i % 2), 56});
		}
		return spots;
	};
	return s;
}

// ---- the comparison with a friend: 24 games both own, 30 trophies held in the first

const int kCommonGames = 24;
const int kHeldTrophies = 30;
//! Pictures: the games' icons, then the first game's trophies' icons, then the two friends' avatars.
const int kFirstTrophyPicture = kCommonGames;
const int kFirstAvatarPicture = kCommonGames + kHeldTrophies;

std::vector<Answer> comparisonAnswers(bool ownListFirst)
{
	std::string games = "f|63|r|s|";
	for (int i = 0; i < kCommonGames; ++i)
		games += (i ? "|" : "") + std::to_string(i + 1) + "^G" + std::to_string(i + 1) + "^10";
	std::string trophies = "f|87|r|s|";
	std::string all = "f|86|r|s|";
	for (int k = 0; k < kHeldTrophies; ++k)
	{
		const std::string entry = (k ? "|" : "") + std::to_string(1001 + k) + "^T" + std::to_string(k) + "^d^10^x";
		trophies += entry;
		all += entry;
	}
	std::vector<Answer> answers;
	if (ownListFirst)
		answers.push_back({"normal", games});
	answers.push_back({"normal", games});
	for (int i = 0; i < kCommonGames; ++i)
	{
		answers.push_back({"normal", i == 0 ? trophies : "f|87|r|s|"});
		answers.push_back({"normal", "f|87|r|s|"});
	}
	for (int i = 0; i < kCommonGames; ++i)
		answers.push_back({"normal", i == 0 ? all : "f|86|r|s|"});
	return answers;
}

KestraStateFriends* comparingScreen(Road& road)
{
	return road.top<KestraStateFriends>(KestraState::kFriends);
}

std::set<int> heldComparison(Road& road)
{
	KestraStateFriends* screen = comparingScreen(road);
	std::set<int> held = heldAvatars(screen, 2, kFirstAvatarPicture);
	if (!screen)
		return held;
	const KestraGameCompare& compare = screen->GetComparison();
	for (int i = 0; i < compare.CommonCount(); ++i)
		if (compare.Common(i).icon && !compare.Common(i).icon->IsNull())
			held.insert(compare.Common(i).productId - 1);
	for (const TrophyInfo* trophy : compare.HeldTrophies())
		if (trophy->icon && !trophy->icon->IsNull())
			held.insert(kFirstTrophyPicture + trophy->id - 1001);
	return held;
}

bool openComparison(Road& road)
{
	if (!openFriends(road))
		return false;
	KestraStateFriends* screen = comparingScreen(road);
	if (screen->GetPage() == KestraStateFriends::kList)
		road.tap(200, 70);
	road.tap(350, 270);
	return road.waitUntil([&] { return screen->GetPage() == KestraStateFriends::kCompare; });
}

PictureScreen comparisonPictures(const char* name)
{
	PictureScreen s;
	s.name = name;
	for (int i = 0; i < kCommonGames; ++i)
		s.pictures.push_back({"Game-" + std::to_string(i + 1) + ".png", 57});
	for (int k = 0; k < kHeldTrophies; ++k)
		s.pictures.push_back({"Trophy-" + std::to_string(1001 + k) + ".png", 48});
	s.pictures.push_back({"a0.png", 64});
	s.pictures.push_back({"a1.png", 64});
	s.holds = int(s.pictures.size());
	s.answers = {{"normal", friendList(2)}};
	const std::vector<Answer> first = comparisonAnswers(true), again = comparisonAnswers(false);
	s.answers.insert(s.answers.end(), first.begin(), first.end());
	s.answers.insert(s.answers.end(), again.begin(), again.end());
	s.prepare = [](Road& road) { askFriends(road, 2); };
	s.held = heldComparison;
	return s;
}

PictureScreen commonGames()
{
	PictureScreen s = comparisonPictures("common games");
	// The trophies' icons come when a game is chosen.
	s.holds = kCommonGames + 2;
	s.open = openComparison;
	s.leave = back;
	s.shown = [](Road& road) {
		std::vector<Spot> spots;
		KestraStateFriends* screen = comparingScreen(road);
		const KestraScrollList& list = screen->GetList(1);
		for (int i : wholeRows(list, 169, 169 + 120))
		{
			// A 57-pixel icon scaled to 28 pixels.
			const int picture = screen->GetComparison().Common(i).productId - 1;
			spots.push_back({picture, 220, 169 + 30 * i - list.offset + 2, 28});
		}
		return spots;
	};
	// The scroll bar's thumb dragged down: rows 16 to 19 show.
	s.move = [](Road& road) { road.drag({{440, 165}, {440, 200}, {440, 268}}); };
	return s;
}

PictureScreen heldTrophies()
{
	PictureScreen s = comparisonPictures("a common game's trophies");
	s.open = [](Road& road) {
		if (!openComparison(road))
			return false;
		// The first game's trophies, once the games' icons (which come first) are in.
		road.framesUntil([&] { return road.heldCount() == kCommonGames + 2; }, 2 * kCommonGames);
		road.tap(200, 175);
		return comparingScreen(road)->GetPage() == KestraStateFriends::kCompareDetail;
	};
	s.leave = [](Road& road) {
		back(road);
		back(road);
	};
	s.shown = [](Road& road) {
		std::vector<Spot> spots;
		KestraStateFriends* screen = comparingScreen(road);
		const KestraScrollList& list = screen->GetList(2);
		const std::vector<const TrophyInfo*> held = screen->GetComparison().HeldTrophies();
		// The rows above the back button, which covers the third row's icon.
		for (int k : wholeRows(list, 138, 138 + 96))
		{
			// A 48-pixel icon scaled to 40 pixels.
			const int picture = kFirstTrophyPicture + held[size_t(k)]->id - 1001;
			spots.push_back({picture, 70, 138 + 48 * k - list.offset + 1, 40});
		}
		return spots;
	};
	s.move = [](Road& road) { road.drag({{443, 135}, {443, 180}, {443, 250}}); };
	return s;
}

// ---- the trophies screen: 12 games (seven covers show), 12 trophies earned in the first

const int kGames = 12;
const int kEarned = 12;

PictureScreen trophyCovers()
{
	PictureScreen s;
	s.name = "trophies";
	std::string games = "f|63|r|s|";
	std::string earned = "f|87|r|s|";
	for (int i = 0; i < kGames; ++i)
	{
		s.pictures.push_back({"Game-" + std::to_string(i + 1) + ".png", 57});
		games += (i ? "|" : "") + std::to_string(i + 1) + "^G" + std::to_string(i + 1) + "^10";
	}
	for (int k = 0; k < kEarned; ++k)
	{
		s.pictures.push_back({"Trophy-" + std::to_string(2001 + k) + ".png", 48});
		earned += (k ? "|" : "") + std::to_string(2001 + k) + "^T" + std::to_string(k) + "^d^10^x";
	}
	s.holds = int(s.pictures.size());
	s.answers = {{"normal", games}};
	for (int opening = 0; opening < 2; ++opening)
	{
		for (int i = 0; i < kGames; ++i)
			s.answers.push_back({"normal", i == 0 ? earned : "f|87|r|s|"});
		// The last game lists a trophy nobody holds: its list tells that every list is in.
		for (int i = 0; i < kGames; ++i)
		{
			const std::string list = i == 0 ? earned.substr(9) : i == kGames - 1 ? "9^X^d^1^x" : "";
			s.answers.push_back({"normal", "f|86|r|s|" + list});
		}
	}
	s.prepare = [](Road& road) {
		KestraState::m_gl_user->sendGetUserInfo(nullptr);
		ASSERT_TRUE(road.waitUntil([] { return KestraState::m_gl_user->getUserName() != nullptr; }));
		KestraState::m_gl_user->sendGetUserGameList(nullptr, 0, 0);
		ASSERT_TRUE(road.waitUntil([] { return KestraState::m_gl_user->getNumberUserGameList() == kGames; }));
	};
	s.open = [](Road& road) {
		road.opener->next = [](KestraStateHandler* host) { return new KestraStateTrophy(host); };
		road.frame();
		return road.top<KestraStateTrophy>(KestraState::kTrophy) != nullptr;
	};
	s.leave = [](Road& road) {
		back(road);
		road.framesUntil([&] { return road.openerOnTop(); }, 5);
	};
	s.held = [](Road& road) {
		std::set<int> held;
		const KestraStateTrophy* screen = road.top<KestraStateTrophy>(KestraState::kTrophy);
		for (int g = 0; screen && g < screen->GetGameCount(); ++g)
		{
			if (screen->GetGameIcon(g) && !screen->GetGameIcon(g)->IsNull())
				held.insert(g);
			for (int t = 0; t < screen->GetEarnedCount(g); ++t)
				if (screen->GetEarned(g)[t].icon && !screen->GetEarned(g)[t].icon->IsNull())
					held.insert(kGames + screen->GetEarned(g)[t].id - 2001);
		}
		return held;
	};
	// The middle cover's icon and, once the lists are in, its grid's first two rows of earned trophies.
	s.shown = [](Road& road) {
		std::vector<Spot> spots = {{0, 85, 30, 57}};
		const KestraStateTrophy* screen = road.top<KestraStateTrophy>(KestraState::kTrophy);
		for (int k = 0; screen->GetTrophies(kGames - 1) && k < 8; ++k)
			spots.push_back({kGames + k, 97 + 74 * (k % 4), 143 + 74 * (k / 4), 48});
		return spots;
	};
	// The lists come, one request at a time: the grid's icons follow.
	s.move = [](Road& road) {
		KestraStateTrophy* trophies = road.top<KestraStateTrophy>(KestraState::kTrophy);
		ASSERT_TRUE(road.waitUntil([&] { return trophies->GetTrophies(kGames - 1) != nullptr; }));
	};
	return s;
}

//! A screen of the table by the name its results carry.
struct NamedScreen
{
	const char* id;
	PictureScreen (*make)();
};

class PictureDecodesPerFrame : public ::testing::TestWithParam<NamedScreen>
{
protected:
	void SetUp() override { ASSERT_TRUE(screen.create()) << screen.error(); }
	kestra_tests::LandscapeScreen screen;
};

//! The frames a screen may take to show `shown` pictures: one frame's budget at a time, and the frame it opens in.
int framesFor(size_t shown)
{
	return int(shown + KestraFrameBudget::kDecodesPerFrame - 1) / KestraFrameBudget::kDecodesPerFrame + 1;
}

TEST_P(PictureDecodesPerFrame, OpenedTwiceWithAFullCacheEachFrameDecodesItsBudgetAndTheShownPicturesFirst)
{
	const PictureScreen table = GetParam().make();
	Road road(screen, table);
	table.prepare(road);
	if (HasFatalFailure())
		return;
	for (int opening = 0; opening < 2; ++opening)
	{
		SCOPED_TRACE(opening == 0 ? "opened" : "opened again");
		road.mostInAFrame = 0;
		ASSERT_TRUE(table.open(road));
		std::string missing;
		const size_t shown = table.shown(road).size();
		EXPECT_TRUE(road.framesUntil([&] { return road.showsItsPictures(missing); }, framesFor(shown)))
		    << "pictures not shown:" << missing;
		if (table.move)
		{
			table.move(road);
			const int frames = framesFor(table.shown(road).size());
			EXPECT_TRUE(road.framesUntil([&] { return road.showsItsPictures(missing); }, frames))
			    << "pictures not shown after the move:" << missing;
		}
		// Every picture comes, a frame's budget at a time.
		EXPECT_TRUE(road.framesUntil([&] { return road.heldCount() == table.holds; }, table.holds * 2))
		    << road.heldCount() << " of " << table.holds;
		EXPECT_LE(road.mostInAFrame, KestraFrameBudget::kDecodesPerFrame) << "pictures decoded in one frame";
		table.leave(road);
	}
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureDecodesPerFrame,
                         ::testing::Values(NamedScreen{"FriendsList", friendsList},
                                           NamedScreen{"ProfileAvatars", avatarChooser},
                                           NamedScreen{"CommonGames", commonGames},
                                           NamedScreen{"CommonGameTrophies", heldTrophies},
                                           NamedScreen{"TrophyCovers", trophyCovers}),
                         [](const ::testing::TestParamInfo<NamedScreen>& info) { return std::string(info.param.id); });

// The one road every picture takes: past the frame's budget the cache decodes nothing, keeps what it was asked to
// keep for a later frame and stores no answer it did not decode.
TEST(PictureCacheInAFrame, DecodesNoPictureBeyondTheFramesBudget)
{
	kestra_tests::LandscapeScreen gl;
	ASSERT_TRUE(gl.create()) << gl.error();
	kestra_tests::TestFolder folder;
	const std::string root = folder.path("");
	OvrinHost::SetCurrentPath([root](const char* name) { return root + (name[0] == '/' ? name + 1 : name); });
	const std::vector<uint8_t> png = picturePng(5, 64);
	const char* bytes = reinterpret_cast<const char*>(png.data());
	for (const char* name : {"first.png", "second.png"})
		delete KestraPictureCache::DecodeAndStore(name, bytes, int(png.size()));
	EXPECT_EQ(KestraPictureCache::FileCount(), 2);

	KestraFrameBudget budget;
	kestra::HostServices().frameBudget = &budget;
	std::unique_ptr<kestra::CGLImage> first(KestraPictureCache::Load("first.png"));
	std::unique_ptr<kestra::CGLImage> refused(KestraPictureCache::Load("second.png"));
	std::unique_ptr<kestra::CGLImage> answer(KestraPictureCache::DecodeAndStore("third.png", bytes, int(png.size())));
	budget.NewFrame();
	std::unique_ptr<kestra::CGLImage> later(KestraPictureCache::Load("second.png"));
	const int kept = KestraPictureCache::FileCount();
	kestra::HostServices().frameBudget = nullptr;
	OvrinHost::Reset();

	ASSERT_NE(first, nullptr);
	EXPECT_FALSE(first->IsNull());
	EXPECT_EQ(refused, nullptr);
	EXPECT_EQ(answer, nullptr);
	EXPECT_EQ(kept, 2) << "the refused answer is not kept";
	ASSERT_NE(later, nullptr) << "the next frame decodes the picture kept";
	EXPECT_FALSE(later->IsNull());
}

} // namespace
