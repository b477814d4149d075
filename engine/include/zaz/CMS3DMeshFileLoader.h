// zaz::scene::CMS3DMeshFileLoader: the loader of Milkshape3D files (versions 3 and 4) into a skinned mesh.
#ifndef ZAZ_C_MS3D_MESH_FILE_LOADER_H
#define ZAZ_C_MS3D_MESH_FILE_LOADER_H

#include "IMeshLoader.h"
#include "zazString.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class CSkinnedMesh;
class SBinaryCursor;

//! Reads a Milkshape3D file into a skinned mesh: a buffer per material, a joint per joint record with
//! its rotation and position keys, weights from the vertices' bone ids and version 4's weight records.
//! Z is negated and every triangle's corners reversed: the left-handed frame of the other model loaders,
//! which the scene manager turns into the engine's. Every section is checked against the file's end;
//! triangles naming no vertex are left out, and parent names that would close a cycle leave the joint a root.
class CMS3DMeshFileLoader : public IMeshLoader
{
public:
	//! The driver (not grabbed) loads textures; it may be null.
	explicit CMS3DMeshFileLoader(video::IVideoDriver* driver);

	//! True when the name contains ".ms3d".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The finalised skinned mesh (owned by the caller), or null.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	bool load(SBinaryCursor& file, CSkinnedMesh& mesh);
	bool corrupt() const;

	video::IVideoDriver* Driver;
	core::stringc FileName;
};
} // namespace scene
} // namespace zaz

#endif
