// The game's event classes and their fixed ids: one table of ids, signal events made from it, and
// the events that carry a payload.
#ifndef GAME_EVENTS_GAME_EVENTS_H
#define GAME_EVENTS_GAME_EVENTS_H

#include "events/IEvent.h"

// Every event class with its id. The ids 1, 4, 5, 7, 12, 13, 24, 43 and 44 belong to no class.
#define GAME_EVENT_IDS(X) \
	X(EvKeyboard, 0) X(EvMouseButton, 2) X(EvMouseWheel, 3) X(EvAcceleration, 6) X(EvStickMove, 8) \
	X(EvStickReleased, 9) X(EvStickPressed, 10) X(EvVirtualButton, 11) X(EvTrickDone, 14) \
	X(EvTrickMultBonus, 15) X(EvTimedTrickFinish, 16) X(EvTrickCompleted, 17) X(EvTrickBail, 18) \
	X(EvTrickPause, 19) X(EvTrickResetScore, 20) X(EvTrickResume, 21) X(EvBalanceInit, 22) \
	X(EvBalanceDeinit, 23) X(EvHideChallengeButton, 25) X(EvShowDialogHud, 26) X(EvHideDialogHud, 27) \
	X(EvShowDialog, 28) X(EvShowPrevPage, 29) X(EvShowNextPage, 30) X(EvShowGetPages, 31) \
	X(EvShowChallenge, 32) X(EvShowChallengeDesc, 33) X(EvShowChallengeTrickList, 34) \
	X(EvRemoveChallengeTrickList, 35) X(EvHideChallengeTrickList, 36) X(EvRefreshChallengeTrickList, 37) \
	X(EvInitChallengeControls, 38) X(EvUpdateChallengeMove, 39) X(EvInitChallengeObjective, 40) \
	X(EvDeinitChallengeObjective, 41) X(EvCreateChallengeObjective, 42) X(EvHideObjectives, 45) \
	X(EvUpdateAlert, 46) X(EvShowAlert, 47) X(EvHideAlert, 48) X(EvShowScore, 49) X(EvHideScore, 50) \
	X(EvShowUnlockedItem, 51) X(EvHideUnlockedItem, 52) X(EvShowUnlockedTrophy, 53) \
	X(EvHideUnlockedTrophy, 54) X(EvTimer, 55) X(EvHideTimer, 56) X(EvShowTutorialHud, 57) \
	X(EvShowTutorialText, 58) X(EvHideTutorialHud, 59) X(EvReduceTutorialHud, 60) \
	X(EvShowSkipTutorial, 61) X(EvHideSkipTutorial, 62) X(EvShowMapIcon, 63) X(EvHideMapIcon, 64) \
	X(EvPauseGame, 65) X(EvResumeGame, 66) X(EvSetLanguageInGame, 67) X(EvSetLanguageMainMenu, 68)

// The events that carry nothing but their id.
#define GAME_SIGNAL_EVENTS(X) \
	X(EvTimedTrickFinish) X(EvTrickBail) X(EvTrickPause) X(EvTrickResetScore) X(EvTrickResume) \
	X(EvHideChallengeButton) X(EvShowDialogHud) X(EvHideDialogHud) X(EvShowPrevPage) X(EvShowNextPage) \
	X(EvShowGetPages) X(EvHideChallengeTrickList) X(EvRefreshChallengeTrickList) \
	X(EvInitChallengeObjective) X(EvDeinitChallengeObjective) X(EvHideObjectives) X(EvUpdateAlert) \
	X(EvShowAlert) X(EvHideAlert) X(EvShowScore) X(EvHideScore) X(EvHideUnlockedItem) \
	X(EvHideUnlockedTrophy) X(EvHideTimer) X(EvShowTutorialHud) X(EvHideTutorialHud) \
	X(EvReduceTutorialHud) X(EvShowSkipTutorial) X(EvHideSkipTutorial) X(EvShowMapIcon) \
	X(EvHideMapIcon) X(EvPauseGame) X(EvResumeGame)

//! The id of every event class, as `EventId::EvTrickDone`.
namespace EventId
{
// The enumerators share their names with the event classes, and the namespace keeps them apart:
// EventId::EvTimer is the number 55, EvTimer alone is the class. The enum is unscoped so that its
// values convert to int, as the template argument of GameEvent and the receiver map of the bus
// need.
enum : int
{
#define GAME_EVENT_ID(name, id) name = id,
	// Expands to "EvKeyboard = 0, EvMouseButton = 2," and so on. Since the values are written out,
	// adding or removing a row does not shift the other ids.
	GAME_EVENT_IDS(GAME_EVENT_ID)
#undef GAME_EVENT_ID
};
} // namespace EventId

// EvTrickBail, for example, becomes SignalEvent<18>. Two names with one id would be the same type,
// and a name that the id table lacks does not compile.
#define GAME_SIGNAL_EVENT(name) using name = SignalEvent<EventId::name>;
GAME_SIGNAL_EVENTS(GAME_SIGNAL_EVENT)
#undef GAME_SIGNAL_EVENT

// Events with a payload. Texts are the producer's, valid while the event is delivered.

class EvKeyboard : public GameEvent<EventId::EvKeyboard>
{
public:
	EvKeyboard(wchar_t chr, int code, bool pressed, bool wasPressed, bool shiftPressed, bool ctrlPressed, bool altPressed)
		: chr(chr), code(code), pressed(pressed), wasPressed(wasPressed), shiftPressed(shiftPressed)
		, ctrlPressed(ctrlPressed), altPressed(altPressed)
	{
	}
	wchar_t chr;
	int code; // engine key code
	// With wasPressed this tells a new press from a held key: true and false is a press, true and
	// true is a key still down, false and true is a release.
	bool pressed;
	bool wasPressed; // the key's previous state
	bool shiftPressed;
	bool ctrlPressed;
	bool altPressed;
};

class EvMouseButton : public GameEvent<EventId::EvMouseButton>
{
public:
	// The event stores its button as a plain int, so a comparison with these values needs no cast.
	enum MouseButtons
	{
		LEFT = 0,
		MIDDLE = 1,
		RIGHT = 2,
		THUMB = 3,
		WHEEL = 4
	};
	EvMouseButton(int id, bool pressed, short x, short y) : id(id), pressed(pressed), x(x), y(y) {}
	// The button, not the event id: that one is m_id in the base class, and getEventID() answers
	// it.
	int id; // a MouseButtons value
	bool pressed;
	short x; // screen coordinates
	short y;
};

class EvMouseWheel : public GameEvent<EventId::EvMouseWheel>
{
public:
	explicit EvMouseWheel(int delta) : delta(delta) {}
	int delta;
};

class EvAcceleration : public GameEvent<EventId::EvAcceleration>
{
public:
	EvAcceleration(float x, float y, float z) : x(x), y(y), z(z) {}
	// A reading of 0.5 on an axis is half of what the device can report.
	float x, y, z; // in units of the device's full scale
};

//! The three virtual-stick events share one payload.
template <int Id>
class StickEvent : public GameEvent<Id>
{
public:
	// The aliases below differ in their id alone, yet they are separate types: a dynamic_cast to
	// EvStickMove gives null for an EvStickReleased.
	StickEvent(float angle, float intensity) : angle(angle), intensity(intensity) {}
	float angle;
	float intensity;
};
using EvStickMove = StickEvent<EventId::EvStickMove>;
using EvStickReleased = StickEvent<EventId::EvStickReleased>;
using EvStickPressed = StickEvent<EventId::EvStickPressed>;

//! The enumerations of the heads-up display's virtual buttons.
struct EvVButton
{
	// The struct gives the enumerators a scope of their own, as in
	// EvVButton::ButtonState::PRESSED, while they still convert to int.
	struct ButtonState
	{
		enum State
		{
			PRESSED = 0,
			HELD = 1,
			RELEASED = 2,
			RELEASED_OUTSIDE = 3
		};
	};
	struct ButtonType
	{
		enum Type
		{
			// Lies below the real buttons, which count from 0, so it must be tested for before a
			// type is used as an index.
			NONE = -1,
			A_BUTTON = 0,
			B_BUTTON = 1,
			MENU_BUTTON = 2,
			C_BUTTON = 3,
			ANYWHERE = 4,
			NEW_GAME = 5,
			OPTIONS = 6,
			ABOUT = 7
		};
	};
};

// This is the event itself; EvVButton above only holds the enumerations and cannot be raised.
class EvVirtualButton : public GameEvent<EventId::EvVirtualButton>
{
public:
	EvVirtualButton(EvVButton::ButtonState::State state, EvVButton::ButtonType::Type type) : state(state), type(type) {}
	EvVButton::ButtonState::State state;
	EvVButton::ButtonType::Type type;
};

class EvTrickDone : public GameEvent<EventId::EvTrickDone>
{
public:
	EvTrickDone(int trickText, int score, bool timed) : m_trickText(trickText), m_score(score), m_timed(timed) {}
	// A number rather than a text; the HUD router hands it to Push_move as it is.
	int m_trickText;
	int m_score;
	bool m_timed;
};

class EvTrickMultBonus : public GameEvent<EventId::EvTrickMultBonus>
{
public:
	EvTrickMultBonus(float multiplier, float comboLockTimer) : m_multiplier(multiplier), m_comboLockTimer(comboLockTimer) {}
	float m_multiplier;
	float m_comboLockTimer;
};

class EvTrickCompleted : public GameEvent<EventId::EvTrickCompleted>
{
public:
	explicit EvTrickCompleted(int score) : m_score(score) {}
	int m_score;
};

//! A balance (grind, manual) starts.
class EvBalanceInit : public GameEvent<EventId::EvBalanceInit>
{
public:
	// Constructing the event already switches the accelerometer on, whether or not it is then
	// raised, so build one only when a balance really starts. Copying an event does not run this
	// constructor.
	EvBalanceInit(int ori, int side1, int side2);
	// The HUD router takes 2 as a vertical balance and any other value as a horizontal one.
	int m_ori;
	// The two sides end up in HudMenu::InitBalance as frame numbers for the left and right side
	// clips.
	int m_side1;
	int m_side2;
};

//! A balance ends.
class EvBalanceDeinit : public GameEvent<EventId::EvBalanceDeinit>
{
public:
	// The constructor has work to do, which is why this event is a class and not one of the signal
	// aliases, although it carries nothing.
	EvBalanceDeinit();
};

class EvShowDialog : public GameEvent<EventId::EvShowDialog>
{
public:
	// A non-null textStr wins over textId. The HUD router copies the text, because later page
	// turns need it after the event is gone.
	EvShowDialog(int textId, int imageId, const char* textStr) : m_textId(textId), m_imageId(imageId), m_textStr(textStr) {}
	int m_textId;
	int m_imageId;
	const char* m_textStr;
};

//! Points at the challenge giver's fields, which the HUD reads while the event is delivered.
class EvShowChallenge : public GameEvent<EventId::EvShowChallenge>
{
public:
	// Stores the addresses and not the values, so a receiver sees the fields as they are at
	// delivery. An event queued with raiseAsync needs them to stay alive until the update that
	// delivers it.
	EvShowChallenge(int titleId, int* challengeTitle, int* challengeDifficulty, bool* challengeDone, int* challengeId)
		: titleId(titleId), challengeTitle(challengeTitle), challengeDifficulty(challengeDifficulty)
		, challengeDone(challengeDone), challengeId(challengeId)
	{
	}
	int titleId;
	int* challengeTitle;
	int* challengeDifficulty;
	bool* challengeDone;
	int* challengeId;
};

class EvShowChallengeDesc : public GameEvent<EventId::EvShowChallengeDesc>
{
public:
	EvShowChallengeDesc(int desc, const char* previousscore, int difficulty)
		: desc(desc), previousscore(previousscore), difficulty(difficulty)
	{
	}
	int desc;
	const char* previousscore;
	int difficulty;
};

//! Rows of a challenge's trick list, each a NUL-terminated text of at most 127 characters.
struct TrickListRows
{
	// Both sizes are part of the array types that copy accepts, so an array of another shape is
	// refused by the compiler.
	static constexpr int ROWS = 5;
	// Counts the terminator: a text of 130 characters keeps its first 127, and the last byte is
	// set to NUL.
	static constexpr int ROW_SIZE = 128;
	//! Copies each row, cut to fit and always terminated.
	static void copy(char (&to)[ROWS][ROW_SIZE], const char (&from)[ROWS][ROW_SIZE]);
};

class EvShowChallengeTrickList : public GameEvent<EventId::EvShowChallengeTrickList>
{
public:
	EvShowChallengeTrickList(const char (&rows)[TrickListRows::ROWS][TrickListRows::ROW_SIZE], bool arrow);
	// The rows are copied in, 5 times 128 or 640 bytes, so unlike the events that hold pointers
	// this one does not depend on the producer's buffer after construction.
	char tricklist[TrickListRows::ROWS][TrickListRows::ROW_SIZE];
	bool arrow;
};

class EvRemoveChallengeTrickList : public GameEvent<EventId::EvRemoveChallengeTrickList>
{
public:
	EvRemoveChallengeTrickList(int pos, const char (&rows)[TrickListRows::ROWS][TrickListRows::ROW_SIZE], bool arrow,
	                           bool remove);
	int pos;
	// An own copy as well, made by the same TrickListRows::copy.
	char tricklist[TrickListRows::ROWS][TrickListRows::ROW_SIZE];
	bool arrow;
	bool remove;
};

class EvInitChallengeControls : public GameEvent<EventId::EvInitChallengeControls>
{
public:
	// Keeps the three pointers without copying the texts, so the caller's strings must last until
	// the event has been delivered.
	EvInitChallengeControls(int pos, const char* key1, const char* key2, const char* desc)
		: pos(pos), key1(key1), key2(key2), desc(desc)
	{
	}
	int pos;
	const char* key1;
	const char* key2;
	const char* desc;
};

class EvUpdateChallengeMove : public GameEvent<EventId::EvUpdateChallengeMove>
{
public:
	EvUpdateChallengeMove(int pos, const char* move) : pos(pos), move(move) {}
	int pos;
	const char* move;
};

class EvCreateChallengeObjective : public GameEvent<EventId::EvCreateChallengeObjective>
{
public:
	// The title, subtitle and result are borrowed too; a temporary string's c_str() is good for an
	// immediate raise within the same expression, but not for a queued event.
	EvCreateChallengeObjective(const char* challengeTitle, const char* challengeSubtitle, const char* challengeResult)
		: challengeTitle(challengeTitle), challengeSubtitle(challengeSubtitle), challengeResult(challengeResult)
	{
	}
	const char* challengeTitle;
	const char* challengeSubtitle;
	const char* challengeResult;
};

class EvShowUnlockedItem : public GameEvent<EventId::EvShowUnlockedItem>
{
public:
	EvShowUnlockedItem(int itemType, int itemId) : m_itemType(itemType), m_itemId(itemId) {}
	int m_itemType;
	int m_itemId;
};

class EvShowUnlockedTrophy : public GameEvent<EventId::EvShowUnlockedTrophy>
{
public:
	explicit EvShowUnlockedTrophy(int trophyId) : m_trophyId(trophyId) {}
	int m_trophyId;
};

class EvTimer : public GameEvent<EventId::EvTimer>
{
public:
	explicit EvTimer(int time) : m_time(time) {}
	int m_time; // seconds left on the challenge's clock
};

//! Its own `m_id` (the tutorial step) hides the event id, which getEventID() still answers.
class EvShowTutorialText : public GameEvent<EventId::EvShowTutorialText>
{
public:
	EvShowTutorialText(int id, int textId, const char* textStr, int titletextId, const char* titletextStr, int framenum,
	                   bool loop, bool blink)
		: m_id(id), m_textId(textId), m_textStr(textStr), m_titletextId(titletextId), m_titletextStr(titletextStr)
		, m_framenum(framenum), m_loop(loop), m_blink(blink)
	{
	}
	int m_id;
	int m_textId;
	// Decides for the title as well: when it is set, the HUD router uses both strings and ignores
	// both ids; when it is null, it looks up both ids and ignores m_titletextStr.
	const char* m_textStr;
	int m_titletextId;
	const char* m_titletextStr;
	int m_framenum;
	bool m_loop;
	bool m_blink;
};

// The two language events have the same payload but separate ids, so a receiver can subscribe to
// one without the other. The HUD's route table holds neither.
class EvSetLanguageInGame : public GameEvent<EventId::EvSetLanguageInGame>
{
public:
	explicit EvSetLanguageInGame(int lang) : m_lang(lang) {}
	int m_lang;
};

class EvSetLanguageMainMenu : public GameEvent<EventId::EvSetLanguageMainMenu>
{
public:
	explicit EvSetLanguageMainMenu(int lang) : m_lang(lang) {}
	int m_lang;
};

#endif
