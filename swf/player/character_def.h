// The base of every definition in a movie's dictionary: what a display object asks of its definition.
#ifndef SWF_PLAYER_CHARACTER_DEF_H
#define SWF_PLAYER_CHARACTER_DEF_H

#include "avm/as_object_interface.h"
#include "base/weak_ptr.h"

namespace swf
{
class as_function;
class as_value;
class character;
class player;
class rect;
class rt_file;
class stream;

class character_def : public as_object_interface
{
public:
	enum
	{
		k_class_id = CHARACTER_DEF
	};

	explicit character_def(player* owner);

	bool is(int class_id) const override { return class_id == CHARACTER_DEF; }
	//! Draws an instance of this definition; nothing in the base.
	virtual void display(character* instance);
	//! Local bounds in twips; the base has no shape and leaves r alone.
	virtual void get_bound(rect* r);
	//! Whether a point in local twips hits the definition; the base has no area.
	virtual bool point_test_local(float /*x*/, float /*y*/) { return false; }
	//! Text definitions read the CSMTextSettings record here; the base reads nothing.
	virtual void csm_textsetting(stream* /*in*/, int /*tag*/) {}

	//! A display-list instance of this definition; the base makes a generic character that holds it.
	virtual character* create_character_instance(character* parent, int id);
	//! The script class of an instance when the definition has one of its own (a movie's ActionScript 3
	//! symbol classes); null in the base.
	virtual as_function* instanciate_class(character* /*instance*/) const { return nullptr; }

	// The movie's character cache file.
	//! Writes what the definition keeps in the cache file; the base keeps nothing.
	virtual void output_cached_data(rt_file* /*out*/) const {}
	//! Reads back what output_cached_data wrote; false when the record is damaged.
	virtual bool input_cached_data(rt_file* /*in*/) { return true; }

	//! The constructor that instances of an exported symbol are made with, held weakly; a value that is
	//! not a function clears it.
	void set_registered_class_constructor(const as_value& ctor);
	//! Runs the registered constructor (or the definition's own class) on a new instance, with the
	//! constructor's prototype; nothing without one.
	void instanciate_registered_class(character* instance);
	as_function* get_registered_class_constructor() const { return m_registered_class_constructor.get_ptr(); }
	player* get_player() const { return m_player.get_ptr(); }

	int m_id = -1;

private:
	weak_ptr<player> m_player;
	weak_ptr<as_function> m_registered_class_constructor;
};
} // namespace swf

#endif
