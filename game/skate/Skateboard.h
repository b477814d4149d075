// Skateboard: the board model beside the skater: its stance and facing, and the deck, truck and wheel
// textures of the chosen equipment.
#ifndef GAME_SKATE_SKATEBOARD_H
#define GAME_SKATE_SKATEBOARD_H

#include "world/AnimatedWorldObject.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
} // namespace zaz

class Skateboard : public AnimatedWorldObject
{
public:
	static constexpr const char* MODEL_FILE = "./GENERIC_SKATEBOARD.bdae";
	static constexpr const char* ANIMATION_FILE = "./ANIM_SKATEBOARD.bdae";
	//! The parts that carry an item's texture, in the order they are dressed.
	enum EPart
	{
		DECK = 0,
		TRUCKS,
		WHEELS,
		PART_COUNT
	};
	//! Texture names the board model's materials carry for each part.
	static const char* const DEFAULT_TEXTURES[PART_COUNT];

	//! Loads the board model and its clips and finds its "skateboard", "skateboard_goofy" and "root" nodes.
	Skateboard();
	~Skateboard() override;

	//! Switches the stance: the other version of the board shows and "root" is mirrored in x.
	void ChangeGoofiness();
	//! Switches the stance and turns "root" by half a turn about the vertical axis.
	void ChangeFacing();
	//! Dresses the board with the library items at these positions (deck, truck and wheel libraries);
	//! a part whose position lies outside its library keeps its texture. False when any part was skipped.
	bool ReplaceTexture(int idDeck, int idTruck, int idWheel);
	//! Puts the default textures back and releases the chosen ones from the driver.
	void FreeTexture();
	//! The board's clips loop as asked; their ends drive nothing (the skater chains the clips).
	void SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet* set, bool loop) override;

	//! The regular, goofy and root nodes all exist: only then is the model mirrored and turned.
	bool HasStanceNodes() const { return m_skateboardRegularNode && m_skateboardGoofyNode && m_skateboardRootNode; }
	//! Shows the stance's version of a model and mirrors its root (back faces culled as front faces while
	//! mirrored, so the model does not draw inside out).
	static void ShowStance(zaz::scene::ISceneNode* regular, zaz::scene::ISceneNode* goofy,
		zaz::scene::ISceneNode* root, bool isGoofy);
	//! Turns a root node about the vertical axis by `degrees`.
	static void TurnRoot(zaz::scene::ISceneNode* root, float degrees);

	zaz::scene::ISceneNode* m_skateboardRegularNode = nullptr;
	zaz::scene::ISceneNode* m_skateboardGoofyNode = nullptr;
	zaz::scene::ISceneNode* m_skateboardRootNode = nullptr;
	zaz::video::ITexture* m_skateboardTexture[PART_COUNT] = {};
	//! The model's own texture of each part, found when the part is first dressed (the model holds it).
	zaz::video::ITexture* m_defaultTexture[PART_COUNT] = {};
	bool m_isGoofy = false;
	float m_facingDeg = 0.0f;

private:
	//! The first texture of the subtree's materials whose name contains `part`; null when none.
	static zaz::video::ITexture* findTexture(zaz::scene::ISceneNode* node, const char* part);
	//! Two parts may wear one texture file: it is released once, with the last of them.
	bool heldByLaterPart(int part, const zaz::video::ITexture* texture) const;
};

#endif
