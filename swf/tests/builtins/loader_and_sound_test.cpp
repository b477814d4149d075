// MovieClipLoader loading a second movie from the player's file opener, the network stand-ins, and Sound
// objects over a recording sound back end.
#include "script_movie.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace builtin_test;
using movie_test::log_capture;

namespace
{
//! A function(c, a, b) that traces "name:typeof c:a:b".
value event_tracer(const std::string& name)
{
	// Builds one string on the stack, so each event gives one line, such as
	// "onLoadProgress:movieclip:120:120" for a file of 120 bytes. The first argument is shown by
	// its type, which tells a clip from null or undefined without depending on the clip's name.
	return value([name](A& a) {
		A body;
		body.push({A::str(name + ":")});
		body.push({A::str("c")}).op(swf_test::GET_VARIABLE).op(swf_test::TYPE_OF).op(swf_test::ADD2);
		// Each round appends a colon and then the argument's value. An argument the caller did not
		// pass shows as "undefined".
		for (const char* arg : {"a", "b"})
			body.push({A::str(":")}).op(swf_test::ADD2).push({A::str(arg)}).op(swf_test::GET_VARIABLE).op(swf_test::ADD2);
		body.op(swf_test::TRACE);
		a.defineFunction("", {"c", "a", "b"}, body);
	});
}

//! l = a listener of the five load events; m = a loader.
value loader_and_listener()
{
	// The listener is not yet added to the loader: the tests call addListener themselves, once,
	// twice or with a handler replaced first.
	return value([](A& a) {
		assign("l", construct("Object")).emit(a);
		for (const char* e : {"onLoadStart", "onLoadError", "onLoadInit", "onLoadProgress", "onLoadComplete"})
			assign_member(variable("l"), e, event_tracer(e)).emit(a);
		assign("m", construct("MovieClipLoader")).emit(a);
	});
}

value loader_call(const std::string& method, const std::vector<value>& args)
{
	return call(variable("m"), method, args);
}

// Puts a one-frame movie under the name child.swf into the in-memory files, so loads need neither
// disk nor network. Any other name, such as missing.swf, cannot be opened.
class MovieClipLoading : public kept_movie
{
protected:
	void SetUp() override
	{
		fixtures::SwfWriter child(8, {0, 2000, 0, 2000}, 12.0, 1);
		// Tag 12 is DoAction: the child's frame traces a line of its own when it runs, which
		// events() filters out.
		child.tag(12, A().push({A::str("child frame")}).op(swf_test::TRACE).block()).showFrame().end();
		m_files.files()["child.swf"] = child.fws();
		// Kept as text because it is compared with traced lines: the progress events and
		// getProgress report the size of this file.
		m_child_bytes = std::to_string(child.fws().size());
	}
	//! The traced lines without the child movie's own.
	static std::vector<std::string> events()
	{
		std::vector<std::string> lines = log_capture::traced();
		// remove only moves the kept lines to the front; erase then cuts off the tail.
		lines.erase(std::remove(lines.begin(), lines.end(), "child frame"), lines.end());
		return lines;
	}

	movie_test::memory_files m_files;
	std::string m_child_bytes;
};

TEST_F(MovieClipLoading, ASecondMovieLoadsIntoTheTargetWithItsEventsInOrder)
{
	log_capture log;
	run(script({loader_and_listener(), trace(loader_call("addListener", {variable("l")})),
	            trace(loader_call("addListener", {variable("l")})),
	            trace(loader_call("loadClip", {text("child.swf"), text("kid")}))}));
	// onLoadStart comes before the "true" of loadClip, so it is sent during the call, before there
	// is a clip to pass. The second addListener also answers true although it adds no second
	// entry.
	EXPECT_EQ(events(), (std::vector<std::string>{"true", "true", "onLoadStart:undefined:undefined:undefined", "true"}));

	log_capture::lines().clear();
	// One frame at 12 frames a second. The queued load is carried out in this advance, and the
	// other events follow from it.
	m_root->advance(1.0f / 12.0f);
	const std::string bytes = m_child_bytes;
	// onLoadInit comes first here, ahead of progress and completion. The file arrives whole, so
	// bytes loaded and bytes total are equal in the one progress event.
	EXPECT_EQ(events(), (std::vector<std::string>{"onLoadInit:movieclip:undefined:undefined",
	                                              "onLoadProgress:movieclip:" + bytes + ":" + bytes,
	                                              "onLoadComplete:movieclip:" + bytes + ":" + bytes}))
		<< "a listener added twice hears each event once";
	swf::sprite_instance* loaded = child("kid");
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->get_file_bytes(), std::stoi(bytes)) << "the child movie took the target's place";

	// The queue is empty: the next advance takes the loader off the root's advance list.
	log_capture::lines().clear();
	m_root->advance(1.0f / 12.0f);
	EXPECT_TRUE(events().empty());
	EXPECT_EQ(m_root->get_advance_listener().size(), 0);
}

TEST_F(MovieClipLoading, AMissingFileGivesOnLoadErrorAndBadCallsSendNothing)
{
	log_capture log;
	// Five calls that must fail: a file that does not exist, loadClip without a target, loadClip
	// with one argument too many, and the two listener methods without a listener.
	run(script({loader_and_listener(), discard(loader_call("addListener", {variable("l")})),
	            trace(loader_call("loadClip", {text("missing.swf"), text("kid")})),
	            trace(loader_call("loadClip", {text("child.swf")})),
	            trace(loader_call("loadClip", {text("child.swf"), text("kid"), integer(1)})),
	            trace(loader_call("addListener", {})), trace(loader_call("removeListener", {}))}));
	std::vector<std::string> lines = events();
	lines.erase(std::remove_if(lines.begin(), lines.end(),
	                           [](const std::string& line) { return line.find("can't create movie") != std::string::npos; }),
	            lines.end()); // the player's own line on a file it cannot open
	// The error event comes before the first "false", so it too is sent during the call. The other
	// four calls give their "false" with no event at all.
	EXPECT_EQ(lines, (std::vector<std::string>{"onLoadError:undefined:URLNotFound:undefined", "false", "false", "false",
	                                           "false", "false"}));
}

TEST_F(MovieClipLoading, ALoadStartedByAListenerWaitsForTheNextAdvance)
{
	// The listener's onLoadComplete starts another load while the loader walks its queue.
	const value reload = value([](A& a) {
		// The handler's body: trace a line, start the second load, then replace itself.
		A body;
		body.push({A::str("complete, reload")}).op(swf_test::TRACE);
		// Found through _global: the handler runs with no clip as its target.
		call(member(variable("_global"), "m"), "loadClip", {text("child.swf"), text("nowhere")}).emit(body);
		// loadClip leaves its result on the stack, and nothing here uses it.
		body.op(swf_test::POP);
		// From now on completion is traced by the plain tracer. Without this the second load would
		// start a third, and the lines expected after the second advance would differ.
		assign_member(member(variable("_global"), "l"), "onLoadComplete", event_tracer("onLoadComplete")).emit(body);
		a.defineFunction("", {}, body);
	});
	log_capture log;
	// The second copies of m and l in _global refer to the same objects, so replacing the handler
	// there changes the listener that the loader calls.
	run(script({loader_and_listener(), assign_member(variable("_global"), "m", variable("m")),
	            assign_member(variable("_global"), "l", variable("l")), assign_member(variable("l"), "onLoadComplete", reload),
	            discard(loader_call("addListener", {variable("l")})),
	            discard(loader_call("loadClip", {text("child.swf"), text("kid")}))}));
	log_capture::lines().clear();
	m_root->advance(1.0f / 12.0f);
	const std::string bytes = m_child_bytes;
	// The second load has sent its onLoadStart at once, inside the handler, but none of its later
	// events: the walk through the queue did not take up the entry added during it.
	EXPECT_EQ(events(), (std::vector<std::string>{"onLoadInit:movieclip:undefined:undefined",
	                                              "onLoadProgress:movieclip:" + bytes + ":" + bytes, "complete, reload",
	                                              "onLoadStart:undefined:undefined:undefined"}));
	log_capture::lines().clear();
	m_root->advance(1.0f / 12.0f);
	EXPECT_EQ(events(), (std::vector<std::string>{"onLoadInit:null:undefined:undefined",
	                                              "onLoadProgress:null:" + bytes + ":" + bytes,
	                                              "onLoadComplete:null:" + bytes + ":" + bytes}))
		<< "no target: no clip, the events still come";
}

TEST_F(MovieClipLoading, ProgressOfALoadedClipAndOfOtherValues)
{
	run(script({loader_and_listener(), discard(loader_call("addListener", {variable("l")})),
	            discard(loader_call("loadClip", {text("child.swf"), text("kid")}))}));
	// The child takes the place of kid in this advance; getProgress is asked afterwards, in a
	// second script run in the same movie.
	m_root->advance(1.0f / 12.0f);
	A code;
	emit_report(code, member(loader_call("getProgress", {variable("kid")}), "bytesLoaded"));
	emit_report(code, member(loader_call("getProgress", {variable("kid")}), "bytesTotal"));
	// A number is no clip, and the answer is null rather than an object with zero counts.
	emit_report(code, as_text(loader_call("getProgress", {integer(5)})));
	emit_report(code, member(call(construct("MovieClipLoader"), "getProgress", {variable("kid")}), "bytesTotal"));
	// getProgress asks nothing of the loader it is called on.
	EXPECT_EQ(run_more(code), (std::vector<std::string>{m_child_bytes, m_child_bytes, "null", m_child_bytes}));
}

TEST(NetworkStandIns, ConnectAcceptsOnlyNullAndStreamsAreNotMade)
{
	log_capture log;
	// As a value this is code, so each row below constructs a connection of its own and no row
	// sees the state of another.
	const value connection = construct("NetConnection");
	const std::vector<std::string> got = report_values({
		as_text(call(connection, "connect", {A::null()})),
		as_text(call(connection, "connect", {text("rtmp://host")})),
		as_text(call(connection, "connect", {A::undef()})),
		as_text(call(connection, "connect")),
		as_text(construct("NetStream")),
	});
	// Undefined is not taken for null: only the explicit null in the first row connects, and the
	// call without arguments fails as well.
	EXPECT_EQ(got, (std::vector<std::string>{"true", "false", "false", "false", "undefined"}));
	EXPECT_TRUE(log.contains("video requires FFMPEG library\n"));
}

// Sound.

class SoundObject : public kept_movie
{
protected:
	void SetUp() override
	{
		// Sound 3 is exported as "beep", sprite 1 as "notsound".
		m_definitions = [](fixtures::SwfWriter& w) {
			w.defineSound(3, 3, 1, true, false, 2, {1, 0, 2, 0});
			// The sprite is exported under a name too, so that attachSound can be given a symbol
			// that exists but is not a sound.
			w.exportAssets({{3, "beep"}, {1, "notsound"}});
		};
		// The handles the back end gives for these two names. c.mp3 is left out on purpose of the
		// table, to have a name without a handle.
		m_sounds.url_handles["a.mp3"] = 7;
		m_sounds.url_handles["b.mp3"] = 8;
	}
	// Clears the record before running, so the returned calls are those made from this run on.
	std::vector<std::string> calls_of(const std::vector<value>& statements)
	{
		m_sounds.calls.clear();
		run(script(statements));
		return m_sounds.calls;
	}

	// Stands in for the player's sound output and writes each call down as text, such as "play 7
	// 0" for a handle and a loop count. Its ready flag can be changed between scripts.
	movie_test::recording_sound_handler m_sounds;
};

const value s = variable("s");
value sound_call(const std::string& method, const std::vector<value>& args = {})
{
	return discard(call(s, method, args));
}
// The object goes into the variable s, where sound_call finds it; a list of statements must have
// this, or another assignment to s, first.
const value new_sound = assign("s", construct("Sound"));

TEST_F(SoundObject, StartAndVolumeReachTheBackEnd)
{
	log_capture log;
	// With no sound attached the handle is -1, and the calls still go out. The first argument of
	// start does not reach the back end: start(5) gives "play -1 0", and start(0, 3) passes on the
	// 3. Volumes outside 0 to 100 are dropped, not clamped, so 101 and -1 leave no line and only
	// 100 and 0 do.
	EXPECT_EQ(calls_of({new_sound, sound_call("start", {integer(5)}), sound_call("start", {integer(0), integer(3)}),
	                    sound_call("setVolume", {integer(101)}), sound_call("setVolume", {integer(-1)}),
	                    sound_call("setVolume", {integer(100)}), sound_call("setVolume", {integer(0)}),
	                    sound_call("setVolume"), sound_call("stop")}),
	          (std::vector<std::string>{"play -1 0", "play -1 3", "volume -1 100", "volume -1 0", "stop -1"}));
	EXPECT_TRUE(log.contains("set volume of sound needs one argument\n"));
}

TEST_F(SoundObject, LoadedSoundsAreReleasedWhenReplacedAttachedOnesNever)
{
	// The first loadSound has no second argument and opens nothing; with false it opens the file
	// at once. Reading position adds no line to the record.
	const std::vector<std::string> calls = calls_of({
		new_sound, sound_call("loadSound", {text("a.mp3")}), sound_call("loadSound", {text("a.mp3"), A::boolean(false)}),
		sound_call("start"), trace(member(s, "position")),
		sound_call("loadSound", {text("b.mp3"), A::boolean(false)}), sound_call("loadSound", {text("c.mp3"), A::boolean(false)}),
		sound_call("attachSound", {text("beep")}), sound_call("start"),
		sound_call("loadSound", {text("a.mp3"), A::boolean(false)}), sound_call("start"),
	});
	// The movie's sound got id 41 from the back end when the movie was read.
	EXPECT_EQ(calls, (std::vector<std::string>{"open a.mp3", "play 7 0", "open b.mp3", "release 7", "open c.mp3",
	                                           "release 8", "play 41 0", "open a.mp3", "play 7 0"}));
}

TEST_F(SoundObject, AttachSoundLooksUpTheTargetsExportsAndRefusesOtherKinds)
{
	log_capture log;
	// The clip kid is passed to the constructor, and the name "beep" is looked up from there.
	// Three failing calls follow the good one, to show what they leave behind.
	const std::vector<std::string> calls = calls_of({
		assign("s", construct("Sound", {variable("kid")})), sound_call("attachSound", {text("beep")}),
		sound_call("attachSound", {text("notsound")}), sound_call("attachSound", {text("nothing")}),
		sound_call("attachSound"), sound_call("start"),
	});
	EXPECT_EQ(calls, (std::vector<std::string>{"play 41 0"})) << "the handle of the last good attachSound stays";
	EXPECT_TRUE(log.contains("sound sample is NULL\n"));
	EXPECT_TRUE(log.contains("attach sound needs one argument\n"));
}

TEST_F(SoundObject, WithoutAReadyBackEndOnlyAttachSoundChangesTheObject)
{
	m_sounds.ready = false;
	log_capture log;
	// While the back end is not ready, loadSound, start, setVolume and stop send it nothing, and
	// position gives undefined. attachSound needs only the movie's exports, so it still stores the
	// handle.
	const std::vector<std::string> calls = calls_of({
		new_sound, sound_call("loadSound", {text("a.mp3"), A::boolean(false)}), sound_call("start"),
		sound_call("setVolume", {integer(50)}), sound_call("stop"), trace(as_text(member(s, "position"))),
		sound_call("attachSound", {text("beep")}),
	});
	EXPECT_TRUE(calls.empty());
	EXPECT_EQ(log_capture::traced(), (std::vector<std::string>{"undefined"}));
	m_sounds.ready = true;
	m_sounds.calls.clear();
	// run_more goes on in the same movie, so s is still the object that got its sound while ready
	// was false.
	run_more(script({sound_call("start")}));
	EXPECT_EQ(m_sounds.calls, (std::vector<std::string>{"play 41 0"})) << "attached while the back end slept";
}
} // namespace
