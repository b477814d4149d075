// The context several players share: the list of the live players created on it and the glyph providers
// that draw their text.
#ifndef SWF_PLAYER_PLAYER_CONTEXT_H
#define SWF_PLAYER_PLAYER_CONTEXT_H

#include "base/array.h"
#include "base/ref_counted.h"

namespace swf
{
class bitmap_glyph_provider;
class glyph_provider;
class player;

class player_context : public ref_counted
{
public:
	player_context() = default;
	//! The players outlive it only as long as their holders keep them: each forgets the context here, so
	//! none reaches back into it when it is destroyed later.
	~player_context() override;

	//! Every live player created on this context, in creation order; not owned.
	const array<player*>& get_players() const { return m_players; }

	//! The device-font (FreeType) and bitmap-font providers, owned: each may be null. Setting one deletes
	//! the one it replaces.
	glyph_provider* get_glyph_provider() const { return m_glyph_provider; }
	void set_glyph_provider(glyph_provider* provider);
	bitmap_glyph_provider* get_bitmap_glyph_provider() const { return m_bitmap_glyph_provider; }
	void set_bitmap_glyph_provider(bitmap_glyph_provider* provider);

private:
	friend class player;
	void add_player(player* p);
	//! Removes the first entry that is this player; the later ones move up.
	void remove_player(player* p);

	glyph_provider* m_glyph_provider = nullptr;
	bitmap_glyph_provider* m_bitmap_glyph_provider = nullptr;
	array<player*> m_players;
};
} // namespace swf

#endif
