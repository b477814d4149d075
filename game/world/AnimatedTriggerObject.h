// AnimatedTriggerObject: an animated prop with a trigger box (a lift door, the caravan) that plays clips and
// sounds as the skater crosses the box.
#ifndef GAME_WORLD_ANIMATED_TRIGGER_OBJECT_H
#define GAME_WORLD_ANIMATED_TRIGGER_OBJECT_H

#include "world/SimpleAnimatedWorldObject.h"

#include <string>

class ITriggerObjectHost;
class RecordFileReader;

namespace Structs
{
//! A trigger record as read, its bounding positions divided by 65536.
struct AnimatedTriggerObject : GameObjectBasic
{
	std::string animEnter, animIn, animLeave, animOut; // clip names, empty for none
	FloatVector3 boundingPos1, boundingPos2;
	std::string soundIn, soundLoop, soundOut; // sound resource names, empty for none
};
} // namespace Structs

class AnimatedTriggerObject : public SimpleAnimatedWorldObject
{
public:
	//! Trigger objects of one gameplay object map.
	static constexpr int MAX_PER_MAP = 8;

	//! Reads a trigger record from `gmap`, positioned at its type code, and loads the model when the
	//! record names an animation file. A damaged record leaves the reader invalid and the object inert.
	explicit AnimatedTriggerObject(RecordFileReader& gmap);
	~AnimatedTriggerObject() override = default;


	using SimpleAnimatedWorldObject::Update;
	//! One step against the skater's position.
	virtual void Update(int dt, const zaz::core::vector3df& position);
	//! Strictly inside the box on all three axes.
	bool IsInTriggerBox(const zaz::core::vector3df& position) const;
	bool IsCaravan() const { return m_gmap.mesh.find("caravan") != std::string::npos; }

	// The caravan scene's class-wide state.
	static void SetSeenForeman(bool seenForeman) { m_seenForeman = seenForeman; }
	static void SetIsInCaravanTrigger();
	static bool IsForemanAnimOver() { return m_isForemanAnimOver; }
	static void SetIsForemanAnimOver(bool value) { m_isForemanAnimOver = value; }
	static void SetCaravanShaking(bool value) { m_startCaravanShacking = value; }
	static void StopCaravanShaking() { m_stopCaravanShacking = true; }
	//! Clears the class-wide state (door alternation and caravan scene), as at the start of a run.
	static void ResetSharedState();

	//! The host of every trigger object; null restores the default one (sound manager only).
	static void SetHost(ITriggerObjectHost* host);
	static ITriggerObjectHost& Host();

	zaz::core::vector3df m_minBox, m_maxBox;
	Structs::AnimatedTriggerObject m_gmap;
	bool m_isInArea = false;
	std::string m_previousSound;

	static std::string m_sharedSound;
	static bool m_isInCaravanTrigger, m_seenForeman, m_isForemanAnimOver, m_startCaravanShacking, m_stopCaravanShacking;

private:
	void readRecord(RecordFileReader& in);
	void updateCaravan();
	void enterOrStayInside();
	void leaveOrStayOutside();
	void playInSound();
	void setClip(const std::string& clip, bool loop) { SetAnim(clip.c_str(), loop, 1.0f); }
};

#endif
