// Reading the records of an ActionScript 3 block besides its methods.
#include "avm/abc_records.h"

#include "avm/abc_reader.h"

namespace swf
{
namespace
{
//! The fewest bytes of one trait: its name and its kind byte.
const int k_min_trait_bytes = 2;

void read_indexes(abc_reader& in, array<int32_t>* out)
{
	// An index takes at least one byte, hence the minimum of 1.
	read_records(in, in.count(1), out, [&](int32_t& index) { index = in.s30(); });
}
} // namespace

void read_traits(abc_reader& in, abc_def* block, trait_table* out)
{
	read_records(in, in.count(k_min_trait_bytes), out, [&](smart_ptr<traits_info>& trait) {
		trait = new traits_info();
		trait->read(in, block);
	});
}

void metadata_info::read(abc_reader& in, abc_def*)
{
	// The values are dropped, but each must still be read so that the stream stands at the next
	// record.
	in.u30(); // name
	const int items = in.count(2);
	for (int i = 0; i < items && !in.exhausted(); ++i)
	{
		in.u30(); // key
		in.u30(); // value
	}
}

void traits_info::read(abc_reader& in, abc_def*)
{
	m_name = in.s30();
	// One byte holds both: 0x46 gives kind 6 (CONST) and attributes 4 (ATTR_METADATA).
	const int kind_byte = in.u8();
	m_kind = uint8_t(kind_byte & 0x0F);
	m_attr = uint8_t(kind_byte >> 4);
	switch (m_kind)
	{
	case SLOT:
	case CONST:
		m_slot_id = in.s30();
		m_index = in.s30();
		m_vindex = in.s30();
		// The value kind is present only with a nonzero value index; reading it regardless would
		// shift every later field.
		if (m_vindex != 0)
			m_vkind = uint8_t(in.u8());
		break;
	case METHOD:
	case GETTER:
	case SETTER:
	case CLASS:
	case FUNCTION:
		m_slot_id = in.s30();
		m_index = in.s30();
		break;
	// An unknown kind leaves the slot and index at 0, and its metadata is still read if flagged.
	default:
		break;
	}
	if (m_attr & ATTR_METADATA)
		read_indexes(in, &m_metadata);
}

void instance_info::read(abc_reader& in, abc_def* block)
{
	m_name = in.s30();
	m_super_name = in.s30();
	m_flags = uint8_t(in.u8());
	// Without the flag the next integer is already the interface count, which a read here would
	// swallow.
	if (m_flags & PROTECTED_NS)
		m_protected_ns = in.s30();
	read_indexes(in, &m_interface);
	m_iinit = in.s30();
	read_traits(in, block, &m_trait);
}

void class_info::read(abc_reader& in, abc_def* block)
{
	m_cinit = in.s30();
	read_traits(in, block, &m_trait);
}

void script_info::read(abc_reader& in, abc_def* block)
{
	m_init = in.s30();
	read_traits(in, block, &m_trait);
}

void except_info::read(abc_reader& in, abc_def*)
{
	m_from = in.s30();
	m_to = in.s30();
	m_target = in.s30();
	m_exc_type = in.s30();
	m_var_name = in.s30();
}
} // namespace swf
