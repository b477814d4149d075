// An ActionScript 3 block (the body of a DoABC tag): its constant pools, methods, metadata, classes and
// scripts, read once and never changed.
#ifndef SWF_AVM_ABC_DEF_H
#define SWF_AVM_ABC_DEF_H

#include "avm/abc_records.h"
#include "base/array.h"
#include "base/ref_counted.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"

#include <cstdint>

namespace swf
{
class as_3_function;
class movie_definition_sub;
class player;
class stream;

class abc_def : public ref_counted
{
public:
	//! An empty block; the player is not kept (each method gets the movie's own when read).
	explicit abc_def(player* owner);
	~abc_def() override;

	//! Reads one block from the stream's position to the end of the enclosing tag at most. The methods
	//! get the movie's player while it lives.
	void read(stream* in, movie_definition_sub* movie);

	// Checked pool lookups: null (or false) for an index outside its pool, so that no user of a damaged
	// block reads outside a table.
	//! The string-pool entry, or null.
	const rt_string* get_string(int index) const;
	//! The name text of a multiname (its string-pool entry), or null.
	const rt_string* get_multiname_name(int index) const;
	//! The name text of a namespace, or null.
	const rt_string* get_namespace_name(int index) const;
	as_3_function* get_method(int index) const;
	bool get_integer(int index, int32_t* out) const;
	bool get_uinteger(int index, uint32_t* out) const;
	bool get_double(int index, double* out) const;

	//! The instance record of the class of that name: "name" for a class of the unnamed package, else
	//! "package.name" as a symbol-class table writes it. Null when no class has that name.
	instance_info* find_instance(const rt_string& name) const;
	//! The instance initializer of the class of that name; null when there is no such class or its
	//! initializer index names no method.
	as_3_function* get_class_constructor(const rt_string& name) const;

	array<int32_t> m_integer;
	array<uint32_t> m_uinteger;
	array<double> m_double;
	array<rt_string> m_string;
	array<namespac> m_namespace;
	array<array<int32_t> > m_ns_set;
	array<multiname> m_multiname;
	array<smart_ptr<as_3_function> > m_method;
	array<smart_ptr<metadata_info> > m_metadata;
	array<smart_ptr<instance_info> > m_instance;
	array<smart_ptr<class_info> > m_class;
	array<smart_ptr<script_info> > m_script;

private:
	void read_cpool(abc_reader& in);
	static void read_multiname(abc_reader& in, multiname* m);
	void read_methods(abc_reader& in, player* owner);
	void read_classes(abc_reader& in);
	void read_bodies(abc_reader& in);
	//! The qualified name of a multiname: its namespace's name, a dot and its own name, or its own name
	//! alone in the unnamed package.
	rt_string qualified_name(int multiname_index) const;
};
} // namespace swf

#endif
