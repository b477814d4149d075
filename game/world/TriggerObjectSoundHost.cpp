// TriggerObjectSoundHost: the trigger objects' host until a level world installs its own: sounds through
// the sound manager, no cut-scene camera and no challenge.
#include "world/TriggerObjectSoundHost.h"

#include "audio/SoundManager.h"
#include "data/FileManager.h"

int TriggerObjectSoundHost::resourceId(const char* name)
{
	return FileManager::s_mgr && name ? FileManager::s_mgr->_GetId(name) : -1;
}

void TriggerObjectSoundHost::PlaySound(const char* name, bool loop)
{
	if (SoundManager* sounds = SoundManager::getInstance())
		sounds->playEx(resourceId(name), nullptr, loop, 1.0f, 0, 1.0f, nullptr);
}

void TriggerObjectSoundHost::StopSound(const char* name)
{
	if (SoundManager* sounds = SoundManager::getInstance())
		sounds->stop(resourceId(name), 0);
}

bool TriggerObjectSoundHost::IsSoundPlaying(const char* name)
{
	SoundManager* sounds = SoundManager::getInstance();
	return sounds && sounds->IsSoundPlaying(resourceId(name), 0);
}
