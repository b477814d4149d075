// The game's script functions: object handles, sound and music calls on a fake sound manager, tutorial pause, table layout.
#include "ScriptTestSupport.h"

#include "script/IMusicPlayer.h"
#include "script/IScriptGame.h"
#include "script/ISoundManager.h"
#include "script/SkateScriptWrapper.h"

#include <sstream>

namespace
{
//! Records every call as one line of text.
class FakeSound : public ISoundManager
{
public:
	// The position and callback are logged only as present or absent, because printed addresses
	// would change between runs and could not be compared with fixed text.
	int playEx(int resId, const zaz::core::vector3df* position, bool loop, float volume, int fadeInMs, float pitch,
	           void (*callback)()) override
	{
		log("playEx", resId, position ? "pos" : "-", loop, volume, fadeInMs, pitch, callback ? "cb" : "-");
		return 0;
	}
	// The comma operator runs the log first and then yields the answer, so the query is recorded
	// even when it answers false.
	bool IsSoundPlaying(int resId, int index) override { return log("IsSoundPlaying", resId, index), resId == playingId; }
	bool IsSoundExtPlaying(const char* ext, int index) override { return log("IsSoundExtPlaying", ext, index), true; }
	void stop(int resId, int fadeOutMs) override { log("stop", resId, fadeOutMs); }
	void stopAllSounds(int fadeOut, bool all) override { log("stopAllSounds", fadeOut, all); }
	void stopSoundsExtentions(const char* ext, int fadeOut) override { log("stopSoundsExtentions", ext, fadeOut); }
	void StopAllSFX(const char* text, int value) override { log("StopAllSFX", text, value); }
	void SetVolume(int resId, float volume) override { log("SetVolume", resId, volume); }
	void PlayRandomBGM(float volume, bool loop) override { log("PlayRandomBGM", volume, loop); }
	void PauseAllBGM(const char* text) override { log("PauseAllBGM", text); }
	void ResumeAllBGM(int value) override { log("ResumeAllBGM", value); }
	void StopPlayingWinLoseBGM(int a, int b) override { log("StopPlayingWinLoseBGM", a, b); }
	int FindPlayingBGMId() override { return log("FindPlayingBGMId"), playingBgm; }
	void SetPausedBGMId(int resId) override { log("SetPausedBGMId", resId); }

	// Joins the name and arguments with single spaces, using stream formatting: bools print as 1
	// or 0, and 0.55f as 0.55. An empty string still gets its space, so PauseAllBGM with ""
	// becomes "PauseAllBGM " with a trailing space, which the expected lines must keep.
	template <typename... Args>
	void log(const char* name, Args... args)
	{
		std::ostringstream line;
		line << name;
		((line << ' ' << args), ...);
		calls.push_back(line.str());
	}

	std::vector<std::string> calls;
	// Differs from -1, the id the script function passes when it has no usable name, so such a
	// query is not reported as playing by default.
	int playingId = -2;
	// -1 stands for no music playing; the jingle cases depend on it.
	int playingBgm = -1;
};

class FakeMusic : public IMusicPlayer
{
public:
	void setMusicTrackIndex(const char* name) override { track = name; }
	std::string track;
};

// Hands out whatever the test puts in its public fields. The three object pointers are not owned
// and start as null, while sound and music live inside the fake.
class FakeGame : public IScriptGame
{
public:
	Scriptable* GetControlManager() override { return control; }
	ISoundManager* GetSoundManager() override { return &sound; }
	IMusicPlayer* GetMusicPlayer() override { return &music; }
	bool IsInMenuOrMap() override { return inMenu; }
	bool IsGameMusicUsed() override { return musicUsed; }
	Scriptable* GetWorldManager() override { return world; }
	Scriptable* GetSkater() override { return skater; }
	bool IsWorldFading() override { return fading; }
	// Needs a skater as well as the flag, so a test that wants a pause must set both.
	bool IsTutorialPaused() override { return skater && tutorialPaused; }
	// Goes into the same list as the sound manager's calls, so one comparison covers both and
	// their order.
	void PlaySkaterFallSound() override { sound.log("playFallSound"); }

	FakeSound sound;
	FakeMusic music;
	Scriptable* control = nullptr;
	Scriptable* world = nullptr;
	Scriptable* skater = nullptr;
	bool inMenu = false, musicUsed = true, fading = false, tutorialPaused = false;
};

class SkateScripts : public ScriptData
{
protected:
	void SetUp() override
	{
		for (const char* file : {"bgm1.ogg", "jump.wav", "lose.wav", "skater_fall.wav", "win2.wav"})
			addFile(file, {1, 2, 3});
		map();
		SkateScriptWrapper::SetGame(&game);
	}
	// The game pointer is static and outlives the fixture, whose game member is destroyed after
	// each test; without this reset it would dangle.
	void TearDown() override { SkateScriptWrapper::SetGame(nullptr); }

	std::vector<Token> call(const char* name, std::vector<Token> args, std::vector<std::pair<const char*, Token>> kwargs = {})
	{
		return callFunction(runner, name, std::move(args), std::move(kwargs));
	}
	// Builds the text FakeSound logs for a playEx without position or callback. Loop and volume
	// are passed as text, so the expected rounding is spelled out: playLine("jump.wav", "1", "1",
	// 0, 1) gives "playEx <id> - 1 1 0 1 -".
	std::string playLine(const char* name, const char* loop, const char* volume, int fade, float pitch)
	{
		std::ostringstream line;
		line << "playEx " << id(name) << " - " << loop << ' ' << volume << ' ' << fade << ' ' << pitch << " -";
		return line.str();
	}

	FakeGame game;
	SkateScriptWrapper runner;
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(SkateScripts, TablesFollowScriptablesAndDispatchByLocalIndex)
{
	EXPECT_EQ(runner.m_firstFunctionIdx, 20);
	EXPECT_EQ(runner.m_numFunctions, 35);
	EXPECT_EQ(runner.m_globalFunctionIdx[Automat::FindFunction("IsGamePaused")], 34);
	EXPECT_EQ(runner.GetType(), -1);
	// The last valid local index is 34, so 35 and -1 are the nearest values outside the range;
	// neither may push a result.
	runner.FunctionCall(CallFunc(), 35); // past every table: nothing
	runner.FunctionCall(CallFunc(), -1);
	EXPECT_TRUE(runner.m_paramStack.IsEmpty());
	// Scriptable's functions are still reached through the wrapper.
	call("Set", {Token::Number(1), Token::Number(6)});
	EXPECT_EQ(runner.m_registers[1].number, 6.0f);
}

TEST_F(SkateScripts, HandlesOfTheMainObjects)
{
	SkateScriptWrapper control, world, skater;
	game.control = &control;
	game.world = &world;
	EXPECT_EQ(call("GetControl", {}).at(0).ptr, &control);
	EXPECT_EQ(call("GetWorld", {}).at(0).ptr, &world);
	// Without a skater the function still pushes one token, holding a null pointer; at(0) would
	// throw if nothing were returned.
	EXPECT_EQ(call("GetSkater", {}).at(0).ptr, nullptr);
	EXPECT_EQ(numberResult(call("IsGamePaused", {})), 0.0f);
	game.skater = &skater;
	game.tutorialPaused = true;
	EXPECT_EQ(call("GetSkater", {}).at(0).ptr, &skater);
	EXPECT_EQ(numberResult(call("IsGamePaused", {})), 1.0f);
	// A handle works as a method-call target: the skater's own "GetThis".
	EXPECT_EQ(run(runner, Code().call("GetSkater", 0).call("_GetThis", 1)).ptr, &skater);
}

TEST_F(SkateScripts, PlaySoundTakesTheNameByKeywordFirstAndTheRestByKeywordOnly)
{
	// The second positional argument would mean loop if it were read, yet the expected loop is 0.
	// Volume is cut to a whole percentage and then scaled, 55.9 to 55 to 0.55, and the fade of
	// 200.7 becomes 200.
	call("PlaySound", {Token::String("jump.wav"), Token::Number(1)},
	     {{"volume", Token::Number(55.9f)}, {"pitch", Token::Number(1.5f)}, {"fadein", Token::Number(200.7f)}});
	// The keyword wins over the positional lose.wav, matches in any letter case, and accepts the
	// underscore form of the file name.
	call("PlaySound", {Token::String("lose.wav")}, {{"NAME", Token::String("jump_wav")}, {"loop", Token::Number(1)}});
	// An unknown name, like the number passed as a name next, produces no call at all, so four
	// script calls leave two lines.
	call("PlaySound", {Token::String("nothing.wav")});
	call("PlaySound", {Token::Number(3)});
	EXPECT_EQ(game.sound.calls, (Lines{playLine("jump.wav", "0", "0.55", 200, 1.5f), playLine("jump.wav", "1", "1", 0, 1)}));
}

TEST_F(SkateScripts, PlaySoundRules)
{
	const struct
	{
		const char* what;
		const char* name;
		bool inMenu, musicUsed, fading;
		int playingBgm;
		// "P name" is shorthand for a playEx line with default settings, expanded in the loop
		// because resource ids are known only at run time.
		Lines expected;
		std::string track;
	} cases[] = {
		{"effect", "jump_wav", false, true, false, -1, {"P jump_wav"}, ""},
		{"in a menu", "jump_wav", true, true, false, -1, {}, ""},
		{"while fading", "jump_wav", false, true, true, -1, {"StopAllSFX  0", "P jump_wav"}, ""},
		{"music", "bgm1_ogg", false, true, false, -1, {"P bgm1_ogg"}, "bgm1_ogg"},
		{"music disabled", "bgm1_ogg", false, false, false, -1, {}, ""},
		{"fall", "skater_fall_wav", false, true, false, -1, {"playFallSound"}, ""},
		{"jingle",
		 "lose_wav",
		 false,
		 true,
		 false,
		 7,
		 {"StopPlayingWinLoseBGM -1 0", "FindPlayingBGMId", "SetPausedBGMId 7", "PauseAllBGM ", "P lose_wav"},
		 ""},
		{"jingle without music", "win2_wav", false, true, false, -1,
		 {"StopPlayingWinLoseBGM -1 0", "FindPlayingBGMId", "PauseAllBGM ", "P win2_wav"}, ""},
	};
	for (const auto& c : cases)
	{
		game.sound.calls.clear();
		game.music.track.clear();
		// Starts as paused so that a change is visible: only a case that sets a music track is
		// expected to clear it.
		game.music.m_isPaused = true;
		game.inMenu = c.inMenu;
		game.musicUsed = c.musicUsed;
		game.fading = c.fading;
		// With 7 playing, a jingle passes that id to SetPausedBGMId before pausing; with -1 that
		// step is skipped, but PauseAllBGM still runs.
		game.sound.playingBgm = c.playingBgm;
		call("PlaySound", {Token::String(c.name)});
		Lines expected;
		for (const std::string& line : c.expected)
			expected.push_back(line.rfind("P ", 0) == 0 ? playLine(line.c_str() + 2, "0", "1", 0, 1) : line);
		EXPECT_EQ(game.sound.calls, expected) << c.what;
		EXPECT_EQ(game.music.track, c.track) << c.what;
		EXPECT_EQ(game.music.m_isPaused, c.track.empty()) << c.what;
	}
}

TEST_F(SkateScripts, OtherSoundFunctions)
{
	game.sound.playingId = id("jump.wav");
	EXPECT_EQ(numberResult(call("IsSoundPlaying", {Token::String("jump.wav")})), 1.0f);
	// This function does not read the name keyword: the query goes out with id -1 and answers 0,
	// although jump.wav is playing.
	EXPECT_EQ(numberResult(call("IsSoundPlaying", {}, {{"name", Token::String("jump.wav")}})), 0.0f);
	EXPECT_EQ(numberResult(call("IsSoundExtPlaying", {Token::String("ogg")})), 1.0f);
	call("StopAllSounds", {}, {{"fadeout", Token::Number(300.5f)}});
	call("StopSound", {Token::String("jump_wav")}, {{"fadeout", Token::Number(50)}});
	// An unknown name here, a missing extension and an unknown name for SetVolume are all dropped,
	// so these thirteen calls log ten lines.
	call("StopSound", {Token::String("none")});
	call("StopSoundsExtentions", {}, {{"ext", Token::String("wav")}});
	call("StopSoundsExtentions", {});
	// The volume is cut to 42 but not divided by 100, unlike in PlaySound and PlayRandomBGM, where
	// 50 becomes 0.5.
	call("SetVolume", {}, {{"name", Token::String("bgm1.ogg")}, {"volume", Token::Number(42.8f)}});
	call("SetVolume", {Token::String("none")});
	call("PlayRandomBGM", {}, {{"volume", Token::Number(50)}});
	call("PauseAllBGM", {});
	call("ResumeAllBGM", {});
	const Lines expected = {
		"IsSoundPlaying " + std::to_string(id("jump.wav")) + " 0",
		"IsSoundPlaying -1 0",
		"IsSoundExtPlaying ogg 0",
		"stopAllSounds 300 1",
		"stop " + std::to_string(id("jump.wav")) + " 50",
		"stopSoundsExtentions wav 0",
		"SetVolume " + std::to_string(id("bgm1.ogg")) + " 42",
		"PlayRandomBGM 0.5 0",
		"PauseAllBGM ",
		"ResumeAllBGM -1",
	};
	EXPECT_EQ(game.sound.calls, expected);
}

TEST_F(SkateScripts, WithoutAGameTheFunctionsAnswerNothing)
{
	// Only the static pointer is cleared; the fixture's game still exists, so its empty call list
	// at the end shows that nothing reached it. Functions with a result must still push a null
	// handle or 0.
	SkateScriptWrapper::SetGame(nullptr);
	EXPECT_EQ(call("GetWorld", {}).at(0).ptr, nullptr);
	EXPECT_EQ(numberResult(call("IsGamePaused", {})), 0.0f);
	EXPECT_EQ(numberResult(call("IsSoundPlaying", {Token::String("jump.wav")})), 0.0f);
	call("PlaySound", {Token::String("jump.wav")});
	call("StopAllSounds", {});
	EXPECT_TRUE(game.sound.calls.empty());
}
