// zaz::scene::ISceneManager: the scene manager; so far only what the device uses to pass it input.
#ifndef ZAZ_I_SCENE_MANAGER_H
#define ZAZ_I_SCENE_MANAGER_H

#include "IReferenceCounted.h"
#include "SEvent.h"

namespace zaz
{
namespace scene
{
class ISceneManager : public virtual IReferenceCounted
{
public:
	//! Offers an input event to the active camera; its answer, false without a camera.
	virtual bool postEventFromUser(const SEvent& event) = 0;
};
} // namespace scene
} // namespace zaz

#endif
