// zaz::scene::IMeshLoader: turns a file of one mesh format into an animated mesh for the scene manager.
#ifndef ZAZ_I_MESH_LOADER_H
#define ZAZ_I_MESH_LOADER_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
class IAnimatedMesh;

//! The scene manager asks its loaders from the last added to the first; the first mesh made wins.
class IMeshLoader : public virtual IReferenceCounted
{
public:
	//! Whether this loader reads files of that name; the scene manager passes the name lower-cased.
	virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
	//! A new mesh read from file (owned by the caller), or null when the file holds none this loader
	//! can read. The file stays the caller's; it is at position 0 when the call begins.
	virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};
} // namespace scene
} // namespace zaz

#endif
