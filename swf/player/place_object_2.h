// PlaceObject, PlaceObject2 and PlaceObject3: add, move or replace an object at a depth. One block of the
// timeline's tag arena holds the fixed part and only the components (matrix, colour transform, name,
// effect, clip-event handlers) the record carries. A long timeline holds tens of thousands of placements
// and plays few of them soon: a record without an effect or handlers keeps its bytes in the block and
// reads its components from them when first asked.
#ifndef SWF_PLAYER_PLACE_OBJECT_2_H
#define SWF_PLAYER_PLACE_OBJECT_2_H

#include "base/array.h"
#include "player/execute_tag.h"

#include <cstddef>
#include <cstdint>

namespace swf
{
class cxform;
class matrix;
class movie_definition_sub;
class stream;
struct effect;
struct swf_event;

class place_object_2 : public execute_tag
{
public:
	enum place_type
	{
		PLACE = 0,
		MOVE = 1,
		REPLACE = 2
	};

	~place_object_2() override;
	// The block goes back with the arena; the sized placement form below would hide the base's.
	using execute_tag::operator delete;

	void execute(character* target) override;
	void execute_state(character* target) override { execute(target); }
	void execute_state_reverse(character* target, int frame) override;
	int get_depth_id_of_replace_or_add_tag() const override;
	int get_depth() const override { return m_depth; }
	bool is_place_tag() const override { return true; }
	//! Only an effect or handlers hold memory of their own (names lie in the timeline's arena).
	bool needs_destructor() const override;

	// The components, null when the record does not carry them. They stay where they are as long as the
	// timeline: the display list points at them.
	const matrix* get_matrix() const;
	const cxform* get_cxform() const;
	//! The name, NUL-terminated.
	const char* get_name() const;
	const effect* get_effect() const;
	//! The clip-event handlers, owned by the tag.
	const array<swf_event*>* get_handlers() const;
	int get_place_type() const { return m_place_type; }
	int get_character_id() const { return m_character_id; }
	//! The transforms placed last at the depth before this record, null when none.
	const matrix* get_previous_matrix() const;
	const cxform* get_previous_cxform() const;
	//! The morph ratio as 0..1.
	float get_ratio() const;

	//! What a record carries, known from its flags before its components are read.
	struct header;

private:
	friend void place_object_2_loader(stream* in, int tag, movie_definition_sub* movie);

	struct block_size
	{
		size_t bytes;
	};

	//! Reads tag 4, 26 or 70 at the stream; never null. Inline in the loader, its one caller: a long
	//! timeline holds tens of thousands of placements.
	//! The movie's version and player are asked for only by clip-event handlers, which few records carry.
	static place_object_2* read(stream* in, int tag, movie_definition_sub* movie);
	static void* operator new(size_t fixed, arena& region, block_size size);
	static void operator delete(void* block, arena& region, block_size size);
	explicit place_object_2(const header& h);
	//! Reads the components the header announces into the block, in the order the record holds them.
	void read_components(stream* in, const header& h, movie_definition_sub* movie);
	//! Reads the matrix, colour transform, ratio, name and clip depth from bytes, the file's stream or those
	//! kept in the block.
	template <class Bytes>
	void read_plain_components(Bytes& in, int flags);
	//! Reads the components from the kept bytes the first time they are asked for.
	void read_kept_components() const
	{
		if (m_kept_offset != 0)
			const_cast<place_object_2*>(this)->read_kept_components_now();
	}
	void read_kept_components_now();
	template <class T>
	T* component(uint8_t offset) const;

	uint8_t m_name_offset = 0;
	uint8_t m_cxform_offset = 0;
	uint8_t m_matrix_offset = 0;
	uint8_t m_effect_offset = 0;
	uint8_t m_handlers_offset = 0;
	//! Where the record's kept bytes start in the block (after the components' room), 0 once read.
	uint8_t m_kept_offset = 0;
	uint8_t m_place_type = PLACE;
	uint16_t m_ratio = 0;
	uint16_t m_depth = 0;
	uint16_t m_character_id = 0;
	uint16_t m_clip_depth = 0;
	int16_t m_tag_type = 0;
	//! The component flags the record carries, kept to read the kept bytes.
	uint16_t m_flags = 0;
	int32_t m_kept_length = 0;
	// The placements whose transforms were placed last at the depth before this one.
	const place_object_2* m_previous_cxform_from = nullptr;
	const place_object_2* m_previous_matrix_from = nullptr;
};

//! Tags 4, 26, 70.
void place_object_2_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
