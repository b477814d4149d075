// The frame labels of one timeline, looked up without regard to case.
#ifndef SWF_PLAYER_FRAME_NAME_TABLE_H
#define SWF_PLAYER_FRAME_NAME_TABLE_H

#include "base/array.h"

#include <cstdint>

namespace swf
{
//! A long timeline labels thousands of frames while it loads, and few of them are ever looked up: a
//! label is appended to one text buffer and one entry list, and the open-addressed index over them is
//! brought up to date by the first lookup after new labels. Loading then touches only memory it writes
//! in order. Lookups come from the player's thread alone.
class frame_name_table
{
public:
	//! Labels the frame with the length bytes at name; a name given before (in any case) now names the
	//! new frame. Past a gigabyte of label text or a million labels a new name is logged and dropped.
	void set(const char* name, int length, int frame);
	//! The frame of the name (case ignored) into *frame when frame is set; false when it is absent.
	bool get(const char* name, int* frame) const;

private:
	struct entry
	{
		int32_t offset; // of the name's bytes in m_text
		int32_t length;
		int32_t frame;
	};
	//! The hash beside the entry number lets a probe pass other names without reading their entries.
	struct slot
	{
		int32_t number; // entry number + 1, 0 when empty
		int32_t hash;
	};

	//! Adds the entries set since the last lookup, hashing them only now; a later entry of a name takes its
	//! slot.
	void index_new_entries() const;
	void grow_index() const;
	int slot_of_hash(int32_t hash) const;
	//! The slot holding the name's entry, or the empty slot where it would go.
	int find_slot(const char* name, int length, int32_t hash) const;

	array<char> m_text;
	array<entry> m_entries;
	mutable array<slot> m_index; // a power of two in size, at most half full
	mutable int m_indexed = 0;   // entries the index has taken
};
} // namespace swf

#endif
