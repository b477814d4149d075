// Reading an ActionScript 3 block field by field, and the checked lookups its users go through.
#include "avm/abc_def.h"

#include "avm/abc_reader.h"
#include "avm/as_3_function.h"
#include "base/log.h"
#include "player/movie_definition_sub.h"

namespace swf
{
namespace
{
// The fewest bytes one record of each table takes, for bounding counts.
const int k_min_method_bytes = 4;   // parameter count, return type, name, flags
const int k_min_metadata_bytes = 2; // name, item count
const int k_min_class_bytes = 8;    // an instance record (6) and a class record (2)
const int k_min_script_bytes = 2;   // initializer, trait count
const int k_min_body_bytes = 8;     // method, four sizes, code length, exception count, trait count

//! A pool: a count that holds the implicit entry 0, which is not in the data, then the other entries; a
//! count of 0 is an empty pool. The pool grows entry by entry while the data lasts.
template <class T, class F>
void read_pool(abc_reader& in, array<T>* pool, int min_entry_bytes, F read_entry)
{
	const uint32_t count = in.u30();
	if (count == 0)
		return;
	pool->resize(1);
	read_records(in, in.bound(count - 1, min_entry_bytes), pool, read_entry);
}

template <class T>
bool in_range(const array<T>& table, int index)
{
	return index >= 0 && index < table.size();
}
} // namespace

abc_def::abc_def(player*)
{
}

abc_def::~abc_def()
{
}

void abc_def::read(stream* in, movie_definition_sub* movie)
{
	abc_reader r(in);
	player* owner = movie != nullptr ? movie->get_player() : nullptr;
	r.u16(); // minor version
	r.u16(); // major version
	read_cpool(r);
	read_methods(r, owner);
	read_records(r, r.count(k_min_metadata_bytes), &m_metadata, [&](smart_ptr<metadata_info>& record) {
		record = new metadata_info();
		record->read(r, this);
	});
	read_classes(r);
	read_records(r, r.count(k_min_script_bytes), &m_script, [&](smart_ptr<script_info>& record) {
		record = new script_info();
		record->read(r, this);
	});
	read_bodies(r);
}

void abc_def::read_cpool(abc_reader& in)
{
	read_pool(in, &m_integer, 1, [&](int32_t& value) { value = in.s30(); });
	read_pool(in, &m_uinteger, 1, [&](uint32_t& value) { value = in.u30(); });
	read_pool(in, &m_double, 8, [&](double& value) { value = in.d64(); });
	read_pool(in, &m_string, 1, [&](rt_string& value) { in.string(&value); });
	read_pool(in, &m_namespace, 2, [&](namespac& ns) {
		ns.m_kind = in.u8();
		ns.m_name = in.s30();
	});
	read_pool(in, &m_ns_set, 1, [&](array<int32_t>& set) {
		read_records(in, in.count(1), &set, [&](int32_t& ns) { ns = in.s30(); });
	});
	read_pool(in, &m_multiname, 1, [&](multiname& m) { read_multiname(in, &m); });
}

void abc_def::read_multiname(abc_reader& in, multiname* m)
{
	m->m_kind = in.u8();
	switch (m->m_kind)
	{
	case multiname::QNAME:
	case multiname::QNAME_A:
		m->m_ns = in.s30();
		m->m_name = in.s30();
		break;
	case multiname::MULTINAME:
	case multiname::MULTINAME_A:
		m->m_name = in.s30();
		m->m_ns_set = in.s30();
		break;
	case multiname::RTQNAME:
	case multiname::RTQNAME_A:
		m->m_name = in.s30();
		break;
	case multiname::MULTINAME_L:
	case multiname::MULTINAME_LA:
		m->m_ns_set = in.s30();
		break;
	default: // RTQNameL, RTQNameLA and unknown kinds carry no fields
		break;
	}
}

void abc_def::read_methods(abc_reader& in, player* owner)
{
	read_records(in, in.count(k_min_method_bytes), &m_method, [&](smart_ptr<as_3_function>& method) {
		method = new as_3_function(this, m_method.size() - 1, owner);
		method->read(in);
	});
}

void abc_def::read_classes(abc_reader& in)
{
	// One count sizes both tables: all instance records come first, then all class records. Data that
	// ends early leaves class records of zeros, so that both tables keep one size.
	read_records(in, in.count(k_min_class_bytes), &m_instance, [&](smart_ptr<instance_info>& record) {
		record = new instance_info();
		record->read(in, this);
	});
	m_class.resize(m_instance.size());
	for (int i = 0; i < m_class.size(); ++i)
	{
		m_class[i] = new class_info();
		m_class[i]->read(in, this);
	}
}

void abc_def::read_bodies(abc_reader& in)
{
	const int count = in.count(k_min_body_bytes);
	for (int i = 0; i < count && !in.exhausted(); ++i)
	{
		const int32_t index = in.s30();
		if (in_range(m_method, index))
		{
			m_method[index]->read_body(in);
			continue;
		}
		// No method takes this body: it is read into a record of no player and dropped, so that the
		// bodies after it are still found.
		log_error("error: abc: body for method %d, but the block has %d methods\n", index, m_method.size());
		const smart_ptr<as_3_function> scratch = new as_3_function(this, index, nullptr);
		scratch->read_body(in);
	}
}

const rt_string* abc_def::get_string(int index) const
{
	return in_range(m_string, index) ? &m_string[index] : nullptr;
}

const rt_string* abc_def::get_multiname_name(int index) const
{
	return in_range(m_multiname, index) ? get_string(m_multiname[index].m_name) : nullptr;
}

const rt_string* abc_def::get_namespace_name(int index) const
{
	return in_range(m_namespace, index) ? get_string(m_namespace[index].m_name) : nullptr;
}

as_3_function* abc_def::get_method(int index) const
{
	return in_range(m_method, index) ? m_method[index].get_ptr() : nullptr;
}

bool abc_def::get_integer(int index, int32_t* out) const
{
	if (!in_range(m_integer, index))
		return false;
	*out = m_integer[index];
	return true;
}

bool abc_def::get_uinteger(int index, uint32_t* out) const
{
	if (!in_range(m_uinteger, index))
		return false;
	*out = m_uinteger[index];
	return true;
}

bool abc_def::get_double(int index, double* out) const
{
	if (!in_range(m_double, index))
		return false;
	*out = m_double[index];
	return true;
}

rt_string abc_def::qualified_name(int multiname_index) const
{
	const rt_string* name = get_multiname_name(multiname_index);
	if (name == nullptr)
		return rt_string();
	const multiname& m = m_multiname[multiname_index];
	const rt_string* package = nullptr;
	if (m.m_kind == multiname::QNAME || m.m_kind == multiname::QNAME_A)
		package = get_namespace_name(m.m_ns);
	if (package == nullptr || package->size() == 0)
		return *name;
	rt_string full(*package);
	full += ".";
	full += *name;
	return full;
}

instance_info* abc_def::find_instance(const rt_string& name) const
{
	// Intended: wrong result: a class is found by its qualified name; answering the first class for every name built a block's other classes with the first one's constructor.
	for (int i = 0; i < m_instance.size(); ++i)
		if (qualified_name(m_instance[i]->m_name) == name)
			return m_instance[i].get_ptr();
	return nullptr;
}

as_3_function* abc_def::get_class_constructor(const rt_string& name) const
{
	const instance_info* instance = find_instance(name);
	return instance == nullptr ? nullptr : get_method(instance->m_iinit);
}
} // namespace swf
