// zaz::scene::CSTLMeshWriter: writes the triangles of a static mesh as an STL file, ASCII or binary.
#ifndef ZAZ_C_STL_MESH_WRITER_H
#define ZAZ_C_STL_MESH_WRITER_H

#include "IMeshWriter.h"
#include "zazString.h"

namespace zaz
{
namespace scene
{
class ISceneManager;
class IMeshBuffer;

//! Positions and facet normals only. The engine's frame is STL's own (right-handed, corners counter-
//! clockwise seen from outside), so triangles are written as they are with their outward normal. The
//! solid is named after the mesh's entry in the scene manager's mesh cache (empty when it has none).
class CSTLMeshWriter : public IMeshWriter
{
public:
	//! Grabs the scene manager when given.
	explicit CSTLMeshWriter(ISceneManager* sceneManager);
	~CSTLMeshWriter() override;
	CSTLMeshWriter(const CSTLMeshWriter&) = delete;
	CSTLMeshWriter& operator=(const CSTLMeshWriter&) = delete;

	EMESH_WRITER_TYPE getType() const override { return EMWT_STL; }
	//! EMWF_STL_BINARY in flags selects the binary form.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = EMWF_NONE) override;

private:
	core::stringc solidName(IMesh* mesh) const;
	static void writeMeshASCII(io::IWriteFile* file, IMesh* mesh, const core::stringc& name);
	static void writeMeshBinary(io::IWriteFile* file, IMesh* mesh, const core::stringc& name);

	ISceneManager* SceneManager;
};
} // namespace scene
} // namespace zaz

#endif
