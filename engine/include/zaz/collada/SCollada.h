// zaz::collada::SCollada: the root record of a binary scene image and the libraries it holds.
#ifndef ZAZ_S_COLLADA_H
#define ZAZ_S_COLLADA_H

#include "collada/SColladaGeometry.h"
#include "collada/SColladaMaterial.h"
#include "collada/SColladaObjects.h"

#include <cstddef>

namespace zaz
{
namespace collada
{
struct SConfig
{
	enum E_UpVector
	{
		X_UP = 0,
		Y_UP = 1,
		Z_UP = 2
	};
	s32 upVector;
	//! 0 in a file; 1 once the cache has resolved the image's indices.
	s32 bPostLoadingDone;
	s32 samplingRate;
};

//! The root (124 bytes), reached through the image header's word at offset 28.
struct SCollada
{
	//! The version text; the runtime expects "0,0,0,324".
	res::String version;
	SConfig configurations;
	SLibraryAnimations libraryAnimations;
	res::vector<SAnimationClip> libraryAnimationClips;
	res::vector<SCamera> libraryCameras;
	res::vector<SLight> libraryLights;
	res::vector<SImage> libraryImages;
	res::vector<SEffect> libraryEffects;
	res::vector<SMaterial> libraryMaterials;
	res::vector<SGeometry> libraryGeometries;
	res::vector<SController> libraryControllers;
	res::vector<SEmitter> libraryEmitters;
	res::vector<SForce> libraryForces;
	res::vector<SVisualScene> libraryVisualScene;
	SScene scene;
};

static_assert(sizeof(SConfig) == 12, "stored configuration");
static_assert(sizeof(SCollada) == 124, "stored root");
static_assert(offsetof(SCollada, libraryAnimationClips) == 28 && offsetof(SCollada, scene) == 116, "root fields");
} // namespace collada
} // namespace zaz

#endif
