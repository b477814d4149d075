// The host services that the online UI's resource readers reach: managers, language, the path mapping and the
// frame's budget of picture decodes.
#ifndef KESTRA_HOST_SERVICES_H
#define KESTRA_HOST_SERVICES_H

#include <functional>
#include <string>

class KestraFrameBudget;

namespace kestra
{

class CKestraResourceManager;
class StringManager;
class KestraTextureTable;

//! The one seam between the resource layer and the running host (and the game's path mapping).
//! The host fills it when it starts and empties it when it ends; tests fill it themselves.
struct KestraHostServices
{
	//! Where named resources are looked up first; null means plain files only.
	CKestraResourceManager* resourceManager = nullptr;
	//! The text tables behind GetString; null gives "?" for every id.
	StringManager* stringManager = nullptr;
	//! The pictures sprites share by name; null: every sprite loads its own.
	KestraTextureTable* textureTable = nullptr;
	//! The pictures the running frame may still decode; null: no frame is counted.
	KestraFrameBudget* frameBudget = nullptr;
	//! The host's current language slot, 0 to 5.
	int language = 0;
	//! Maps a name relative to the application folder to the path to open; empty keeps the name unchanged.
	std::function<std::string(const char* name)> mapPath;
};

//! The process-wide services the resource layer uses.
KestraHostServices& HostServices();

//! The path under which the resource layer opens the named file.
std::string MapResourcePath(const char* name);

} // namespace kestra

#endif
