// HudMenu: the challenge windows (intro button, paged dialog, selection and description screens, trick list,
// objective, timer), the tutorial box, and the FS commands their buttons send.
#include "hud/HudMenu.h"

#include "core/Application.h"
#include "events/GameEvents.h"
#include "menus/SwfMenu.h"
#include "script/ISoundManager.h"
#include "text/StringMgr.h"

#include "display/character.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Shows the challenge and tutorial windows by setting movie variables and calling movie functions,
// and handles the commands that come back as text arguments. Dialog text is split into pages as it
// is shown: each page's end offset goes into a table shared by the paging methods until
// ResetChallengeText clears it. The trick list keeps its own copy of the rows, so single lines can
// be redrawn or swapped later. Selection commands branch on the skater's selected id and respawn
// flags. Cancelling a challenge and offering to leave a tutorial work through flags that the tick
// methods consume once.
constexpr int LAST_WORD = 1000;
// Stands between words when the game language is 5, where a space does not mark a place to break a
// line.
constexpr char JAPANESE_SEPARATOR = 0x11;
constexpr int VALVE_CHALLENGE_ID = 6;

// The result is never null: a missing string table or an unknown id gives "", so callers can scan
// it or build a std::string from it directly.
const char* text(int id)
{
	StringMgr* strings = StringMgr::Get();
	const char* s = strings != nullptr ? strings->GetString(id) : nullptr;
	return s != nullptr ? s : "";
}

// Values other than 0 and 1, negative ones included, give "hard".
const char* difficultyWord(int difficulty)
{
	return difficulty == 0 ? "easy" : difficulty == 1 ? "med" : "hard";
}

// Accepts "true" in any letter case; other text counts as false. The argument must not be null,
// because strcasecmp reads it at once.
bool isTrue(const char* argument)
{
	return strcasecmp(argument, "true") == 0;
}

//! Area names of the "Display_string" command and their name strings.
const struct
{
	const char* area;
	int nameId;
} AREA_NAMES[] = {{"wonderland", 17},    {"factory", 18},       {"nuclearInside", 19},
                  {"construction", 20},  {"lombardst", 21},     {"factoryInside", 32},
                  {"beach", 33},         {"residential", 34},   {"commercial", 35}};
} // namespace

std::string FormatWithOneValue(const char* format, const std::string& value)
{
	std::string out;
	bool used = false;
	for (const char* p = format; *p != 0; ++p)
	{
		// The escape is tested first, so "%%d" becomes "%d" and does not take the value. Reading
		// p[1] is valid even on the last character, where it is the terminator.
		if (p[0] == '%' && p[1] == '%')
		{
			out += '%';
			++p;
		}
		else if (p[0] == '%' && !used && (p[1] == 'd' || p[1] == 'i' || p[1] == 's'))
		{
			// The value is appended without being scanned again, so a "%" inside it survives. With
			// the value "3", "%d of %d" becomes "3 of %d", since a second placeholder is copied as
			// plain text.
			out += value;
			used = true;
			++p;
		}
		else
			out += *p;
	}
	return out;
}

const char* TimerToString(int timer)
{
	static char buffer[16];
	if (timer < 0)
		timer = 0;
	// 125 gives "2:05". Even the largest 32-bit int needs 11 characters, which fits the buffer.
	snprintf(buffer, sizeof buffer, "%d:%02d", timer / 60, timer % 60);
	return buffer;
}

// --- Intro button and dialog ----------------------------------------------------------------------------

void HudMenu::ShowChallengeBtn(int challengeNameId, int prevResultString, int prevResultValue)
{
	// The description string must directly follow the name in the string table, because it is
	// fetched as the name's id plus one. The variables are set before the movie functions run.
	SetFlashVariable("cat_challenge", text(challengeNameId));
	SetFlashVariable("desc_challenge", text(challengeNameId + 1));
	// An id of -1 means there is no previous result; the movie variable then keeps whatever it
	// held.
	if (prevResultString != -1)
		SetFlashVariable("prev_result",
		                 FormatWithOneValue(text(prevResultString), std::to_string(prevResultValue)).substr(0, 259).c_str());
	CallFlashFunction("show_introChallenge");
	CallFlashFunction("display_btn_challenge");
}

void HudMenu::ShowChallengeHud()
{
	CallFlashFunction("display_dialog_hud");
	// -1 means no time has been set yet, so the timer reads "0:00" until setTimer is called.
	m_previousTimer = -1;
	SetResetDPad(true);
	ShowControls(false);
	CallFlashFunction("init_moveList");
}

void HudMenu::HideChallengeHud()
{
	CallFlashFunction("hide_dialog_hud");
	ShowControls(true);
	const IHudGame::SkaterState* s = skater();
	// In a tutorial only the dialog closes and the controls return; the challenge score, the high
	// score and the dialog pages are left as they are.
	if (s != nullptr && s->m_isInTutorial)
		return;
	m_challengeScore = -1;
	StringMgr* strings = StringMgr::Get();
	const int best = s != nullptr ? s->m_highestScore : 0;
	// The temporary from std::to_string lives until the end of this full statement, so its c_str()
	// is valid during the call but must not be kept in a variable.
	SetFlashVariable("hiScore", strings != nullptr ? strings->Format(best) : std::to_string(best).c_str());
	CallFlashFunction("push_hiScore");
	ResetChallengeText();
}

// Must run before a different text is paged, because the stored offsets belong to the text they
// were measured on and would cut another one at the wrong places.
void HudMenu::ResetChallengeText()
{
	m_challengePageNum = 0;
	for (int& end : m_challengePagePositions)
		end = 0;
	m_maxPage = false;
}

// Returns the distance to the next separator, or -1 at the end of the text. A word with no
// separator after it gets LAST_WORD added, which tells measurePage that the text ends there: "do a
// kick" gives 2, while "kick" gives 1004.
int HudMenu::getNextWordLength(const char* text) const
{
	if (text == nullptr || *text == 0)
		return -1;
	const char separator = Application::GetInstance().m_gameLanguage == 5 ? JAPANESE_SEPARATOR : ' ';
	const char* at = std::strchr(text, separator);
	return at != nullptr ? int(at - text) : int(std::strlen(text)) + LAST_WORD;
}

int HudMenu::ShowChallengeText(int textId, int imageId, bool nextPage, bool prevPage)
{
	return ShowChallengeText(text(textId), imageId, nextPage, prevPage);
}

int HudMenu::ShowChallengeText(const char* textStr, int, bool nextPage, bool prevPage)
{
	if (textStr == nullptr)
		textStr = "";
	// Next wins when both directions are asked for. The page index stays within 0 to DIALOG_PAGES
	// - 1, and the last measured page stops further steps forward.
	if (nextPage && !m_maxPage && m_challengePageNum < DIALOG_PAGES - 1)
		++m_challengePageNum;
	else if (prevPage && m_challengePageNum > 0)
		--m_challengePageNum;
	const int page = m_challengePageNum;
	const int length = int(std::strlen(textStr));
	// A page begins where the previous one ended, and an end of 0 means the page has not been
	// measured. With ends {120, 250, 0}, page 1 shows bytes 120 to 249 and page 2 is measured from
	// 250.
	int start = page > 0 ? m_challengePagePositions[page - 1] : 0;
	int end = m_challengePagePositions[page];
	// Keeps the start inside the text even if the stored offset came from a longer one; together
	// with the limit on the end, the copied length stays within the string.
	start = start > length ? length : start;
	std::string shown;
	if (end != 0)
		shown.assign(textStr + start, size_t((end > length ? length : end) - start));
	else
	{
		char buffer[DIALOG_PAGE_BYTES];
		measurePage(textStr, start, buffer);
		shown = buffer;
	}
	SetFlashVariable("dialog_txt", shown.c_str());
	CallFlashFunction("display_dialog");
	// The result combines the page flags for the caller: a previous page exists after page 0, and
	// a next one as long as the end of the text has not been reached.
	return (page > 0 ? CHALLENGE_PREV : 0) | (m_maxPage ? 0 : CHALLENGE_NEXT);
}

// Fills one page word by word, writing each longer attempt into the live text field and comparing
// the height of the text with that of the field. It stops at the first word that does not fit and
// records where the next page starts, or sets m_maxPage when the text is used up.
void HudMenu::measurePage(const char* textStr, int start, char* page)
{
	page[0] = 0;
	RudezeRA* fx = movie();
	swf::character* field = fx != nullptr ? fx->Find("txt_dialog") : nullptr;
	const char* from = textStr + start;
	// Room for the longest page, its "..." and the terminator.
	const int room = DIALOG_PAGE_BYTES - 4;
	int pos = 0;
	while (!m_maxPage)
	{
		int w = getNextWordLength(from + pos);
		const bool last = w >= LAST_WORD || w < 0;
		if (w >= LAST_WORD)
			w -= LAST_WORD;
		// For the last word the extra byte is the string's terminator, so the copy never reads
		// past the text.
		const int take = w < 0 ? 0 : w + 1; // the word and the byte after it
		const bool full = pos + take > room;
		if (full && pos == 0)
		{
			// A single word longer than a page is cut at the page's size.
			std::memcpy(page, from, size_t(room));
			page[room] = 0;
			m_maxPage = true;
			return;
		}
		bool overflow = full;
		if (!full && take > 0)
		{
			std::memcpy(page + pos, from + pos, size_t(take));
			page[pos + take] = 0;
			// Without the field there is nothing to measure, and pages then break on the buffer
			// size alone.
			if (field != nullptr)
			{
				fx->SetText(field, page, false);
				swf::as_value textHeight, height;
				field->get_member(swf::rt_stringi("textHeight"), &textHeight);
				field->get_member(swf::rt_stringi("_height"), &height);
				overflow = textHeight.to_number() > height.to_number();
			}
		}
		// The first word of a page is kept even when it is too tall. Otherwise the next page would
		// start at the same offset and the dialog would never advance.
		if (overflow && pos > 0)
		{
			// A page that cannot be recorded ends the dialog here: its text is cut, never written past the table.
			const int index = m_challengePageNum;
			// The dots overwrite the word that did not fit, which then opens the next page. Since
			// pos is at most room, the three dots and the terminator always fit in the buffer.
			std::strcpy(page + pos, "...");
			if (index < DIALOG_PAGES - 1)
			{
				// The offset counts from the start of the whole text, not of the page: a page
				// starting at 120 that holds 130 bytes records 250.
				m_challengePagePositions[index] = start + pos;
				m_maxPage = false;
			}
			else
				m_maxPage = true;
			return;
		}
		if (!last)
		{
			// An empty word (two separators in a row) is skipped, not taken for the end of the text.
			pos += w + 1;
			continue;
		}
		// When the text ends in a separator, the cut drops it: for "go ", pos is 3 and w is -1, so
		// the page ends at 2 and shows "go". Empty text gives -1, which becomes 0.
		const int cut = pos + (w < 0 ? -1 : w);
		page[cut < 0 ? 0 : cut] = 0;
		m_maxPage = true;
	}
}

// --- Selection and description screens ------------------------------------------------------------------

int HudMenu::challengeCount() const
{
	// The values go by position: the last challenge with a title decides how many are sent, so a missing
	// one in the middle leaves its place empty instead of dropping the last.
	// Intended: wrong result: the count reaches the last titled challenge, as counting only the titled ones left the last challenge off the screen.
	int count = 1;
	// The first place is always counted. Titles {5, 0, 7, 0} give 3, so the empty second place is
	// still sent.
	for (int i = 1; i < 4; ++i)
		if (m_challengeTitles[i] != 0)
			count = i + 1;
	return count;
}

void HudMenu::fillChallengeValues()
{
	// Without a game the type falls back to 1, which leaves every challenge unlocked.
	const IHudGame::SkaterState* s = skater();
	const int gameType = IHudGame::s_game != nullptr ? IHudGame::s_game->World().m_gameType : 1;
	m_val13[0] = swf::as_value(text(m_titlechallenge));
	for (int i = 0; i < 4; ++i)
	{
		const bool locked = m_challengeIds[i] == VALVE_CHALLENGE_ID && !(s != nullptr && s->m_valveChallengeCompleted) &&
		                    gameType != 1;
		// Value 0 is the window title, and challenge i takes 3i + 1 to 3i + 3: title, difficulty
		// word, done flag. The fourth challenge ends at 12, the last slot of m_val13.
		m_val13[3 * i + 1] = swf::as_value(m_challengeTitles[i] != 0 ? text(m_challengeTitles[i]) : "");
		m_val13[3 * i + 2] = swf::as_value(locked ? "disabled" : difficultyWord(m_challengeDifference[i]));
		m_val13[3 * i + 3] = swf::as_value(m_challengeDone[i]);
	}
}

void HudMenu::ShowChallenge(int titlec, int* chalTitle, int* chalDif, bool* chalDone, int* chalId)
{
	m_titlechallenge = titlec;
	// Only the pointers are kept. Each array needs four entries and must outlive the window,
	// because RefreshChallenge reads them again; in return, changes the caller makes appear on the
	// next refresh.
	m_challengeTitles = chalTitle;
	m_challengeDifference = chalDif;
	m_challengeDone = chalDone;
	m_challengeIds = chalId;
	RefreshChallenge();
	setTextBuffering(false);
	CallFlashFunction("init_moveList");
}

void HudMenu::RefreshChallenge()
{
	if (m_challengeTitles == nullptr || m_challengeDifference == nullptr || m_challengeDone == nullptr ||
	    m_challengeIds == nullptr)
		return;
	fillChallengeValues();
	ShowControls(false);
	// One title plus three values per challenge: a count of 3 sends 10 values.
	callWith("call_challenge_scr1", m_val13, 1 + 3 * challengeCount());
}

void HudMenu::HideChallengeWindow() { CallFlashFunction("hide_chal_scr1"); }

void HudMenu::ShowChallengeDesc(int desc, const char* previous, int dif)
{
	m_val3[0] = swf::as_value(text(desc));
	m_val3[1] = swf::as_value(previous != nullptr ? previous : "");
	// 1 and 2 have their own strings; every other value, 0 included, takes the first. This differs
	// from difficultyWord, where unknown values end up as the hardest.
	m_val3[2] = swf::as_value(text(dif == 1 ? 131304 : dif == 2 ? 131305 : 131303));
	callWith("call_challenge_scr2", m_val3, 3);
}

// --- Trick list and objective ---------------------------------------------------------------------------

void HudMenu::fillTrickValues(bool arrow, int* count)
{
	// Counts the filled rows and then sends that many from the top, so filled rows must come first
	// without gaps.
	int n = 0;
	for (const auto& row : m_challengeTricks)
		if (row[0] != 0)
			++n;
	for (int i = 0; i < n; ++i)
		m_val6[i] = swf::as_value(m_challengeTricks[i]);
	// The arrow flag goes along only with a full list, as the sixth value; a list of three rows
	// sends just three values.
	if (n == TRICK_ROWS)
		m_val6[n++] = swf::as_value(arrow);
	*count = n;
}

void HudMenu::ShowChallengeTricks(const char tricks[TRICK_ROWS][TRICK_ROW_SIZE], bool arrow)
{
	// The list clip is set up once, until the flag is cleared again, and every line then starts
	// out showing its trick and not its controls.
	if (!m_challengeHudInitialized)
	{
		CallFlashFunction("init_chal_tricklist");
		for (bool& viewed : m_challengeDescViewed)
			viewed = false;
		m_challengeHudInitialized = true;
	}
	// Rows are copied, so the caller's table may go away afterwards. A longer row is cut to 127
	// characters and still terminated.
	for (int i = 0; i < TRICK_ROWS; ++i)
		snprintf(m_challengeTricks[i], TRICK_ROW_SIZE, "%s", tricks[i]);
	int n;
	fillTrickValues(arrow, &n);
	CallFlashFunction("init_moveList");
	callWith("create_tricklist", m_val6, n);
}

void HudMenu::RefreshChallengeTricks()
{
	if (!m_challengeHudInitialized)
	{
		CallFlashFunction("init_chal_tricklist");
		for (bool& viewed : m_challengeDescViewed)
			viewed = false;
		m_challengeHudInitialized = true;
	}
	int n;
	fillTrickValues(false, &n);
	callWith("create_tricklist", m_val6, n);
	if (IHudGame::s_game == nullptr || IHudGame::s_game->ChallengeType() != IHudGame::TYPE_TUTORIAL)
		return;
	// Creating the list again draws the lines anew, so the completed tutorial lines have to be
	// marked once more. Lines count from 1.
	for (int line = 1; line <= TRICK_ROWS; ++line)
		if (IHudGame::s_game->GetTrickCompleted(line))
			RemoveChallenge(line, m_challengeTricks, false, false);
}

void HudMenu::RemoveChallenge(int pos, const char tricks[TRICK_ROWS][TRICK_ROW_SIZE], bool arrow, bool remove)
{
	// RefreshChallengeTricks passes the member table itself; snprintf must not copy a buffer onto
	// itself, so that case is skipped.
	if (tricks != m_challengeTricks)
		for (int i = 0; i < TRICK_ROWS; ++i)
			snprintf(m_challengeTricks[i], TRICK_ROW_SIZE, "%s", tricks[i]);
	swf::as_value line(pos);
	if (remove)
	{
		callWith("remove_tricklist", &line, 1);
		// After a removal the list is rebuilt from all five rows, empty ones included, so the
		// arrow always sits in the sixth place here.
		for (int i = 0; i < TRICK_ROWS; ++i)
			m_val6[i] = swf::as_value(m_challengeTricks[i]);
		m_val6[TRICK_ROWS] = swf::as_value(arrow);
		callWith("create_tricklist", m_val6, 6);
	}
	else
		callWith("move_done_tricklist", &line, 1);
	if (pos >= 1 && pos <= TRICK_ROWS)
		m_challengeDescViewed[pos - 1] = false;
}

void HudMenu::UpdateChallengeMove(int pos, const char* move)
{
	if (pos < 1 || pos > TRICK_ROWS)
		return;
	// The new text is stored as well as shown, so that a later switch back from the controls view
	// brings up this move and not the old one.
	snprintf(m_challengeTricks[pos - 1], TRICK_ROW_SIZE, "%s", move != nullptr ? move : "");
	const swf::as_value args[] = {swf::as_value(pos), swf::as_value(m_challengeTricks[pos - 1])};
	callWith("switch_move", args, 2);
	m_challengeDescViewed[pos - 1] = false;
}

void HudMenu::ShowInitChallengeControls(int pos, const char* key1, const char* key2, const char* desc)
{
	if (pos < 1 || pos > TRICK_ROWS)
		return;
	// Works as a toggle for each line: the first call shows the keys and description, the next one
	// puts the trick name back. Calls that rewrite the line clear the flag, so the next call shows
	// the controls again.
	if (m_challengeDescViewed[pos - 1])
	{
		const swf::as_value args[] = {swf::as_value(pos), swf::as_value(m_challengeTricks[pos - 1])};
		callWith("switch_move", args, 2);
		m_challengeDescViewed[pos - 1] = false;
		return;
	}
	m_val4[0] = swf::as_value(pos);
	m_val4[1] = swf::as_value(key1 != nullptr ? key1 : "");
	// A missing or empty second key is sent as the word "null", not as an empty string.
	m_val4[2] = swf::as_value(key2 != nullptr && key2[0] != 0 ? key2 : "null");
	m_val4[3] = swf::as_value(desc != nullptr ? desc : "");
	callWith("switch_controls", m_val4, 4);
	m_challengeDescViewed[pos - 1] = true;
}

void HudMenu::CreateChallengeObjective(const char* title, const char* subtitle, const char* result)
{
	const swf::as_value args[] = {swf::as_value(title ? title : ""), swf::as_value(subtitle ? subtitle : ""),
	                              swf::as_value(result ? result : "")};
	callWith("create_chal_objective", args, 3);
}

// --- Timer and tutorial box -----------------------------------------------------------------------------

void HudMenu::setTimer(int time)
{
	m_previousTimer = time;
	SetFlashVariable("tutActive", "false");
}

void HudMenu::ShowTimer(bool isShow)
{
	// Repeated calls with the same state do not reach the movie.
	if (isShow == m_isShowTimer)
		return;
	m_isShowTimer = isShow;
	SetFlashVariableInt("showTimer", isShow ? 1 : 0);
	CallFlashFunction("show_timer");
}

void HudMenu::tickTimer()
{
	if (!m_isShowTimer)
		return;
	SetFlashVariable("timerValue", m_previousTimer == -1 ? "0:00" : TimerToString(m_previousTimer));
	CallFlashFunction("push_timer");
}

void HudMenu::ShowTutorialHud()
{
	playSound("mem_sfx_tutorial_in_wav");
	SetFlashVariable("tutActive", "true");
	SetResetDPad(true);
	SetResetButtons(true);
}

// Only the id reaches the movie, which is given no text or title from here; the remaining
// parameters are ignored.
void HudMenu::ShowTutorialText(int id, const char*, const char*, int, bool, bool)
{
	if (ISoundManager* sounds = soundManager())
	{
		sounds->stopSoundsExtentions("sfx_", 0);
		sounds->stopSoundsExtentions("_frt_", 0);
	}
	const swf::as_value step(id);
	callWith("display_new_tutorial", &step, 1);
	m_reducedTutorial = false;
}

void HudMenu::ReduceTutorialHud()
{
	playSound("mem_sfx_tutorial_out_wav");
	m_reducedTutorial = true;
	CallFlashFunction("reduce_new_tutorial");
	SetResetButtons(true);
}

void HudMenu::tickChallengeCancel()
{
	if (!m_bCancelChallenge)
		return;
	// Cleared before the events go out, so one request is carried out once, and a new request
	// raised by a handler is kept for the next tick.
	m_bCancelChallenge = false;
	raise(EvShowScore());
	if (IHudGame::s_game != nullptr)
		IHudGame::s_game->deinitChallenge();
	raise(EvHideObjectives());
	raise(EvHideChallengeTrickList());
	raise(EvDeinitChallengeObjective());
	if (IHudGame::s_game != nullptr)
		IHudGame::s_game->StopCaravanShaking();
	if (IHudGame::SkaterState* s = skater())
		s->m_canStartShacking = true;
}

void HudMenu::tickLeaveTutorial()
{
	IHudGame::SkaterState* s = skater();
	// The request flag is handed over to the displaying flag, so the movie function is called once
	// per request.
	if (s == nullptr || !s->m_bNeedDisplayLeaveTutorial)
		return;
	CallFlashFunction("DisplayLeaveTutorial");
	s->m_bNeedDisplayLeaveTutorial = false;
	s->m_bDisplayingLeaveTutorial = true;
}

// --- Commands of the windows ----------------------------------------------------------------------------

bool HudMenu::selectionPending() const
{
	// True while a respawn of the challenge is waiting on a selection already made. It also
	// guarantees a skater, which chalSelected relies on when it uses the pointer unchecked.
	const IHudGame::SkaterState* s = skater();
	return s != nullptr && s->m_respawnChallenge && m_challengeSelectionSelected;
}

void HudMenu::chalSelected(const char* argument)
{
	IHudGame::SkaterState* s = skater();
	if (selectionPending())
	{
		// The waiting selection is used up here and key presses are blocked; the argument is
		// ignored, and neither the window nor the selected id changes.
		s->m_respawnChallenge = false;
		m_challengeSelectionSelected = false;
		s->m_blockedKeyPress = true;
		return;
	}
	HideChallengeWindow();
	if (s != nullptr)
		s->m_selectedCallengeId = int(std::strtol(argument, nullptr, 10));
}

void HudMenu::startChallenge(const char*)
{
	if (IHudGame::s_game == nullptr)
		return;
	IHudGame::s_game->StartChallenge();
	ShowControls(true);
	IHudGame::s_game->SetNPCFXAnim("npc_fx_reapare");
	IHudGame::s_game->ChallengeRespawn(false);
	setTextBuffering(true);
	if (IHudGame::SkaterState* s = skater())
		s->m_isInChallengeMenu = false;
}

void HudMenu::exitChallengeWindow(const char* argument)
{
	// Exit goes back one step at a time. With id 3 selected, the first exit only resets it to -1
	// through exitScreen2; the second finds -1, closes the window, and restores the controls,
	// camera and score.
	IHudGame::SkaterState* s = skater();
	if (selectionPending())
		return chalSelected(argument);
	if (s != nullptr && s->m_selectedCallengeId != -1)
		return exitScreen2(argument);
	HideChallengeWindow();
	if (IHudGame::s_game != nullptr)
	{
		IHudGame::s_game->ResetChallenge();
		IHudGame::s_game->ResetCameraPos();
	}
	ShowControls(true);
	if (IHudGame::s_game != nullptr)
	{
		IHudGame::s_game->SetCameraAnim("");
		IHudGame::s_game->LoadAutomat("Player.graphml");
		IHudGame::s_game->SetNPCFXAnim("npc_fx_reapare");
	}
	raise(EvShowScore());
	setTextBuffering(true);
	if (s != nullptr)
		s->m_isInChallengeMenu = false;
	CallFlashFunction("exit_challenge_screen");
}

void HudMenu::exitScreen2(const char*)
{
	// Back to -1, so the next exit command leaves the selection window instead of coming here
	// again.
	if (IHudGame::SkaterState* s = skater())
		s->m_selectedCallengeId = -1;
	if (IHudGame::s_game != nullptr)
	{
		IHudGame::s_game->ResetChallenge();
		IHudGame::s_game->LoadAutomat("PlayerStartChallenge.graphml");
	}
	raise(EvHideScore());
}

void HudMenu::displayString(const char* argument)
{
	// An area outside the table is named by its own name rather than left without a text.
	std::string name = argument;
	for (const auto& entry : AREA_NAMES)
		if (std::strcmp(argument, entry.area) == 0)
			name = text(entry.nameId);
	// The name is put into the localized sentence and the result is cut to 511 bytes.
	SetFlashVariable("destination", FormatWithOneValue(text(28), name).substr(0, 511).c_str());
}

void HudMenu::switchMoveList(const char* argument)
{
	if (IHudGame::s_game == nullptr)
		return;
	const int type = IHudGame::s_game->ChallengeType();
	const int line = int(std::strtol(argument, nullptr, 10));
	const bool listed = type == IHudGame::TYPE_TRICK_LIST || type == IHudGame::TYPE_FAN_TRICK_LIST ||
	                    type == IHudGame::TYPE_TUTORIAL;
	// Only these types have trick lines to describe, and a completed line keeps its finished look.
	if (listed && !IHudGame::s_game->GetTrickCompleted(line))
		IHudGame::s_game->SetChallengeTrickDesc(line);
}

void HudMenu::exitChallenge(const char* argument)
{
	// Only notes the request; tickChallengeCancel does the teardown. An argument other than "true"
	// withdraws a request that has not been carried out yet.
	m_bCancelChallenge = isTrue(argument);
	if (IHudGame::s_game != nullptr)
		IHudGame::s_game->World().m_currentMiddle = 0;
}

void HudMenu::freezeTut(const char* argument)
{
	const bool freeze = isTrue(argument);
	// Runs before the checks below, so the skater's animation stops or resumes even when no
	// tutorial box is opened.
	setSkaterAnimating(!freeze);
	if (!freeze || IHudGame::s_game == nullptr)
		return;
	const IHudGame::WorldState& world = IHudGame::s_game->World();
	// While a tutorial respawn is still fading in or out, the box is not opened and the tutorial
	// state stays untouched.
	if (world.m_isTutorialRespawn && (world.m_fadeInTime > 0.0f || world.m_fadeOutTime > 0.0f))
		return;
	IHudGame::SkaterState* s = skater();
	if (s == nullptr)
		return;
	s->m_tutorialPress = true;
	s->m_tutorialClosed = false;
	ShowTutorialHud();
	IHudGame::s_game->goToFirstTutorialBox();
	IHudGame::s_game->resetForTutorial();
	s->m_isTutorialPaused = true;
	m_isPaused = true;
	HideChallengeTricks();
}

void HudMenu::exitTutorial(const char* argument)
{
	if (IHudGame::s_game != nullptr)
		IHudGame::s_game->LeaveTutorial(isTrue(argument));
	// The score comes back whether or not a game exists.
	ShowScore();
}

void HudMenu::skip(const char*)
{
	if (IHudGame::s_game != nullptr)
		IHudGame::s_game->SkipTutorial();
}
