// The frame labels of one timeline, looked up without regard to case.
#ifndef SWF_PLAYER_FRAME_NAME_TABLE_H
#define SWF_PLAYER_FRAME_NAME_TABLE_H

#include "base/array.h"

#include <cstdint>

namespace swf
{
//! A long timeline labels thousands of frames while it loads: the names' bytes go into one growing
//! buffer and an open-addressed index of entry numbers finds them, so a label costs no allocation of
//! its own and no copy of a string object.
class frame_name_table
{
public:
	//! Labels the frame; a name already present (in any case) moves to the new frame. Whether it was
	//! present, with its old frame in *previous when previous is set. Past a gigabyte of label text a
	//! new name is logged and dropped.
	bool set(const char* name, int frame, int* previous = nullptr);
	//! The frame of the name (case ignored) into *frame when frame is set; false when it is absent.
	bool get(const char* name, int* frame) const;
	int size() const { return m_entries.size(); }

private:
	struct entry
	{
		int32_t offset; // of the name's bytes in m_text
		int32_t length;
		int32_t hash; // case-free
		int32_t frame;
	};

	//! The index slot holding the name's entry, or the empty slot where it would go; -1 without an index.
	int find_slot(const char* name, int length, int32_t hash) const;
	int slot_of_hash(int32_t hash) const;
	void grow_index();

	array<char> m_text;
	array<entry> m_entries;
	array<int32_t> m_index; // entry number + 1 per slot, 0 for an empty slot; a power of two in size
};
} // namespace swf

#endif
