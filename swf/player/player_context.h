// The context several players share: the list of the live players created on it.
#ifndef SWF_PLAYER_PLAYER_CONTEXT_H
#define SWF_PLAYER_PLAYER_CONTEXT_H

#include "base/array.h"
#include "base/ref_counted.h"

namespace swf
{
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

private:
	friend class player;
	void add_player(player* p);
	//! Removes the first entry that is this player; the later ones move up.
	void remove_player(player* p);

	array<player*> m_players;
};
} // namespace swf

#endif
