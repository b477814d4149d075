// The trophies screen.
#include "KestraStateTrophy.h"

#include "CGLImage.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraGraphics.h"
#include "CKestraMessageBox.h"
#include "KestraBase64.h"
#include "KestraFrameBudget.h"
#include "KestraMenu.h"
#include "KestraMenuItem.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinUser.h"
#include "KestraPageText.h"
#include "KestraPictureCache.h"
#include "KestraStateHandler.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace
{
const int kFunctionTrophyIcon = 84;
const int kFunctionGameTrophyList = 86;
const int kFunctionUserGameTrophyList = 87;
const int kFunctionGameIcon = 90;

// Sprite 0's frames.
const int kBackgroundFrame = 0;
const int kCoverFrame = 147;
const int kHighlightFrame = 148;
const int kScrollTrackFrame = 149;
const int kThumbFrame = 98;
const int kLoadingFrame = 232;
const int kLoadingFrames = 8;
const int kLockedFrame = 258;
const int kTrophyMarkFrame = 268;

const int kMaxTrophyValue = 2000;
const int kIconSize = 57;
const int kTrophyIconSize = 48;
const int kGridTop = 130;
const int kGridHeight = 148;
//! The top of the first row's icons.
const int kCellTop = 143;
const int kVisibleRows = 2;

std::string cacheName(const char* kind, int id)
{
	char name[32];
	std::snprintf(name, sizeof name, "%s-%d.png", kind, id);
	return name;
}

//! Decodes the base64 text into a picture, cached under name when it decodes; null when it is no base64.
kestra::CGLImage* decodeAndCache(const char* text, int length, const std::string& name)
{
	char* bytes = nullptr;
	int count = 0;
	kestra::CGLImage* image = nullptr;
	if (base64_decode(text, length, bytes, count) && count > 0)
		image = KestraPictureCache::DecodeAndStore(name, bytes, count);
	delete[] bytes;
	return image;
}

//! Nearest multiple of step, a remainder of exactly half a step going away from zero.
int roundToStep(int value, int step)
{
	int q = value / step;
	const int r = value - q * step;
	if (r >= step / 2)
		++q;
	else if (r <= -step / 2)
		--q;
	return q * step;
}
} // namespace

KestraStateTrophy::KestraStateTrophy(KestraStateHandler* handler) : KestraState(handler, true)
{
	EnableGo(false);
	if (KestraMenuItem* back = baseMenu()->GetItemById(kBackItem))
		back->SetTitle("");
	const int n = m_gl_user ? m_gl_user->getNumberUserGameList() : 0;
	m_games.resize(size_t(n > 0 ? n : 0));
	for (int i = 0; i < int(m_games.size()); ++i)
	{
		Game& game = m_games[size_t(i)];
		const char* name = m_gl_user->getUserGameName(i);
		game.name = name ? name : "";
		game.productId = kestra::OV_API_ATOI(m_gl_user->getUserGamePID(i));
		game.trophyValue = m_gl_user->getUserGameTrophy(i);
	}
	if (!m_messageBox)
		m_messageBox.reset(new CKestraMessageBox(nullptr, nullptr));
}

KestraStateTrophy::~KestraStateTrophy() = default;

TrophyInfo* KestraStateTrophy::processTrophyList(const char* text, int length, int& count)
{
	return TrophyInfo::ParseList(text, length, count);
}

int KestraStateTrophy::GetPageLines(int game) const
{
	return (m_games[size_t(game)].fullCount + kColumns - 1) / kColumns;
}

int KestraStateTrophy::GameOfSlot(int k, int a)
{
	return k + a >= 0 ? 2 * (k + a) : -2 * (k + a) - 1;
}

// ---- loading, one request at a time: game icons, earned lists, full lists, trophy icons

void KestraStateTrophy::UpdateAnimation()
{
	if (!m_loadingStarted && !m_games.empty() && componentsExist())
	{
		m_loadingStarted = true;
		LoadGameIcon();
	}
	KestraState::UpdateAnimation();
	// The icons go on where the frame's budget stopped them, once the user component, which carries one
	// request at a time, is free.
	if (m_waiting && !m_gl_user->IsBusy())
		m_gameIconsDone ? LoadCurTrophyIcon() : LoadGameIcon();
}

std::vector<int> KestraStateTrophy::shownGames() const
{
	int k = 0, r = 0;
	coverPlace(k, r);
	std::vector<int> shown;
	for (const int slot : {0, -1, 1, -2, 2, -3, 3})
		shown.push_back(GameOfSlot(k, slot));
	return shown;
}

void KestraStateTrophy::shownRows(const Game& game, int& first, int& end)
{
	// A cell draws within its 74 pixels from the top of its icon; a row shows when those meet the clip.
	const int hiddenAbove = kGridTop - kCellTop - kCellSize - game.gridOffset;
	first = hiddenAbove < 0 ? 0 : hiddenAbove / kCellSize + 1;
	const int rows = game.full ? (game.fullCount + kColumns - 1) / kColumns : 0;
	end = std::min(rows, (kGridTop + kGridHeight - kCellTop - game.gridOffset + kCellSize - 1) / kCellSize);
}

std::vector<int> KestraStateTrophy::shownEarned(const Game& game) const
{
	std::vector<int> shown;
	int first = 0, end = 0;
	shownRows(game, first, end);
	for (int i = first * kColumns; i < std::min(game.fullCount, end * kColumns); ++i)
		if (game.earnedOf[size_t(i)] >= 0)
			shown.push_back(game.earnedOf[size_t(i)]);
	return shown;
}

void KestraStateTrophy::indexEarned(Game& game)
{
	std::unordered_map<int, int> earnedById;
	for (int j = 0; game.earned && j < game.earnedCount; ++j)
		earnedById.emplace(game.earned[size_t(j)].id, j);
	game.earnedOf.assign(size_t(game.full ? game.fullCount : 0), -1);
	for (size_t i = 0; i < game.earnedOf.size(); ++i)
	{
		const auto earned = earnedById.find(game.full[i].id);
		if (earned != earnedById.end())
			game.earnedOf[i] = earned->second;
	}
}

void KestraStateTrophy::LoadGameIcon()
{
	m_waiting = false;
	const auto notLoaded = [this](int g) { return !m_games[size_t(g)].iconDone; };
	for (int g; (g = FirstWanted(GetGameCount(), shownGames(), notLoaded)) >= 0;)
	{
		m_iconGame = g;
		// Intended: unsafe input: every stored game icon (up to 256 games) was decoded at once when the screen opened; a frame decodes what its budget allows, the covers shown first, and UpdateAnimation goes on with the rest frame by frame.
		if (!KestraFrameBudget::FrameCanDecode())
		{
			m_waiting = true;
			return;
		}
		Game& game = m_games[size_t(g)];
		game.icon.reset(KestraPictureCache::Load(cacheName("Game", game.productId)));
		if (!game.icon)
			return requestGameIcon();
		game.iconDone = true;
	}
	m_gameIconsDone = true;
	m_iconGame = 0;
	m_requestIndex = 0;
	requestEarnedList();
}

void KestraStateTrophy::LoadCurTrophyIcon()
{
	m_waiting = false;
	const auto iconsLeft = [this](int g) { return !m_games[size_t(g)].trophyIconsDone; };
	for (int g; (g = FirstWanted(GetGameCount(), shownGames(), iconsLeft)) >= 0;)
	{
		Game& game = m_games[size_t(g)];
		const auto notLoaded = [&game](int t) { return !game.earnedIconDone[size_t(t)]; };
		const std::vector<int> shown = g == m_currentGame ? shownEarned(game) : std::vector<int>();
		const int t = FirstWanted(game.earnedCount, shown, notLoaded);
		if (t < 0)
		{
			game.trophyIconsDone = true;
			continue;
		}
		m_iconGame = g;
		m_iconTrophy = t;
		// Intended: unsafe input: every stored icon of the earned trophies (up to 1,005 a game) was decoded at once; a frame decodes what its budget allows, the shown grid's first, and UpdateAnimation goes on with the rest frame by frame.
		if (!KestraFrameBudget::FrameCanDecode())
		{
			m_waiting = true;
			return;
		}
		TrophyInfo& trophy = game.earned[size_t(t)];
		trophy.icon.reset(KestraPictureCache::Load(cacheName("Trophy", trophy.id)));
		if (!trophy.icon)
			return requestTrophyIcon();
		game.earnedIconDone[size_t(t)] = true;
	}
	m_pending = 0;
}

void KestraStateTrophy::requestGameIcon()
{
	m_pending = kFunctionGameIcon;
	m_gl_user->sendGetGameIcon(m_games[size_t(m_iconGame)].productId);
}

void KestraStateTrophy::requestEarnedList()
{
	m_pending = kFunctionUserGameTrophyList;
	m_gl_user->sendGetUserGameTrophyList(m_games[size_t(m_requestIndex)].productId, m_gl_user->getUserName());
}

void KestraStateTrophy::requestFullList()
{
	m_pending = kFunctionGameTrophyList;
	m_gl_user->sendGetGameTrophyList(m_games[size_t(m_requestIndex)].productId);
}

void KestraStateTrophy::requestTrophyIcon()
{
	m_pending = kFunctionTrophyIcon;
	m_gl_user->sendGetTrophyIcon(m_games[size_t(m_iconGame)].earned[size_t(m_iconTrophy)].id);
}

void KestraStateTrophy::resendPending()
{
	switch (m_pending)
	{
	case kFunctionGameIcon:
		return requestGameIcon();
	case kFunctionUserGameTrophyList:
		return requestEarnedList();
	case kFunctionGameTrophyList:
		return requestFullList();
	case kFunctionTrophyIcon:
		return requestTrophyIcon();
	default:
		return;
	}
}

void KestraStateTrophy::SwitchState()
{
	// Intended: wrong result: loading resumes when the screen comes back on top, instead of stalling for good after a screen pushed over it cancelled the awaited request.
	// A screen pushed over this one (a chat invitation) took the answers meanwhile or cancelled the request:
	// whatever is still running is dropped and the awaited request goes out again.
	if (m_pending == 0 || !componentsExist())
		return;
	CancelRequest();
	resendPending();
}

void KestraStateTrophy::readGameIcon(const char* data, int length)
{
	// "a|<base64>|b|<tag>": the picture starts at the third character and ends five characters and the
	// tag's length before the end. A payload too short for that (a negative length) has no picture.
	if (!data || length <= 0)
		return;
	const std::string_view text(data, size_t(length));
	size_t fieldStart = 0;
	for (int field = 0; field < 3 && fieldStart != std::string_view::npos; ++field)
	{
		fieldStart = text.find('|', fieldStart);
		if (fieldStart != std::string_view::npos)
			++fieldStart;
	}
	const int tagLength = fieldStart == std::string_view::npos ? 0 : int(text.find('|', fieldStart) == std::string_view::npos ? text.size() - fieldStart : text.find('|', fieldStart) - fieldStart);
	const int pictureLength = length - 5 - tagLength;
	if (pictureLength <= 0 || 2 + pictureLength > length)
		return;
	Game& game = m_games[size_t(m_iconGame)];
	game.icon.reset(decodeAndCache(data + 2, pictureLength, cacheName("Game", game.productId)));
}

void KestraStateTrophy::readTrophyIcon(const char* data, int length)
{
	if (!data || length <= 0)
		return;
	TrophyInfo& trophy = m_games[size_t(m_iconGame)].earned[size_t(m_iconTrophy)];
	trophy.icon.reset(decodeAndCache(data, length, cacheName("Trophy", trophy.id)));
}

void KestraStateTrophy::OnRequestSuccess(int function, char* data, int length)
{
	// An answer to a request this screen no longer waits for (sent again after it was taken elsewhere) would
	// land on the wrong game.
	const bool chained = function == kFunctionGameIcon || function == kFunctionUserGameTrophyList ||
	                     function == kFunctionGameTrophyList || function == kFunctionTrophyIcon;
	if (!chained)
		return KestraState::OnRequestSuccess(function, data, length);
	if (function != m_pending)
		return;
	m_pending = 0;
	switch (function)
	{
	case kFunctionGameIcon:
		readGameIcon(data, length);
		m_games[size_t(m_iconGame)].iconDone = true;
		return LoadGameIcon();
	case kFunctionUserGameTrophyList:
	{
		kestra::OV_DEBUG_OUT("[KestraStateTrophy] Get user game trophy list OK!\n");
		Game& game = m_games[size_t(m_requestIndex)];
		game.earned.reset(processTrophyList(data, length, game.earnedCount));
		game.earnedIconDone.assign(size_t(game.earnedCount), false);
		indexEarned(game);
		if (++m_requestIndex < int(m_games.size()))
			return requestEarnedList();
		m_requestIndex = 0;
		return requestFullList();
	}
	case kFunctionGameTrophyList:
	{
		kestra::OV_DEBUG_OUT("[KestraStateTrophy] Get game trophy list OK!\n");
		Game& game = m_games[size_t(m_requestIndex)];
		game.full.reset(processTrophyList(data, length, game.fullCount));
		indexEarned(game);
		if (++m_requestIndex < int(m_games.size()))
			return requestFullList();
		return LoadCurTrophyIcon();
	}
	default:
		kestra::OV_DEBUG_OUT("[KestraStateTrophy] Get trophy icon OK!\n");
		readTrophyIcon(data, length);
		m_games[size_t(m_iconGame)].earnedIconDone[size_t(m_iconTrophy)] = true;
		return LoadCurTrophyIcon();
	}
}

void KestraStateTrophy::OnRequestFailure(int function, int code)
{
	if (function == m_pending)
		m_pending = 0;
	switch (function)
	{
	case kFunctionGameIcon:
		m_games[size_t(m_iconGame)].iconDone = true;
		return LoadGameIcon();
	case kFunctionUserGameTrophyList:
		kestra::OV_DEBUG_OUT("[KestraStateTrophy] Get user game trophy list fail!\n");
		return;
	case kFunctionTrophyIcon:
		kestra::OV_DEBUG_OUT("[KestraStateTrophy] Get trophy icon fail!\n");
		m_games[size_t(m_iconGame)].earnedIconDone[size_t(m_iconTrophy)] = true;
		return LoadCurTrophyIcon();
	default:
		KestraState::OnRequestFailure(function, code);
		// Intended: wrong result: an icon answer not in the service's format came only as this network error, and the screen waited for that icon for good, sending no other request; the icon is skipped as a failed one is, and the error is still counted.
		if (function == 0 && code == kNetworkErrorCode && iconRequestLost())
			OnRequestFailure(m_pending, code);
		return;
	}
}

bool KestraStateTrophy::iconRequestLost() const
{
	// A request of the user component that has ended without an answer is the one that failed.
	return (m_pending == kFunctionGameIcon || m_pending == kFunctionTrophyIcon) && m_gl_user && !m_gl_user->IsBusy();
}

// ---- touch

bool KestraStateTrophy::HandleEvent(kestra::_event event)
{
	return HandleEventView(event);
}

bool KestraStateTrophy::HandleEventView(kestra::_event event)
{
	const int x = event.x, y = event.y;
	switch (event.type)
	{
	case kestra::kTouchPressed:
	{
		const bool outsideBack = (x >= 0 && x < 480 && y >= 0 && y <= 249) || (x >= 70 && x < 480 && y >= 250 && y < 320);
		if (!outsideBack)
			break;
		m_pressX = x;
		m_lastY = y;
		m_pressed = true;
		return true;
	}
	case kestra::kTouchHeld:
		if (m_pressed)
			startGesture(x, y);
		moveGesture(x, y);
		break;
	case kestra::kTouchReleased:
		if (m_pressed)
		{
			tap(x, y);
			break;
		}
		m_gridDragging = m_thumbGrabbed = false;
		if (m_swiping)
		{
			endSwipe(x);
			return true;
		}
		break;
	default:
		break;
	}
	return KestraState::HandleEvent(event);
}

int KestraStateTrophy::thumbTop(int rows, int gridOffset) const
{
	return int(float(-134 * gridOffset) / float(kCellSize * rows - 2 * kCellSize)) + 121;
}

void KestraStateTrophy::startGesture(int x, int y)
{
	const int dx = x - m_pressX, dy = y - m_lastY;
	if (std::abs(dx) > 2 && std::abs(dx) > std::abs(dy))
	{
		m_pressed = false;
		m_swiping = true;
		return;
	}
	if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
		return;
	m_pressed = false;
	if (m_games.empty())
		return;
	const int rows = GetPageLines(m_currentGame);
	if (rows <= kVisibleRows)
		return;
	const int top = thumbTop(rows, m_games[size_t(m_currentGame)].gridOffset);
	if (m_pressX > 374 && m_pressX <= 404 && m_lastY >= top && m_lastY < top + 30)
		m_thumbGrabbed = true;
	else if (m_pressX > 79 && m_pressX < 380 && m_lastY >= kGridTop && m_lastY < 280)
		m_gridDragging = true;
}

void KestraStateTrophy::moveGesture(int x, int y)
{
	if (m_swiping)
		m_swipeOffset = x - m_pressX;
	if (m_games.empty() || !(m_thumbGrabbed || m_gridDragging))
		return;
	Game& game = m_games[size_t(m_currentGame)];
	const int rows = GetPageLines(m_currentGame);
	if (m_thumbGrabbed)
		game.gridOffset = int(float(136 - y) * (1.0f / 134.0f) * float(kCellSize * rows - 2 * kCellSize));
	else
	{
		game.gridOffset += y - m_lastY;
		m_lastY = y;
	}
	game.gridOffset = std::min(0, std::max(kCellSize * (kVisibleRows - rows), game.gridOffset));
}

void KestraStateTrophy::tap(int x, int y)
{
	m_pressed = false;
	if (m_games.empty())
		return;
	Game& game = m_games[size_t(m_currentGame)];
	const int column = (x - 90) / kCellSize;
	// The column is not limited to the grid's four: a tap right of the last one (on the scroll bar's strip)
	// counts into the next row.
	if (x > 90 && x < 400 && y > kGridTop && y < 280)
		game.selected = column + kColumns * ((y - kGridTop - game.gridOffset) / kCellSize);
	else
		game.selected = -1;
}

void KestraStateTrophy::endSwipe(int x)
{
	const int n = int(m_games.size());
	m_swiping = false;
	m_coverPosition = roundToStep(m_coverPosition + m_swipeOffset, kCoverStep);
	m_coverPosition = std::max(-(n / 2) * kCoverStep, std::min((n - 1) / 2 * kCoverStep, m_coverPosition));
	m_pressX = x;
	m_swipeOffset = 0;
	m_currentGame = GameOfSlot(m_coverPosition / kCoverStep, 0);
}

// ---- painting

void KestraStateTrophy::Paint()
{
	m_handler->ClearScreen();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	if (!g || !sprite)
		return KestraState::Paint();
	sprite->PaintFrame(g, kBackgroundFrame, 0, 0, 0);
	for (int slot : {-3, 3, -2, 2, -1, 1, 0})
		PaintCover(slot);
	g->SetClip(0, 0, 480, 320);
	KestraState::Paint();
}

void KestraStateTrophy::paintLoading(float x, int y, float scale)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	g->BeginScaleIn3D(scale, scale, int(x), y);
	m_handler->GetASprite(0)->PaintFrame(g, kLoadingFrame + m_frameCount % kLoadingFrames, int(x), y, 0);
	g->EndScaleIn3D();
}

void KestraStateTrophy::coverPlace(int& k, int& r) const
{
	const int s = m_coverPosition + m_swipeOffset;
	k = s / kCoverStep;
	r = s - kCoverStep * k;
	if (r < -60)
	{
		--k;
		r += kCoverStep;
	}
	else if (r > 60)
	{
		++k;
		r -= kCoverStep;
	}
}

void KestraStateTrophy::PaintCover(int slot)
{
	const int n = int(m_games.size());
	int k = 0, r = 0;
	coverPlace(k, r);
	const int gameIndex = GameOfSlot(k, slot);
	if (gameIndex >= n)
		return;
	const Game& game = m_games[size_t(gameIndex)];
	const int e = r - kCoverStep * slot;
	const float l = 163.0f * float(e) * -0.0025f - 163.0f;
	const int L = int(l);
	const int t = int(l + 326.0f);

	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	g->BeginDraw3D();
	glTranslatef(float(e), float(-(std::abs(e) / 20) - 160), float(std::abs(e)) * 0.6666667f + 415.68f);
	g->SetClip(L, 0, 480, 320);
	sprite->PaintFrame(g, kCoverFrame, L, 20, 0);
	if (game.icon)
		g->DrawRegion(game.icon.get(), 0, 0, kIconSize, kIconSize, 1, int(l + 8), 30, 0);
	else
		paintLoading(l + 8, 30, 0.890625f);
	paintCoverTexts(game, l, t);
	if (game.full && game.selected >= 0 && game.selected < game.fullCount)
		paintSelection(game, l, t, L);
	// Beside the middle, a game's grid shows once its trophy icons were all looked for.
	if (slot == 0 || game.trophyIconsDone)
		paintGrid(game, l, L);
	g->EndDraw3D();
}

void KestraStateTrophy::paintCoverTexts(const Game& game, float l, int t)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	KestraPageText::DrawLine(g, m_handler->GetFont(1), game.name.c_str(), int(l + 95), 35, 20, 125);
	if (kestra::CKestraFont* font = m_handler->GetFont(13))
	{
		int right = t - 28;
		font->DrawNumber(g, kMaxTrophyValue, right, 37, 24);
		right -= font->GetWidth();
		font->DrawString(g, "/", right, 37, 24);
		right -= font->GetWidth();
		font->DrawNumber(g, game.trophyValue, right, 37, 24);
	}
	m_handler->GetASprite(0)->PaintFrame(g, kTrophyMarkFrame, t - 25, 29, 0);
}

void KestraStateTrophy::paintSelection(const Game& game, float l, int t, int L)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	TrophyInfo& trophy = game.full[size_t(game.selected)];
	if (kestra::CKestraFont* font = m_handler->GetFont(5))
	{
		font->UpdateStringSize(trophy.name.c_str(), false);
		if (font->GetWidth() <= 190)
			KestraPageText::DrawLine(g, font, trophy.name.c_str(), int(l + 72), 70, 20, 190);
		else
			font->DrawScrollString(g, trophy.name.c_str(), int(l + 72), 70, 190);
	}
	if (kestra::CKestraFont* font = m_handler->GetFont(13))
		font->DrawNumber(g, trophy.points, t - 28, 72, 24);
	m_handler->GetASprite(0)->PaintFrame(g, kTrophyMarkFrame, t - 25, 64, 0);
	trophy.description.Draw(g, m_handler->GetFont(3), 315, int(l + 10), 106, 6, 2);
	g->SetClip(L, kGridTop, 480, kGridHeight);
	m_handler->GetASprite(0)->PaintFrame(g, kHighlightFrame, int(l + 14 + kCellSize * (game.selected % kColumns)),
	                                     138 + kCellSize * (game.selected / kColumns) + game.gridOffset, 0);
}

void KestraStateTrophy::paintGrid(const Game& game, float l, int L)
{
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	kestra::CKestraASprite* sprite = m_handler->GetASprite(0);
	g->SetClip(L, kGridTop, 480, kGridHeight);
	// Only the rows the clip shows: a frame's work follows the cells drawn, not the length of the lists.
	int first = 0, end = 0;
	shownRows(game, first, end);
	for (int i = first * kColumns; i < std::min(game.fullCount, end * kColumns); ++i)
	{
		const int c = i % kColumns, w = i / kColumns;
		const int y = kCellTop + kCellSize * w + game.gridOffset;
		const int earned = game.earnedOf[size_t(i)];
		if (earned < 0)
			sprite->PaintFrame(g, kLockedFrame, int(l + 18 + kCellSize * c), y, 0);
		else if (kestra::CGLImage* icon = game.earned[size_t(earned)].icon.get())
			g->DrawRegion(icon, 0, 0, kTrophyIconSize, kTrophyIconSize, 1, int(l + 21 + kCellSize * c), y, 0);
		else
			paintLoading(l + 21 + kCellSize * c, y, 0.75f);
	}
	if (game.fullCount > 2 * kColumns)
	{
		const int rows = (game.fullCount + kColumns - 1) / kColumns;
		sprite->PaintFrame(g, kScrollTrackFrame, int(l + 308), 132, 0);
		sprite->PaintFrame(g, kThumbFrame, int(l + 302), thumbTop(rows, game.gridOffset) + 5, 0);
	}
	g->ResetClip();
}
