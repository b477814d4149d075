// AnimObject: plays one animation of a sprite at a position, one time step per logic update; with
// the frame-time helpers FSelect and the play policies.
#include "data/AnimObject.h"

#include <cmath>

namespace
{
// Intended: crash: a missing or non-positive rate plays at the reference rate instead of dividing by zero.
float baseUpdateFor(zaz::s32 framesPerSecond)
{
	return framesPerSecond > 0 ? AnimObject::REFERENCE_RATE / float(framesPerSecond) : 1.0f;
}
} // namespace

AnimObject::AnimObject(const PyDataConstants& constants)
	: m_baseUpdate(baseUpdateFor(constants.getConstant("GameLoop", "FramePerSecond")))
{
}

void AnimObject::Load()
{
	m_sprite = nullptr;
}

void AnimObject::Unload()
{
	m_sprite = nullptr;
}

void AnimObject::Reset()
{
	SetPosition(0, 0, 0);
	m_frame = 0;
	m_isStarted = false;
	m_anim = -1;
	m_loop = 0;
	m_speed = 1.0f;
}

void AnimObject::SetPosition(float px, float py, float pz)
{
	x = px;
	y = py;
	z = pz;
}

void AnimObject::ChangeAnim(int anim)
{
	m_anim = anim;
}

void AnimObject::SetAnim(int anim)
{
	SetAnim(anim, LOOP_FOREVER);
}

void AnimObject::SetAnim(int anim, int loop)
{
	m_anim = anim;
	m_frame = 0;
	m_loop = loop;
}

void AnimObject::Restart()
{
	m_frame = 0;
}

void AnimObject::Update(int)
{
	UpdateFrame();
}

void AnimObject::UpdateFrame()
{
	if (!m_sprite || m_anim < 0)
		return;
	const float duration = float(m_sprite->GetAnimDuration(m_anim));
	if (duration <= 0)
	{
		// An animation without ticks has no time to move through.
		m_frame = 0;
		return;
	}
	const float next = m_frame + m_speed * m_baseUpdate;
	const float time = m_loop ? PlayPolicy_Loop(0, duration, next) : next;
	if (time >= duration)
		m_frame = duration - 1;
	else if (time < 0)
		m_frame = 0;
	else
		m_frame = time;
}

bool AnimObject::IsAnimOver() const
{
	if (!m_sprite)
		return false;
	const float duration = float(m_sprite->GetAnimDuration(m_anim));
	if (duration <= 1)
		return false;
	const float next = m_frame + m_speed * m_baseUpdate;
	return (m_speed < 0 && next <= 0) || (m_speed > 0 && next >= duration);
}

int AnimObject::currentAFrame() const
{
	return m_sprite->GetAFrame(m_anim, int(m_frame));
}

ASpriteData::__rect AnimObject::GetCurrentBoundingRect() const
{
	return m_sprite ? m_sprite->GetAnimFrameBoundingRect(m_anim, currentAFrame()) : ASpriteData::__rect();
}

void AnimObject::Draw()
{
	if (m_sprite && m_anim >= 0)
		m_sprite->PaintAFrame(m_anim, currentAFrame(), int(x), int(y), 0);
}

float FSelect(float condition, float ifPositive, float ifNegative)
{
	return condition >= 0 ? ifPositive : ifNegative;
}

float PlayPolicy_Loop(float startFrame, float endFrame, float frame)
{
	const float length = endFrame - startFrame;
	// A range without length has no place to wrap into (the remainder would divide by zero).
	if (length <= 0)
		return 0;
	if (frame >= 0)
		return std::fmod(frame, length);
	const float r = std::fmod(frame + length, length);
	return r < 0 ? r + length : r;
}

float PlayPolicy_Onetime(float, float, float frame)
{
	return frame;
}
