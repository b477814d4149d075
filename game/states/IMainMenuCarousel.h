// IMainMenuCarousel: what the main menu needs of one of its four carousels (characters, decks, trucks, wheels).
#ifndef GAME_STATES_I_MAIN_MENU_CAROUSEL_H
#define GAME_STATES_I_MAIN_MENU_CAROUSEL_H

namespace zaz
{
namespace scene
{
class ISceneNode;
}
} // namespace zaz

//! The 3D carousel of the menus seen through the operations the main menu uses. Positions run from 0 to
//! elementCount() - 1; the arrangement maps a position to the element (library index) shown there.
class IMainMenuCarousel
{
public:
	//! The wheel's rotation state, numbered as the carousel's own.
	enum Rotation
	{
		ROTATION_NONE = 0,
		ROTATION_CW,
		ROTATION_CCW,
		ROTATION_CW_BACK,
		ROTATION_CCW_BACK,
		ROTATION_CW_FORTH,
		ROTATION_CCW_FORTH
	};

	virtual ~IMainMenuCarousel() = default;

	//! Touch drag, inertia and rotation; marks the front position as changed when a spin settles on a new one.
	virtual void Update() = 0;
	//! Draws the wheel with its elements (inside the movie's display callback).
	virtual void Render() = 0;

	virtual unsigned GetElementCount() const = 0;
	//! Positions shown; the main menu sets it to a character's inventory size. Counts of 0 or above the
	//! library's are refused (false).
	virtual bool SetElementCount(unsigned count) = 0;
	//! The last settled front position.
	virtual unsigned GetCurrentElement() const = 0;
	//! True for the one Update in which the settled front position changed.
	virtual bool IsCurrentItemChanged() const = 0;
	//! Jumps to a position without animation.
	virtual void SetCurrentItem(unsigned position) = 0;
	//! Which element (library index) the position shows.
	virtual void SetArrangement(unsigned position, unsigned element) = 0;

	virtual void RotateCW() = 0;
	virtual void RotateCCW() = 0;
	virtual Rotation GetRotation() const = 0;
	//! True in the frame in which a step started by the carousel itself began.
	virtual bool JustStartedSpinning() const = 0;
	//! A disabled carousel ignores RotateCW and RotateCCW.
	virtual void SetEnabled(bool enabled) = 0;
	virtual void SetInertia(bool enabled, float baseSpinSpeed) = 0;

	//! Element e plays the named clip from its start.
	virtual void PlayElementAnim(unsigned element, const char* name, bool loop) = 0;
	//! The root node of element e, and its "lock" node; null when the carousel has none.
	virtual zaz::scene::ISceneNode* GetElementNode(unsigned element) const = 0;
	virtual zaz::scene::ISceneNode* GetLockNode(unsigned element) const = 0;
};

#endif
