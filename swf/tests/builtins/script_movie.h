// Builtin tests in real movies: code that leaves a value on the stack, built from items, variables,
// members and calls, and a movie whose first frame reports each value through an FS command.
#ifndef SWF_TESTS_BUILTINS_SCRIPT_MOVIE_H
#define SWF_TESTS_BUILTINS_SCRIPT_MOVIE_H

#include "../avm/avm1_opcodes.h"
#include "../player/movie_test_support.h"

#include "avm/action_buffer.h"
#include "avm/as_environment.h"
#include "display/sprite_instance.h"
#include "player/fscommand.h"
#include "player/root.h"

#include <fixtures/Avm1Assembler.h>
#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace builtin_test
{
typedef fixtures::Avm1Assembler A;

//! Code that pushes one value.
class value
{
public:
	value(const A::Item& item) : m_emit([item](A& a) { a.push({item}); }) {}
	value(std::function<void(A&)> emit) : m_emit(std::move(emit)) {}
	void emit(A& a) const { m_emit(a); }

private:
	std::function<void(A&)> m_emit;
};

inline value text(const std::string& t)
{
	return A::str(t);
}
inline value number(double n)
{
	return A::f64(n);
}
inline value integer(int32_t n)
{
	return A::s32(n);
}
//! 0 / 0.
inline value nan_value()
{
	return value([](A& a) { a.push({A::s32(0), A::s32(0)}).op(swf_test::DIVIDE); });
}
inline value variable(const std::string& name)
{
	return value([name](A& a) { a.push({A::str(name)}).op(swf_test::GET_VARIABLE); });
}
inline value member(const value& object, const std::string& name)
{
	return value([object, name](A& a) {
		object.emit(a);
		a.push({A::str(name)}).op(swf_test::GET_MEMBER);
	});
}
//! Pushes the arguments last first and then their count, as calls take them.
inline void emit_arguments(A& a, const std::vector<value>& args)
{
	for (auto it = args.rbegin(); it != args.rend(); ++it)
		it->emit(a);
	a.push({A::s32(int32_t(args.size()))});
}
//! object.name(args...).
inline value call(const value& object, const std::string& name, const std::vector<value>& args = {})
{
	return value([object, name, args](A& a) {
		emit_arguments(a, args);
		object.emit(a);
		a.push({A::str(name)}).op(swf_test::CALL_METHOD);
	});
}
//! name(args...), the function found by name.
inline value call_function(const std::string& name, const std::vector<value>& args = {})
{
	return value([name, args](A& a) {
		emit_arguments(a, args);
		a.push({A::str(name)}).op(swf_test::CALL_FUNCTION);
	});
}
//! new name(args...).
inline value construct(const std::string& name, const std::vector<value>& args = {})
{
	return value([name, args](A& a) {
		emit_arguments(a, args);
		a.push({A::str(name)}).op(swf_test::NEW_OBJECT);
	});
}
//! An array literal.
inline value array_literal(const std::vector<value>& elements)
{
	return value([elements](A& a) { emit_arguments(a, elements); a.op(swf_test::INIT_ARRAY); });
}
//! The value's text, as "" + value makes it.
inline value as_text(const value& v)
{
	return value([v](A& a) {
		a.push({A::str("")});
		v.emit(a);
		a.op(swf_test::ADD2);
	});
}

//! "length:text" of an array, so that a split shows its pieces and not only their join.
inline value summary(const value& array)
{
	return value([array](A& a) {
		member(array, "length").emit(a);
		a.push({A::str(":")}).op(swf_test::ADD2);
		as_text(array).emit(a);
		a.op(swf_test::ADD2);
	});
}

// Statements: code that leaves the stack as it found it.
//! name = v.
inline value assign(const std::string& name, const value& v)
{
	return value([name, v](A& a) {
		a.push({A::str(name)});
		v.emit(a);
		a.op(swf_test::SET_VARIABLE);
	});
}
//! object.name = v.
inline value assign_member(const value& object, const std::string& name, const value& v)
{
	return value([object, name, v](A& a) {
		object.emit(a);
		a.push({A::str(name)});
		v.emit(a);
		a.op(swf_test::SET_MEMBER);
	});
}
//! The value's code, its result dropped.
inline value discard(const value& v)
{
	return value([v](A& a) {
		v.emit(a);
		a.op(swf_test::POP);
	});
}
//! Runs first, then pushes then.
inline value after(const value& first, const value& then)
{
	return value([first, then](A& a) {
		first.emit(a);
		then.emit(a);
	});
}
//! trace(v).
inline value trace(const value& v)
{
	return value([v](A& a) {
		v.emit(a);
		a.op(swf_test::TRACE);
	});
}
//! Traces the name of every member a for-in loop over the object visits.
inline value trace_enumeration(const value& object)
{
	static int s_loops = 0;
	const std::string next = "next" + std::to_string(++s_loops);
	const std::string done = "done" + std::to_string(s_loops);
	return value([object, next, done](A& a) {
		object.emit(a);
		a.op(swf_test::ENUMERATE2).label(next).storeRegister(0).push({A::null()}).op(swf_test::EQUALS2);
		a.branchIfTrue(done).push({A::reg(0)}).op(swf_test::TRACE).jump(next).label(done);
	});
}
//! The statements in order.
inline A script(const std::vector<value>& statements)
{
	A code;
	for (const value& s : statements)
		s.emit(code);
	return code;
}

//! Sends the value as the argument of the FS command "report".
inline void emit_report(A& a, const value& v)
{
	a.push({A::str("FSCommand:report")});
	v.emit(a);
	a.action(0x9A, {0});
}

//! Plays the first frame of a movie of that version whose only script is the code (a DoAction tag) and
//! returns the arguments of the FS commands it sent, in order.
inline std::vector<std::string> play_and_collect(const A& code, uint8_t version = 8)
{
	static std::vector<std::string> s_reports;
	s_reports.clear();
	fixtures::SwfWriter writer(version, {0, 4000, 0, 4000}, 12.0, 1);
	writer.tag(12, code.block()).showFrame().end();
	swf::register_fscommand_callback([](swf::character*, const char*, const char* arg) { s_reports.push_back(arg); });
	{
		swf::smart_ptr<swf::player> player = new swf::player();
		swf::smart_ptr<swf::movie_def_impl> movie = movie_test::load_movie(writer.fws(), player.get_ptr());
		swf::smart_ptr<swf::root> root = movie->create_instance();
		root->advance(1.0f / 12.0f);
	}
	swf::register_fscommand_callback(nullptr);
	return s_reports;
}

//! Reports each value in order from one movie.
inline std::vector<std::string> report_values(const std::vector<value>& values)
{
	A code;
	for (const value& v : values)
		emit_report(code, v);
	return play_and_collect(code);
}

//! A movie whose root places sprite 1 ("kid", empty) at depth 1, then runs the code and collects its
//! reports; the root stays alive for inspection until the test ends.
class kept_movie : public ::testing::Test
{
protected:
	void TearDown() override
	{
		swf::register_fscommand_callback(nullptr);
		m_root = nullptr;
		if (m_player != nullptr)
			m_player->clear_heap();
	}

	std::vector<std::string> run(const A& code)
	{
		reports().clear();
		fixtures::SwfWriter kid(8, {}, 12.0, 1);
		kid.showFrame();
		fixtures::SwfWriter writer(8, {0, 4000, 0, 4000}, 12.0, 1);
		fixtures::SwfPlace kid_place;
		kid_place.characterId = 1;
		kid_place.depth = 1;
		kid_place.name = "kid";
		writer.defineSprite(1, 1, kid);
		if (m_definitions)
			m_definitions(writer);
		writer.placeObject2(kid_place).tag(12, code.block()).showFrame().end();
		swf::register_fscommand_callback([](swf::character*, const char*, const char* arg) { reports().push_back(arg); });
		m_def = movie_test::load_movie(writer.fws(), m_player.get_ptr());
		m_root = m_def->create_instance();
		m_root->advance(1.0f / 12.0f);
		return reports();
	}
	//! Runs more code on the root clip, as a later script of the same movie would; its reports.
	std::vector<std::string> run_more(const A& code)
	{
		reports().clear();
		const std::vector<uint8_t> bytes = code.block();
		swf::action_buffer buffer;
		buffer.set_bytes(bytes.data(), int(bytes.size()));
		buffer.execute(root_clip()->get_environment());
		return reports();
	}
	std::vector<std::string> report(const std::vector<value>& values)
	{
		A code;
		for (const value& v : values)
			emit_report(code, v);
		return run(code);
	}
	swf::sprite_instance* root_clip() const { return static_cast<swf::sprite_instance*>(m_root->get_root_movie()); }
	swf::sprite_instance* child(const char* name) const
	{
		return static_cast<swf::sprite_instance*>(root_clip()->get_display_list().get_character_by_name(name));
	}
	static std::vector<std::string>& reports()
	{
		static std::vector<std::string> s_reports;
		return s_reports;
	}

	swf::smart_ptr<swf::player> m_player = new swf::player();
	swf::smart_ptr<swf::movie_def_impl> m_def;
	swf::smart_ptr<swf::root> m_root;
	//! Definitions written after sprite 1 and before the root's placement and script.
	std::function<void(fixtures::SwfWriter&)> m_definitions;
};
} // namespace builtin_test

#endif
