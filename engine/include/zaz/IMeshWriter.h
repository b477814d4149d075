// zaz::scene::IMeshWriter: writes one static mesh into an open file in one file format.
#ifndef ZAZ_I_MESH_WRITER_H
#define ZAZ_I_MESH_WRITER_H

#include "EMeshWriterEnums.h"
#include "IReferenceCounted.h"

namespace zaz
{
namespace io
{
class IWriteFile;
} // namespace io
namespace scene
{
class IMesh;

//! Made by ISceneManager::createMeshWriter. Every writer writes the mesh in its format's own frame, so
//! that the engine's loader of the format gives back the mesh it was given.
class IMeshWriter : public virtual IReferenceCounted
{
public:
	//! Which format this writer writes.
	virtual EMESH_WRITER_TYPE getType() const = 0;
	//! Writes mesh into file, which stays the caller's and is not closed; flags are E_MESH_WRITER_FLAGS.
	//! True only when every byte reached the file: false for a null file or mesh and on a write error.
	virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = EMWF_NONE) = 0;
};
} // namespace scene
} // namespace zaz

#endif
