// The children of a clip ordered by depth, with a name index, their advance and drawing with masks.
#include "display/display_list.h"

#include "avm/event_id.h"
#include "avm/variable_cache.h"
#include "base/alloc_meter.h"
#include "base/log.h"
#include "base/script_memory.h"
#include "display/character.h"
#include "display/cxform.h"
#include "display/effect.h"
#include "display/matrix.h"
#include "display/render_handler.h"
#include "player/player.h"
#include "player/root.h"

#include <cstdio>
#include <vector>

namespace swf
{
namespace
{
//! Depths of script-made clips start here.
const int k_first_script_depth = 16384;
const int k_highest_depth = 0xFFFF;
//! Clips the unload handlers may place while a list empties, far more than any movie places as it unloads.
const int k_refill_limit = k_highest_depth + 1;

int depth_of(const display_object_info& info)
{
	return info.m_character->m_depth;
}

//! Charges a block of the list that grew to the frame's allocation budget: scripts that place clip after
//! clip pay for the list and its name index as they pay for the clips.
void charge_grown_block(std::size_t bytes_before, std::size_t bytes_now)
{
	if (bytes_now != bytes_before)
		alloc_meter::charge(script_memory::block_bytes(bytes_now));
}
} // namespace

int display_object_info::compare(const display_object_info& a, const display_object_info& b)
{
	const int da = depth_of(a);
	const int db = depth_of(b);
	return da < db ? -1 : (da > db ? 1 : 0);
}

display_list::~display_list()
{
	delete m_display_object_name_hash;
}

int display_list::find_display_index(int depth) const
{
	int low = 0;
	int high = m_display_object_array.size();
	while (low < high)
	{
		const int middle = low + (high - low) / 2;
		if (depth_of(m_display_object_array[middle]) < depth)
			low = middle + 1;
		else
			high = middle;
	}
	return low;
}

int display_list::get_display_index(int depth) const
{
	const int index = find_display_index(depth);
	if (index < m_display_object_array.size() && depth_of(m_display_object_array[index]) == depth)
		return index;
	return -1;
}

character* display_list::get_character_at_depth(int depth) const
{
	const int index = get_display_index(depth);
	return index < 0 ? nullptr : get_character(index);
}

int display_list::get_character_by_ptr(const character* ch) const
{
	// Found among the children at its depth first, so that emptying a list of many children stays linear.
	for (int i = find_display_index(ch->m_depth);
	     i < m_display_object_array.size() && depth_of(m_display_object_array[i]) == ch->m_depth; ++i)
	{
		if (get_character(i) == ch)
			return i;
	}
	for (int i = 0; i < m_display_object_array.size(); ++i)
	{
		if (get_character(i) == ch)
			return i;
	}
	return -1;
}

character* display_list::get_character_by_name(const rt_string& name) const
{
	for (int i = 0; i < m_display_object_array.size(); ++i)
	{
		if (get_character(i)->m_name == name)
			return get_character(i);
	}
	return nullptr;
}

character* display_list::get_character_by_name_i(const rt_stringi& name) const
{
	if (m_display_object_name_hash == nullptr)
		return nullptr;
	weak_ptr<character> found;
	if (!m_display_object_name_hash->get(name, &found))
		return nullptr;
	character* ch = found.get_ptr();
	// A child renamed while listed leaves its old key behind: such a key no longer names it.
	if (ch == nullptr || rt_stringi(ch->m_name) != name)
		return nullptr;
	return ch;
}

int display_list::get_highest_depth() const
{
	int highest = k_first_script_depth - 1;
	if (!m_display_object_array.empty())
	{
		const int last = depth_of(m_display_object_array.back());
		if (last > highest)
			highest = last;
	}
	return highest + 1;
}

void display_list::apply_transforms(character* ch, const cxform* cx, const matrix* mat, const effect* eff)
{
	if (cx != nullptr && cx != ch->m_cxform)
	{
		ch->m_cxform = cx;
		ch->m_world_cxform_changed = true;
	}
	if (mat != nullptr && mat != ch->m_matrix)
	{
		ch->m_matrix = mat;
		ch->m_world_matrix_changed = true;
	}
	if (eff != nullptr)
		ch->m_effect = eff;
}

void display_list::index_name(character* ch)
{
	// The clip finds children by name before its members: a variable of this name may now reach the child.
	variable_cache::note_scope_change();
	if (m_display_object_name_hash == nullptr)
	{
		m_display_object_name_hash = new hash<rt_stringi, weak_ptr<character>, stringi_hash_functor>;
		alloc_meter::charge(script_memory::block_bytes(sizeof(*m_display_object_name_hash)));
	}
	weak_ptr<character> present;
	// The first child added under a name keeps it; a key left by a child since renamed or gone holds nothing.
	if (m_display_object_name_hash->get(ch->m_name, &present) && present.get_ptr() != nullptr &&
	    rt_stringi(present.get_ptr()->m_name) == rt_stringi(ch->m_name))
		return;
	const std::size_t table_before = m_display_object_name_hash->block_size();
	m_display_object_name_hash->set(ch->m_name, weak_ptr<character>(ch));
	charge_grown_block(table_before, m_display_object_name_hash->block_size());
}

void display_list::unindex(const character* ch)
{
	if (m_display_object_name_hash == nullptr)
		return;
	m_display_object_name_hash->erase(ch->m_name);
	// Each listed child holds at most one key under its name: more keys than the children staying means
	// keys left by earlier names (of this child or others). Only then are they looked for, and all go, so
	// that none outlives its child's stay in the list and removing many children stays linear.
	if (m_display_object_name_hash->size() < m_display_object_array.size())
		return;
	array<rt_stringi> stale;
	for (const auto& entry : *m_display_object_name_hash)
	{
		const character* named = entry.second.get_ptr();
		if (named == nullptr || named == ch || rt_stringi(named->m_name) != entry.first)
			stale.push_back(entry.first);
	}
	for (int i = 0; i < stale.size(); ++i)
		m_display_object_name_hash->erase(stale[i]);
}

bool display_list::is_valid_depth(int depth)
{
	// Intended: corrupted data: a depth outside 16 bits (a script's, or one above a child at 65535) is refused with a log
	// line; stored wrapped it would break the depth order every search relies on.
	if (depth >= 0 && depth <= k_highest_depth)
		return true;
	log_error("error: depth %d is outside the display list (0 to %d)\n", depth, k_highest_depth);
	return false;
}

void display_list::add_display_object(character* ch, int depth, bool replace, const cxform* cx, const matrix* mat,
	const effect* eff, float ratio, unsigned short clip_depth)
{
	if (ch == nullptr)
		return;
	smart_ptr<character> keep(ch);
	if (!is_valid_depth(depth))
		return;
	if (replace)
	{
		const int occupant = get_display_index(depth);
		if (occupant >= 0)
			remove(occupant);
	}
	// The occupant's unload handlers may have changed the list: find the place again.
	const int index = find_display_index(depth);

	ch->m_depth = static_cast<uint16_t>(depth);
	apply_transforms(ch, cx != nullptr ? cx : &cxform::identity, mat != nullptr ? mat : &matrix::identity,
		eff != nullptr ? eff : &effect::identity);
	ch->m_ratio = ratio;
	ch->m_clip_depth = clip_depth;

	const std::size_t slots_before = m_display_object_array.capacity() * sizeof(display_object_info);
	m_display_object_array.insert(index, display_object_info(ch));
	charge_grown_block(slots_before, m_display_object_array.capacity() * sizeof(display_object_info));
	index_name(ch);

	ch->execute_frame_tags(0, false);
	if (ch->has_keypress_event())
		add_keypress_listener(ch);
}

void display_list::move_display_object(int depth, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
	unsigned short /*clip_depth*/)
{
	if (m_display_object_array.empty())
	{
		log_error("error: move_display_object() -- no objects on display list\n");
		return;
	}
	const int index = get_display_index(depth);
	if (index < 0)
	{
		if (depth <= depth_of(m_display_object_array.back()))
			log_error("error: move_display_object() -- no object at depth %d\n", depth);
		return;
	}
	character* ch = get_character(index);
	if (!ch->get_accept_anim_moves())
		return;
	apply_transforms(ch, cx, mat, eff);
	ch->m_ratio = ratio;
}

void display_list::inherit_omitted_parts(character* old_ch, character* new_ch, const cxform* cx, const matrix* mat,
	const effect* eff)
{
	character::custom* old_custom = old_ch->m_custom;
	if (cx == nullptr)
	{
		if (old_custom != nullptr && old_ch->m_cxform == &old_custom->m_script_cxform)
			new_ch->set_cxform(old_custom->m_script_cxform);
		else
			new_ch->m_cxform = old_ch->m_cxform;
		new_ch->m_world_cxform_changed = true;
	}
	if (mat == nullptr)
	{
		if (old_custom != nullptr && old_ch->m_matrix == &old_custom->m_script_matrix)
			new_ch->set_matrix(old_custom->m_script_matrix);
		else
			new_ch->m_matrix = old_ch->m_matrix;
		new_ch->m_world_matrix_changed = true;
	}
	if (eff == nullptr)
	{
		if (old_custom != nullptr && old_ch->m_effect == &old_custom->m_script_effect)
		{
			character::custom* c = new_ch->get_custom();
			c->m_script_effect = old_custom->m_script_effect;
			new_ch->m_effect = &c->m_script_effect;
		}
		else
			new_ch->m_effect = old_ch->m_effect;
	}
}

void display_list::replace_display_object(character* ch, int depth, const cxform* cx, const matrix* mat,
	const effect* eff, float ratio, unsigned short clip_depth)
{
	smart_ptr<character> old_ch(get_character_at_depth(depth));
	add_display_object(ch, depth, true, cx, mat, eff, ratio, clip_depth);
	if (old_ch != nullptr && ch != nullptr && ch != old_ch.get_ptr())
		inherit_omitted_parts(old_ch, ch, cx, mat, eff);
}

void display_list::remove_display_object(int depth, int id)
{
	int index = get_display_index(depth);
	if (index < 0)
		return;
	if (id != -1)
	{
		while (index < m_display_object_array.size() && depth_of(m_display_object_array[index]) == depth
			&& get_character(index)->m_id != id)
			++index;
		if (index >= m_display_object_array.size() || depth_of(m_display_object_array[index]) != depth)
		{
			log_error("remove_display_object: no character at depth %d with id %d\n", depth, id);
			return;
		}
	}
	remove(index);
}

void display_list::remove_display_object(character* ch)
{
	const int index = get_character_by_ptr(ch);
	if (index >= 0)
		remove(index);
}

void display_list::remove(int index)
{
	if (index < 0 || index >= m_display_object_array.size())
		return;
	smart_ptr<character> ch(get_character(index));
	// Intended: unsafe input: a character whose unload handlers remove it again is not removed twice; the second removal
	// ran its handlers again without end.
	if (is_leaving(ch.get_ptr()))
		return;
	m_leaving.push_back(ch.get_ptr());
	ch->clear_display_objects();
	ch->on_event(event_id(event_id::KILLFOCUS));
	ch->on_event(event_id(event_id::UNLOAD));
	m_leaving.remove(find_leaving(ch.get_ptr()));
	// The handlers above may have moved or removed the entry: take out the character, wherever it is now
	// (found by its depth, before that is cleared).
	const int now = get_character_by_ptr(ch);
	ch->m_depth = 0;
	remove_keypress_listener(ch);
	unindex(ch);
	if (now >= 0)
		m_display_object_array.remove(now);
}

int display_list::find_leaving(const character* ch) const
{
	for (int i = 0; i < m_leaving.size(); ++i)
		if (m_leaving[i] == ch)
			return i;
	return -1;
}

bool display_list::is_leaving(const character* ch) const
{
	return find_leaving(ch) >= 0;
}

void display_list::clear()
{
	// Intended: unsafe input: a handler that places a clip for every one that leaves kept the list from ever emptying and hung the player: past a bound of removals the rest stay, reported.
	int removals_left = m_display_object_array.size() + k_refill_limit;
	for (int front = first_not_leaving(); front >= 0; front = first_not_leaving())
	{
		if (removals_left-- == 0)
		{
			log_error("error: display_list::clear() -- unload handlers kept placing clips; %d left\n",
				m_display_object_array.size());
			return;
		}
		remove(front);
	}
}

int display_list::first_not_leaving() const
{
	// A child still leaving in an outer removal is taken out when that removal ends.
	for (int i = 0; i < m_display_object_array.size(); ++i)
		if (!is_leaving(get_character(i)))
			return i;
	return -1;
}

void display_list::clear_unaffected(const array<int>& depths)
{
	// Depths are 16-bit: one flag each answers for every child at once, however many depths are listed.
	std::vector<bool> kept(k_highest_depth + 1, false);
	for (int k = 0; k < depths.size(); ++k)
		if (depths[k] >= 0 && depths[k] <= k_highest_depth)
			kept[depths[k]] = true;
	array<smart_ptr<character> > leaving;
	for (int i = 0; i < m_display_object_array.size(); ++i)
		if (!kept[depth_of(m_display_object_array[i])])
			leaving.push_back(get_character(i));
	for (int i = 0; i < leaving.size(); ++i)
		remove_display_object(leaving[i].get_ptr());
}

void display_list::change_character_depth(character* ch, int depth)
{
	const int index = get_character_by_ptr(ch);
	if (index < 0 || !is_valid_depth(depth))
		return;
	smart_ptr<character> keep(ch);
	m_display_object_array.remove(index);
	ch->m_depth = static_cast<uint16_t>(depth);
	m_display_object_array.insert(find_display_index(depth), display_object_info(ch));
}

void display_list::swap_characters(character* a, character* b)
{
	const int ia = get_character_by_ptr(a);
	const int ib = get_character_by_ptr(b);
	if (ia < 0 || ib < 0 || ia == ib)
		return;
	smart_ptr<character> held(a);
	m_display_object_array[ia].m_character = b;
	m_display_object_array[ib].m_character = held;
}

void display_list::advance(float delta_seconds)
{
	if (m_display_object_array.empty())
		return;
	m_advance_list.resize(0);
	for (int i = 0; i < m_display_object_array.size(); ++i)
		m_advance_list.push_back(get_character(i));
	for (int i = 0; i < m_advance_list.size(); ++i)
		m_advance_list[i]->advance(delta_seconds);
}

root* display_list::text_buffering_root() const
{
	if (m_display_object_array.size() == 0)
		return nullptr;
	player* owner = get_character(0)->get_player();
	root* current = owner != nullptr ? owner->get_root() : nullptr;
	return current != nullptr && current->collects_text() ? current : nullptr;
}

void display_list::display()
{
	// A child's first drawing may run scripts that remove siblings: draw from a held copy.
	array<smart_ptr<character> > children;
	for (int i = 0; i < m_display_object_array.size(); ++i)
		children.push_back(get_character(i));

	root* buffering = text_buffering_root();
	bool masking = false;
	int mask_depth = 0;
	for (int i = 0; i < children.size(); ++i)
	{
		character* ch = children[i].get_ptr();
		if (!ch->get_visible())
			continue;
		if (masking && ch->m_depth > mask_depth)
		{
			render::disable_mask();
			masking = false;
		}
		const bool is_mask = ch->m_clip_depth != 0;
		if (is_mask)
			render::begin_submit_mask();
		if (buffering != nullptr && !is_mask && ch->is(EDIT_TEXT_CHARACTER))
			buffering->buffer_text(ch); // a mask keeps its place: drawn later it would mask nothing
		else
			ch->display();
		if (is_mask)
		{
			render::end_submit_mask();
			masking = true;
			mask_depth = ch->m_clip_depth;
		}
	}
	if (masking)
		render::disable_mask();
}

void display_list::clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr)
{
	for (int i = 0; i < m_display_object_array.size(); ++i)
		get_character(i)->clear_refs(visited, this_ptr);
}

void display_list::dump(rt_string& indent)
{
	const rt_string outer = indent;
	indent += "  ";
	std::printf("%s*** displaylist ***\n", indent.c_str());
	for (int i = 0; i < m_display_object_array.size(); ++i)
	{
		const rt_string& name = get_character(i)->m_name;
		if (name.size() == 0)
			std::printf("%s<noname>\n", indent.c_str());
		else
			std::printf("%s%s\n", indent.c_str(), name.c_str());
	}
	indent = outer;
}

void display_list::add_keypress_listener(character* ch)
{
	root* r = ch->get_root();
	if (r != nullptr)
		r->get_keypress_listener().add(ch);
}

void display_list::remove_keypress_listener(character* ch)
{
	root* r = ch->get_root();
	if (r != nullptr)
		r->get_keypress_listener().remove(ch);
}
} // namespace swf
