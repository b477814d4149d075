// The records of an ActionScript 3 block besides its methods: constant-pool entries, traits, metadata,
// instance, class and script records, and exception ranges.
#ifndef SWF_AVM_ABC_RECORDS_H
#define SWF_AVM_ABC_RECORDS_H

#include "base/array.h"
#include "base/ref_counted.h"
#include "base/smart_ptr.h"

#include <cstdint>

namespace swf
{
class abc_def;
class abc_reader;

//! A namespace-pool entry: its kind byte and the string index of its name.
struct namespac
{
	int32_t m_kind = 0;
	int32_t m_name = 0;
};

//! A multiname-pool entry; a field that the kind does not carry is 0.
struct multiname
{
	enum kind
	{
		QNAME = 0x07,
		QNAME_A = 0x0D,
		MULTINAME = 0x09,
		MULTINAME_A = 0x0E,
		RTQNAME = 0x0F,
		RTQNAME_A = 0x10,
		MULTINAME_L = 0x1B,
		MULTINAME_LA = 0x1C,
		RTQNAME_L = 0x11,
		RTQNAME_LA = 0x12
	};

	int32_t m_kind = 0;
	int32_t m_ns = 0;
	int32_t m_ns_set = 0;
	int32_t m_name = 0;
};

//! An optional parameter's default: a constant-pool index and the kind of pool it refers to.
struct option_detail
{
	int32_t m_value = 0;
	uint8_t m_kind = 0;
};

//! A metadata entry: read past and kept as nothing.
class metadata_info : public ref_counted
{
public:
	void read(abc_reader& in, abc_def* block);
};

//! One trait of an instance, class, script or method body.
class traits_info : public ref_counted
{
public:
	enum kind
	{
		SLOT = 0,
		METHOD = 1,
		GETTER = 2,
		SETTER = 3,
		CLASS = 4,
		FUNCTION = 5,
		CONST = 6
	};
	//! m_attr bit: metadata indexes follow the trait.
	enum
	{
		ATTR_METADATA = 4
	};

	void read(abc_reader& in, abc_def* block);

	int32_t m_name = 0;    // multiname index
	uint8_t m_kind = 0;    // low four bits of the kind byte
	uint8_t m_attr = 0;    // high four bits of the kind byte
	int32_t m_slot_id = 0; // slot id, or dispatch id of methods, getters and setters
	int32_t m_index = 0;   // type multiname (slot, const), class index (class) or method index
	int32_t m_vindex = 0;  // value index (slot, const)
	uint8_t m_vkind = 0;   // value kind (slot, const with a value index)
	array<int32_t> m_metadata;
};

//! A trait table: a count and that many traits.
typedef array<smart_ptr<traits_info> > trait_table;

class instance_info : public ref_counted
{
public:
	enum flag
	{
		SEALED = 1,
		FINAL = 2,
		INTERFACE = 4,
		PROTECTED_NS = 8
	};

	void read(abc_reader& in, abc_def* block);

	int32_t m_name = 0;       // multiname index
	int32_t m_super_name = 0; // multiname index
	uint8_t m_flags = 0;
	int32_t m_protected_ns = 0; // namespace index, when PROTECTED_NS is set
	array<int32_t> m_interface; // multiname indexes
	int32_t m_iinit = 0;        // method index of the instance initializer
	trait_table m_trait;
};

class class_info : public ref_counted
{
public:
	void read(abc_reader& in, abc_def* block);

	int32_t m_cinit = 0; // method index of the class initializer
	trait_table m_trait;
};

class script_info : public ref_counted
{
public:
	void read(abc_reader& in, abc_def* block);

	int32_t m_init = 0; // method index of the script initializer
	trait_table m_trait;
};

//! One exception range of a method body: code offsets and multiname indexes.
class except_info : public ref_counted
{
public:
	void read(abc_reader& in, abc_def* block);

	int32_t m_from = 0;
	int32_t m_to = 0;
	int32_t m_target = 0;
	int32_t m_exc_type = 0;
	int32_t m_var_name = 0;
};

//! Reads a trait table: a count, then that many traits.
void read_traits(abc_reader& in, abc_def* block, trait_table* out);
} // namespace swf

#endif
