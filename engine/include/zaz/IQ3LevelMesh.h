// zaz::scene::IQ3LevelMesh: a loaded Quake 3 level: its meshes, the shaders of its scripts and its entities.
#ifndef ZAZ_I_Q3_LEVEL_MESH_H
#define ZAZ_I_Q3_LEVEL_MESH_H

#include "IAnimatedMesh.h"
#include "IQ3Shader.h"

namespace zaz
{
namespace scene
{
//! getMesh(0) is the level's geometry (one buffer per texture and lightmap pair), getMesh(1) the faces
//! drawn through shaders (one buffer per material, for addQuake3SceneNode), getMesh(2) stays empty.
class IQ3LevelMesh : public IAnimatedMesh
{
public:
	//! A shader of the scripts read so far. With fileLoad false, filename is a shader name and the script
	//! of its folder ("textures/base/wall" -> "scripts/base.shader") is read when it was not tried yet;
	//! with fileLoad true, filename is a script to read. Null when no shader has that name. The record
	//! lives as long as the level mesh.
	virtual const quake3::SShader* getShader(const c8* filename, bool fileLoad = true) = 0;
	//! The shader with that id (only the low 16 bits count), or null.
	virtual const quake3::SShader* getShader(u32 index) const = 0;
	//! The level's entities, sorted by class name.
	virtual core::array<quake3::SShader>& getEntityList() = 0;
};
} // namespace scene
} // namespace zaz

#endif
