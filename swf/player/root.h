// The root of a loaded movie: here, the clip at the top of its display tree.
#ifndef SWF_PLAYER_ROOT_H
#define SWF_PLAYER_ROOT_H

#include "avm/listener.h"
#include "base/ref_counted.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

namespace swf
{
class character;
class player;

class root : public ref_counted
{
public:
	//! A root showing the clip; it becomes the player's current root.
	root(player* owner, character* movie);

	character* get_root_movie() const { return m_movie.get_ptr(); }
	player* get_player() const { return m_player.get_ptr(); }
	//! The characters that have an onKeyPress member.
	listener& get_keypress_listener() { return m_keypress_listener; }

private:
	weak_ptr<player> m_player;
	smart_ptr<character> m_movie;
	listener m_keypress_listener;
};
} // namespace swf

#endif
