// Replacing a clip: a definition or a loaded movie takes a child's place in its parent, and loadMovie on the
// root clip makes the movie's new root the player's current root, which clips of the old root survive.
#include "../player/movie_test_support.h"
#include "avm/as_environment.h"
#include "avm/as_value.h"
#include "display/sprite_instance.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/SwfWriter.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using fixtures::Avm1Assembler;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
using swf::character;
using swf::smart_ptr;
using swf::sprite_instance;

namespace
{
const uint8_t k_trace = 0x26;

Avm1Assembler trace_code(const std::string& text)
{
	Avm1Assembler code;
	code.push({Avm1Assembler::str(text)}).op(k_trace);
	return code;
}

//! this.onUnload = function () { trace(text); }
std::vector<uint8_t> unload_handler(const std::string& text)
{
	Avm1Assembler code;
	code.push({Avm1Assembler::str("this")}).op(0x1C).push({Avm1Assembler::str("onUnload")});
	code.defineFunction("", {}, trace_code(text)).op(0x4F);
	return code.block();
}

//! A one-frame movie that traces its name on its frame.
std::vector<uint8_t> tracing_movie(const std::string& text)
{
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.tag(12, trace_code(text).block()).showFrame().end();
	return movie.fws();
}

//! Sprite 2 placed at depth 3 as "slot", the clip the tests replace.
SwfPlace slot_place()
{
	SwfPlace p;
	p.characterId = 2;
	p.depth = 3;
	p.name = "slot";
	return p;
}

//! A clip placed at depth 1 whose handler for the flagged clip events loads url into target, then traces
//! after (nothing when empty).
SwfPlace loading_clip(uint16_t id, uint32_t flags, const std::string& url, const std::string& target,
	const std::string& after)
{
	Avm1Assembler load;
	load.getUrl(url, target);
	if (!after.empty())
		load.push({Avm1Assembler::str(after)}).op(k_trace);
	fixtures::SwfClipEvent handler;
	handler.flags = flags;
	handler.code = load.block();
	SwfPlace p;
	p.characterId = id;
	p.depth = 1;
	p.clipActions = SwfWriter::clipActions(6, {handler});
	return p;
}

std::vector<std::string> traced() { return movie_test::log_capture::traced(); }

//! A character under the mouse that loads a movie into _root when the mouse rolls over it, as a handler's
//! loadMovie would.
class loads_root_on_roll_over : public character
{
public:
	loads_root_on_roll_over(swf::player* owner, character* root_clip, swf::movie_definition* movie)
		: character(owner, root_clip, 1), m_root_clip(root_clip), m_movie(movie)
	{
	}
	bool on_event(const swf::event_id& e) override
	{
		if (e.m_id == swf::event_id::ROLL_OVER)
			m_root_clip->replace_me(m_movie);
		return false;
	}

private:
	smart_ptr<character> m_root_clip;
	swf::movie_definition* m_movie;
};

class ClipReplacement : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	//! A clip and its script environment reference each other: the player's teardown cuts such cycles.
	void TearDown() override
	{
		m_root = nullptr;
		m_player->clear_heap();
	}

	//! Sprite 1 ("ball", one frame tracing "ball") and sprite 2 (the slot, which traces "slot gone" when
	//! unloaded), placed at depth 3 as "slot" moved to x = 60 twips.
	void start_with_slot()
	{
		SwfWriter ball(6, {}, 12.0, 1);
		ball.tag(12, trace_code("ball").block()).showFrame();
		SwfWriter slot(6, {}, 12.0, 1);
		slot.tag(12, unload_handler("slot gone")).showFrame();
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		movie.defineSprite(1, 1, ball).defineSprite(2, 1, slot);
		SwfPlace p = slot_place();
		p.hasMatrix = true;
		p.matrix.translateX = 60;
		movie.placeObject2(p).showFrame().end();
		start(movie.fws());
	}
	void start(const std::vector<uint8_t>& bytes)
	{
		m_def = movie_test::load_movie(bytes, m_player.get_ptr());
		m_root = m_def->create_instance();
	}
	sprite_instance* clip() const { return static_cast<sprite_instance*>(m_root->get_root_movie()); }
	sprite_instance* slot() const
	{
		return static_cast<sprite_instance*>(clip()->get_display_list().get_character_at_depth(3));
	}

	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::movie_def_impl> m_def;
	smart_ptr<swf::root> m_root;
};

TEST_F(ClipReplacement, ADefinitionOrALoadedMovieTakesTheChildsPlace)
{
	smart_ptr<swf::movie_def_impl> loaded = movie_test::load_movie(tracing_movie("loaded"), m_player.get_ptr());
	struct replacement_case
	{
		const char* what;
		std::function<character*(sprite_instance* old, swf::movie_def_impl* main)> replace;
		int id;
		const char* first_trace;
	} const cases[] = {
		{"definition", [](sprite_instance* old, swf::movie_def_impl* main) { return old->replace_me(main->get_character_def(1)); },
			0, "ball"},
		{"movie", [&loaded](sprite_instance* old, swf::movie_def_impl*) { return old->replace_me(static_cast<swf::movie_definition*>(loaded.get_ptr())); },
			-1, "loaded"},
	};
	for (const replacement_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		start_with_slot();
		m_root->advance(0.1f);
		smart_ptr<sprite_instance> old = slot();
		ASSERT_NE(old, nullptr);
		swf::matrix moved = *old->m_matrix;
		moved.m_[1][2] = 80.0f;
		old->set_matrix(moved); // a script moved it: the replacement takes a copy

		movie_test::log_capture capture;
		character* made = c.replace(old.get_ptr(), m_def.get_ptr());
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(slot(), made) << "in the old clip's place";
		EXPECT_EQ(made->m_name, swf::rt_string("slot"));
		EXPECT_EQ(made->m_id, c.id);
		EXPECT_EQ(made->m_matrix->m_[0][2], 60.0f);
		EXPECT_EQ(made->m_matrix->m_[1][2], 80.0f);
		EXPECT_NE(made->m_matrix, old->m_matrix) << "its own copy of the script-set matrix";
		EXPECT_EQ(clip()->get_display_list().size(), 1) << "the old clip left";
		EXPECT_EQ(old->m_depth, 0);
		m_root->advance(0.1f);
		EXPECT_EQ((std::vector<std::string>{"slot gone", c.first_trace}), traced());
		EXPECT_EQ(old->replace_me(m_def->get_character_def(1)), nullptr) << "a clip no longer listed is not replaced";
	}
}

TEST_F(ClipReplacement, AClipWhoseUnloadHandlerLoadsAMovieIntoItselfIsReplacedOnce)
{
	// The slot's onUnload loads a movie into the slot itself: the clip is already leaving, so the load
	// must not start a second removal of it (which would run the same handler again without end).
	movie_test::memory_files disk;
	movie_test::memory_files::files()["next.swf"] = tracing_movie("next");
	SwfWriter slot_sprite(6, {}, 12.0, 1);
	Avm1Assembler reload;
	reload.getUrl("next.swf", "_root.slot");
	Avm1Assembler handler;
	handler.push({Avm1Assembler::str("this")}).op(0x1C).push({Avm1Assembler::str("onUnload")});
	handler.defineFunction("", {}, reload).op(0x4F);
	slot_sprite.tag(12, handler.block()).showFrame();
	SwfWriter ball(6, {}, 12.0, 1);
	ball.tag(12, trace_code("ball").block()).showFrame();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(1, 1, ball).defineSprite(2, 1, slot_sprite);
	const SwfPlace p = slot_place();
	movie.placeObject2(p).showFrame().end();
	start(movie.fws());
	m_root->advance(0.1f);
	smart_ptr<sprite_instance> old = slot();
	ASSERT_NE(old, nullptr);

	character* made = old->replace_me(m_def->get_character_def(1));
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(clip()->get_display_list().size(), 1) << "one clip at the slot's depth";
	EXPECT_EQ(slot(), made);
	EXPECT_EQ(old->m_depth, 0);
}

TEST_F(ClipReplacement, AChildsClipEventLoadsAMovieInPlaceOfItsParent)
{
	// The slot holds a kid whose onClipEvent(load) loads a movie into _parent while the slot advances it.
	movie_test::memory_files disk;
	movie_test::memory_files::files()["next.swf"] = tracing_movie("next");
	SwfWriter kid(6, {}, 12.0, 1);
	kid.showFrame();
	SwfWriter slot_sprite(6, {}, 12.0, 1);
	slot_sprite.placeObject2(loading_clip(1, 0x1, "next.swf", "_parent", "kid done")).showFrame();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSprite(1, 1, kid).defineSprite(2, 1, slot_sprite);
	const SwfPlace p = slot_place();
	movie.placeObject2(p).showFrame().end();
	start(movie.fws());
	smart_ptr<sprite_instance> old = slot();

	movie_test::log_capture capture;
	m_root->advance(0.1f);
	ASSERT_NE(slot(), nullptr);
	EXPECT_NE(slot(), old.get_ptr());
	EXPECT_EQ(slot()->m_name, swf::rt_string("slot"));
	EXPECT_EQ(old->get_display_list().size(), 0) << "the kid left with the clip it replaced";
	m_root->advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"kid done", "next"}), traced());
}

// loadMovie with an empty url unloads: a clip with a parent leaves its parent's list; the parentless root clip
// stays the root and loses its children instead.
TEST_F(ClipReplacement, AnEmptyUrlRemovesAChildOrEmptiesAParentlessClip)
{
	struct unload_case
	{
		const char* target;
		bool root_clip;
	} const cases[] = {{"slot", false}, {"", true}};
	for (const unload_case& c : cases)
	{
		SCOPED_TRACE(c.target);
		start_with_slot();
		m_root->advance(0.1f);
		smart_ptr<sprite_instance> old_slot = slot();
		ASSERT_NE(old_slot, nullptr);
		swf::as_environment env(m_player.get_ptr());
		env.set_target(clip());
		const swf::as_value target = c.root_clip ? swf::as_value(static_cast<swf::as_object*>(clip()))
		                                         : swf::as_value(c.target);
		EXPECT_FALSE(env.load_file("", target));
		EXPECT_EQ(clip()->get_display_list().size(), 0);
		EXPECT_EQ(m_root->get_root_movie(), clip());
		EXPECT_EQ(old_slot->m_depth, 0) << "the slot left its parent";
	}
}

TEST_F(ClipReplacement, TheRootClipIsNotReplacedByADefinition)
{
	start_with_slot();
	movie_test::log_capture capture;
	EXPECT_EQ(clip()->replace_me(m_def->get_character_def(1)), nullptr);
	EXPECT_TRUE(capture.contains("character can't replace _root"));
	EXPECT_EQ(m_player->get_root(), m_root.get_ptr());
}

TEST_F(ClipReplacement, LoadMovieOnTheRootMakesTheNewRootCurrentAndOldClipsSurviveIt)
{
	movie_test::memory_files disk;
	movie_test::memory_files::files()["next.swf"] = tracing_movie("next");
	SwfWriter first(6, {0, 2000, 0, 2000}, 12.0, 1);
	Avm1Assembler load;
	load.getUrl("next.swf", "_root");
	first.tag(12, trace_code("first").block()).tag(12, load.block()).showFrame().end();
	start(first.fws());
	smart_ptr<sprite_instance> old_clip = clip();

	movie_test::log_capture capture;
	m_root->advance(0.1f);
	swf::root* next = m_player->get_root();
	ASSERT_NE(next, nullptr);
	ASSERT_NE(next, m_root.get_ptr()) << ::testing::PrintToString(traced());
	ASSERT_NE(next->get_root_movie(), nullptr);
	EXPECT_EQ(next->get_root_movie()->get_movie_definition()->get_frame_count(), 1);

	// The host takes the new root up and lets the old one go: the player's reference was the only one so far.
	smart_ptr<swf::root> taken = next;
	m_root = nullptr;
	taken->advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"first", "next"}), traced());
	EXPECT_EQ(old_clip->get_pixel_scale(), 1.0f) << "a clip of the released root answers without it";
	int x = -1, y = -1, buttons = -1;
	old_clip->get_mouse_state(&x, &y, &buttons);
	EXPECT_EQ(x, -1);
	m_root = taken;
}

TEST_F(ClipReplacement, LoadMovieOnTheRootFromAClipEventPlaysTheNewRootOn)
{
	// onClipEvent(load) of a child loads a movie into _root, then traces: the old root finishes its frame.
	movie_test::memory_files disk;
	movie_test::memory_files::files()["next.swf"] = tracing_movie("next");
	SwfWriter kid(6, {}, 12.0, 1);
	kid.showFrame();
	SwfWriter first(6, {0, 2000, 0, 2000}, 12.0, 1);
	first.defineSprite(1, 1, kid).placeObject2(loading_clip(1, 0x1, "next.swf", "_root", "loaded")).showFrame().end();
	start(first.fws());

	movie_test::log_capture capture;
	m_root->advance(0.1f);
	swf::root* next = m_player->get_root();
	ASSERT_NE(next, nullptr);
	ASSERT_NE(next, m_root.get_ptr()) << ::testing::PrintToString(traced());
	m_root->advance(0.1f); // the host may still advance the old root once
	m_root = next;
	m_root->advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"loaded", "next"}), traced());
}

TEST_F(ClipReplacement, ARootTheScriptLoadedIsKeptUntilAnotherIsCurrent)
{
	start(tracing_movie("first"));
	smart_ptr<swf::movie_def_impl> loaded = movie_test::load_movie(tracing_movie("loaded"), m_player.get_ptr());
	character* made = clip()->replace_me(static_cast<swf::movie_definition*>(loaded.get_ptr()));
	ASSERT_NE(made, nullptr);
	swf::root* kept = m_player->get_root();
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->get_root_movie(), made);
	EXPECT_EQ(kept->get_ref_count(), 1) << "held by the player alone";
	swf::weak_ptr<swf::root> watch = kept;
	m_player->set_root(m_root.get_ptr());
	EXPECT_EQ(watch.get_ptr(), nullptr) << "let go once another root is current";
}

TEST_F(ClipReplacement, AMouseHandlerLoadingAMovieIntoItsRootLeavesThatRootWholeUntilTheEventsAreSent)
{
	start(tracing_movie("first"));
	smart_ptr<swf::movie_def_impl> second = movie_test::load_movie(tracing_movie("second"), m_player.get_ptr());
	smart_ptr<swf::movie_def_impl> third = movie_test::load_movie(tracing_movie("third"), m_player.get_ptr());
	// The second movie's root is held by the player alone, as a host that reads get_root each time leaves it.
	ASSERT_NE(clip()->replace_me(static_cast<swf::movie_definition*>(second.get_ptr())), nullptr);
	swf::root* current = m_player->get_root();
	ASSERT_NE(current, nullptr);
	ASSERT_EQ(current->get_ref_count(), 1);

	swf::mouse_button_state ms;
	ms.m_topmost_entity = new loads_root_on_roll_over(m_player.get_ptr(), current->get_root_movie(),
		static_cast<swf::movie_definition*>(third.get_ptr()));
	ms.m_mouse_button_state_current = true;
	current->generate_mouse_button_events(&ms);
	EXPECT_EQ(ms.m_active_entity, ms.m_topmost_entity);
	ASSERT_NE(m_player->get_root(), nullptr);
	EXPECT_EQ(m_player->get_root()->get_root_movie()->get_movie_definition(), third.get_ptr());
}

TEST_F(ClipReplacement, AGotoOfTheHostWhoseFrameLoadsAMovieIntoTheRootFinishesOnAWholeRoot)
{
	// Frame "two" places a clip whose onClipEvent(construct) loads a movie into _root.
	movie_test::memory_files disk;
	movie_test::memory_files::files()["third.swf"] = tracing_movie("third");
	SwfWriter kid(6, {}, 12.0, 1);
	kid.showFrame();
	SwfWriter second(6, {0, 2000, 0, 2000}, 12.0, 2);
	second.defineSprite(1, 1, kid).showFrame().frameLabel("two");
	second.placeObject2(loading_clip(1, 0x40000, "third.swf", "_root", "")).showFrame().end();
	start(tracing_movie("first"));
	smart_ptr<swf::movie_def_impl> loaded = movie_test::load_movie(second.fws(), m_player.get_ptr());
	ASSERT_NE(clip()->replace_me(static_cast<swf::movie_definition*>(loaded.get_ptr())), nullptr);
	swf::root* current = m_player->get_root();
	ASSERT_NE(current, nullptr);
	ASSERT_EQ(current->get_ref_count(), 1) << "held by the player alone";

	EXPECT_TRUE(current->goto_labeled_frame("two"));
	ASSERT_NE(m_player->get_root(), nullptr);
	EXPECT_EQ(m_player->get_root()->get_root_movie()->get_movie_definition()->get_frame_count(), 1);
}

TEST_F(ClipReplacement, AGarbagePassOfTheOldRootLeavesTheLoadedRootsClipsWhole)
{
	// The loaded movie places sprite 1 as "kid" on its first frame.
	SwfWriter kid(6, {}, 12.0, 1);
	kid.showFrame();
	SwfWriter next(6, {0, 2000, 0, 2000}, 12.0, 1);
	SwfPlace p;
	p.characterId = 1;
	p.depth = 1;
	p.name = "kid";
	next.defineSprite(1, 1, kid).placeObject2(p).showFrame().end();
	start(tracing_movie("first"));
	smart_ptr<swf::movie_def_impl> loaded = movie_test::load_movie(next.fws(), m_player.get_ptr());
	character* made = clip()->replace_me(static_cast<swf::movie_definition*>(loaded.get_ptr()));
	ASSERT_NE(made, nullptr);
	character* kid_clip = static_cast<sprite_instance*>(made)->get_display_list().get_character_at_depth(1);
	ASSERT_NE(kid_clip, nullptr);
	kid_clip->set_member("data", swf::as_value(new swf::as_object(m_player.get_ptr())));

	// The pass the old root runs in the advance whose script loaded the movie reaches only the old clips.
	m_player->set_as_garbage();
	clip()->alive();
	m_player->clear_garbage();
	swf::as_value data;
	ASSERT_TRUE(kid_clip->get_member("data", &data));
	EXPECT_NE(data.to_object(), nullptr) << "a clip held outside the script graph keeps its children whole";
}

TEST_F(ClipReplacement, AClipLoadingAMovieIntoItselfFinishesItsScriptSafely)
{
	movie_test::memory_files disk;
	movie_test::memory_files::files()["next.swf"] = tracing_movie("next");
	SwfWriter loader(6, {}, 12.0, 1);
	Avm1Assembler load;
	load.getUrl("next.swf", "_root.slot");
	loader.tag(12, load.block()).tag(12, trace_code("after").block()).showFrame();
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	const SwfPlace p = slot_place();
	movie.defineSprite(2, 1, loader).placeObject2(p).showFrame().end();
	start(movie.fws());

	movie_test::log_capture capture;
	m_root->advance(0.1f);
	ASSERT_NE(slot(), nullptr);
	EXPECT_EQ(slot()->get_movie_definition()->get_frame_count(), 1);
	EXPECT_TRUE(slot()->get_movie_definition()->is(swf::MOVIE_DEF_IMPL)) << "the loaded movie plays at depth 3";
	m_root->advance(0.1f);
	EXPECT_EQ((std::vector<std::string>{"after", "next"}), traced());
}
} // namespace
