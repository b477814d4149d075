// SpinMenu: a 3D carousel: item models placed on the attachment nodes of an animated wheel, turned one slot
// at a time by calls or by horizontal swipes (with inertia after a fast one), reporting the item in front.
#ifndef GAME_MENUS_SPIN_MENU_H
#define GAME_MENUS_SPIN_MENU_H

#include "menus/TouchState.h"

#include "rect.h"

#include <vector>

namespace zaz
{
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace zaz

class AnimatedCamera;
class SimpleAnimatedWorldObject;
class TouchScreenBase;

class SpinMenu
{
public:
	enum ROTATION_STATUS
	{
		ROTATION_NONE = 0,
		ROTATION_CW = 1,
		ROTATION_CCW = 2,
		ROTATION_CW_BACK = 3,
		ROTATION_CCW_BACK = 4,
		ROTATION_CW_FORTH = 5,
		ROTATION_CCW_FORTH = 6
	};
	//! Horizontal pixels the finger must move from its last accepted place to count as a swipe.
	static constexpr int SWIPE_THRESHOLD = 8;

	//! Builds the wheel of the description file and places the content: position p of the carousel
	//! shows content[arrangement[p]]. The content and arrangement arrays are borrowed and must outlive
	//! the carousel; every arrangement entry must be below numItems.
	SpinMenu(const char* descriptionFile, zaz::scene::ISceneNode** content, unsigned* arrangement, unsigned numItems);
	virtual ~SpinMenu();
	SpinMenu(const SpinMenu&) = delete;
	SpinMenu& operator=(const SpinMenu&) = delete;

	//! Starts, reverses or ignores one step; nothing while disabled or while a caller's step runs.
	virtual void RotateCW();
	virtual void RotateCCW();
	//! Settles: the wheel rests on "static" and the front position becomes the current item.
	virtual void Stay();
	//! Once per frame: touch analysis, animation, completion of steps, speed and inertia.
	virtual void Update();
	//! Draws the wheel and the models on its slots through the carousel's camera.
	virtual void Render();

	void UpdateTouchScreen();
	//! The analysed input turned into a rotation (the rule Update ends with).
	void UpdateVirtualInput();
	//! Parks every model, then hangs the models of the positions around m_tempItem on the slots.
	void UpdateWheelState();
	void PreDecrementIndex();
	void PostDecrementIndex();
	void PostIncrementIndex();

	//! The scene manager the carousel's own ones derive from; the device's when none is set.
	static zaz::scene::ISceneManager* s_deviceSceneManager;

	zaz::scene::ISceneManager* m_sceneManager = nullptr;
	zaz::scene::ISceneManager* m_sceneManagerHidden = nullptr;
	AnimatedCamera* m_camera = nullptr;
	SimpleAnimatedWorldObject* m_wheelPlaceHolder = nullptr;
	//! Null where the wheel has no node of that name: the slot stays empty.
	std::vector<zaz::scene::ISceneNode*> m_attachSceneNodeArray;
	zaz::scene::ISceneNode** m_contentSceneNodeArray = nullptr;
	unsigned* m_arrangementMap = nullptr;
	unsigned m_numItems = 0;
	unsigned m_currentItem = 0;
	unsigned m_tempItem = 0;
	float m_spinSpeed = 1.0f;
	float m_currentSpinSpeed = 1.0f;
	float m_targetSpinSpeed = 1.0f;
	float m_spinChaseTime = 100.0f;
	float m_baseSpinSpeed = 1.0f;
	float m_signScale = 1.0f;
	int m_numPixThreshold = SWIPE_THRESHOLD;
	int m_currentRemainScolling = 0;
	int m_targetRemainScolling = 0;
	bool m_bInternalCall = false;
	bool m_bJustStartedSpinning = false;
	bool m_isPerformingExternalCall = false;
	bool m_enabledInertia = false;
	ROTATION_STATUS m_rotation = ROTATION_NONE;
	bool m_isEnabled = true;
	bool m_isVisible = true;
	unsigned m_numExtraPaddingNodes = 0;
	unsigned m_numNodes = 0;
	TouchState m_touchState;
	zaz::core::rect<int> m_rect;

private:
	static zaz::scene::ISceneManager* deviceSceneManager();
	//! (m_tempItem + numItems + step) mod numItems, then the slots refreshed; nothing without items.
	void moveFront(int step);
	//! Starts clip `name` from its start at the present speed, once.
	void startStep(const char* name);
	//! Wheel time scale from the base speed, the direction and the chased speed.
	float speed() const { return m_baseSpinSpeed * m_currentSpinSpeed; }
	void setWheelScale(float scale);
	bool isWheelPlaying() const;
	float wheelTime() const;
	void completeStep();
	void chaseSpeed();
	//! A fling or drag of `distance` pixels asks steps and a speed: 3 above 240, 2 above 200, and 1
	//! above `oneStepAbove`; nothing at or below it.
	void askSteps(float distance, float oneStepAbove, bool raiseToFastest);
	//! Finger 0 is up: a fast enough drag that just ended flings the wheel on; the ring is emptied.
	void releaseTouch();
	//! The drag of finger 0 this frame; its displacement, 0 when it moved less than the threshold.
	int dragTouch(const TouchScreenBase& touches);
	bool inRect(const TouchScreenBase::Point& p) const;
};

#endif
