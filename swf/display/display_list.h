// The children of a clip ordered by depth, with a name index, their advance and drawing with masks.
#ifndef SWF_DISPLAY_DISPLAY_LIST_H
#define SWF_DISPLAY_DISPLAY_LIST_H

#include "base/array.h"
#include "base/gap_array.h"
#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/rt_string.h"
#include "base/rt_stringi.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

namespace swf
{
class as_object;
class character;
class cxform;
struct effect;
class matrix;
class root;

//! One child of the list; its depth is the character's own m_depth.
struct display_object_info
{
	display_object_info() {}
	explicit display_object_info(character* ch) : m_character(ch) {}
	//! Orders by ascending depth: -1, 0 or 1.
	static int compare(const display_object_info& a, const display_object_info& b);

	smart_ptr<character> m_character;
};

class display_list
{
public:
	display_list() {}
	~display_list();
	display_list(const display_list&) = delete;
	display_list& operator=(const display_list&) = delete;

	int size() const { return m_display_object_array.size(); }
	character* get_character(int index) const { return m_display_object_array[index].m_character.get_ptr(); }

	// Searches.
	//! Index of the first entry whose depth is not lower than depth.
	int find_display_index(int depth) const;
	//! Index of the first entry at exactly that depth, or -1.
	int get_display_index(int depth) const;
	character* get_character_at_depth(int depth) const;
	int get_character_by_ptr(const character* ch) const;
	//! Case-sensitive, first in depth order.
	character* get_character_by_name(const rt_string& name) const;
	//! Without regard to case, through the name index.
	character* get_character_by_name_i(const rt_stringi& name) const;
	//! One more than the larger of 16383 and the highest depth.
	int get_highest_depth() const;
	//! Whether a depth fits the list's 16-bit depths; false with a log line otherwise.
	static bool is_valid_depth(int depth);

	// Changes.
	void add_display_object(character* ch, int depth, bool replace, const cxform* cx, const matrix* mat, const effect* eff,
		float ratio, unsigned short clip_depth);
	void move_display_object(int depth, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
		unsigned short clip_depth);
	void replace_display_object(character* ch, int depth, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
		unsigned short clip_depth);
	void remove_display_object(int depth, int id);
	void remove_display_object(character* ch);
	//! Sends the leaving events, then takes the character out; every removal goes through here. A character
	//! already leaving (its own handlers asked for its removal again) is left to the removal under way.
	void remove(int index);
	//! True while the character's leaving events run.
	bool is_leaving(const character* ch) const;
	//! Removes front to back until the list is empty, children placed by the leaving ones' handlers included.
	void clear();
	//! Removes every child whose depth is not listed.
	void clear_unaffected(const array<int>& depths);
	void change_character_depth(character* ch, int depth);
	//! Exchanges two positions; the caller has exchanged their depths.
	void swap_characters(character* a, character* b);

	void advance(float delta_seconds);
	//! Draws the children in depth order with their masks; while the root's text buffering is on, text
	//! fields that are no masks go to the root instead.
	void display();
	void clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr);
	void dump(rt_string& indent);

	void add_keypress_listener(character* ch);
	void remove_keypress_listener(character* ch);

private:
	//! The player's root while it draws with text buffering on; null otherwise.
	root* text_buffering_root() const;
	void apply_transforms(character* ch, const cxform* cx, const matrix* mat, const effect* eff);
	void index_name(character* ch);
	void unindex(const character* ch);
	int find_leaving(const character* ch) const;
	//! The first child whose leaving events are not running, or -1.
	int first_not_leaving() const;
	static void inherit_omitted_parts(character* old_ch, character* new_ch, const cxform* cx, const matrix* mat,
		const effect* eff);

	//! In depth order; removals and placements come in runs next to one another (a timeline's wrap
	//! empties the list front to back), which the gap keeps linear in the number of children.
	gap_array<display_object_info> m_display_object_array;
	array<smart_ptr<character> > m_advance_list;
	//! The characters whose leaving events are running; each is held by its removal.
	array<character*> m_leaving;
	//! Weak, so a stale key can never yield a destroyed character; keys of a leaving child are all erased.
	hash<rt_stringi, weak_ptr<character>, stringi_hash_functor>* m_display_object_name_hash = nullptr;
};
} // namespace swf

#endif
