// AnimObject: plays one animation of a sprite at a position, one time step per logic update; with
// the frame-time helpers FSelect and the play policies.
#ifndef GAME_DATA_ANIM_OBJECT_H
#define GAME_DATA_ANIM_OBJECT_H

#include "data/ASprite.h"
#include "data/PyDataConstants.h"

class AnimObject
{
public:
	//! Animation times count ticks of this many per second of play.
	static constexpr float REFERENCE_RATE = 30.0f;
	//! SetAnim(anim) loops with this value of m_loop.
	static constexpr int LOOP_FOREVER = 0xFFFFFF;

	//! Position (0, 0, 0), no animation, not looping, speed 1; the time step follows the frame rate of
	//! the constant "GameLoop"/"FramePerSecond" (a missing or non-positive rate counts as 30).
	explicit AnimObject(const PyDataConstants& constants);
	//! The sprite is not owned.
	virtual ~AnimObject() = default;

	//! Both only forget the sprite.
	void Load();
	void Unload();
	//! Position (0, 0, 0), time 0, no animation, not looping, speed 1; the sprite stays.
	void Reset();
	void SetPosition(float px, float py, float pz);
	//! Switches the animation and keeps the time.
	void ChangeAnim(int anim);
	//! Switches the animation from time 0, looping.
	void SetAnim(int anim);
	//! Switches the animation from time 0, looping when loop is non-zero.
	void SetAnim(int anim, int loop);
	void Restart();
	//! Advances the time by one step (the argument is not used).
	virtual void Update(int);
	void UpdateFrame();
	//! Whether the next step reaches the end in the direction of play; never for a duration up to 1.
	bool IsAnimOver() const;
	//! The bounding rectangle of the frame shown now; zeros without a sprite.
	ASpriteData::__rect GetCurrentBoundingRect() const;
	//! Paints the animation frame shown now at (x, y).
	void Draw();

	// Where the animation is painted (x and y truncated to int).
	float x = 0, y = 0, z = 0;
	//! Animation index in the sprite, -1 for none.
	int m_anim = -1;
	//! Current time in the animation, in ticks.
	float m_frame = 0;
	//! Non-zero: the animation loops.
	int m_loop = 0;
	//! Ticks advanced per update at the reference rate; negative plays backwards.
	float m_speed = 1.0f;
	//! Cleared on construction and by Reset; a derived player may set it when its animation starts.
	bool m_isStarted = false;
	//! REFERENCE_RATE / the game loop's frame rate.
	float m_baseUpdate = 1.0f;
	//! The sprite played; not owned.
	ASprite* m_sprite = nullptr;

private:
	int currentAFrame() const;
};

//! ifPositive when condition >= 0, else ifNegative.
float FSelect(float condition, float ifPositive, float ifNegative);
//! The frame wrapped into [0, endFrame - startFrame), counted from 0; 0 for a range without length.
float PlayPolicy_Loop(float startFrame, float endFrame, float frame);
//! The frame unchanged.
float PlayPolicy_Onetime(float startFrame, float endFrame, float frame);

#endif
