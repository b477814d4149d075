// zaz::scene::CZirAruvWriter: writes a static mesh in the engine's mesh XML format.
#ifndef ZAZ_C_ZIR_ARUV_WRITER_H
#define ZAZ_C_ZIR_ARUV_WRITER_H

#include "IMeshWriter.h"
#include "aabbox3d.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IFileSystem;
class IXMLWriter;
} // namespace io
namespace video
{
class IVideoDriver;
struct SMaterial;
} // namespace video
namespace scene
{
class IMeshBuffer;

//! Mesh XML files hold their meshes in a left-handed frame with clockwise front faces, as the format's
//! loader reads them: every position, normal, tangent, binormal and box is written mirrored in X and
//! every triangle with its second and third corners exchanged, so that loading the file through the
//! scene manager gives back the mesh that was written.
class CZirAruvWriter : public IMeshWriter
{
public:
	//! Grabs each of the two that is given.
	CZirAruvWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
	~CZirAruvWriter() override;
	CZirAruvWriter(const CZirAruvWriter&) = delete;
	CZirAruvWriter& operator=(const CZirAruvWriter&) = delete;

	EMESH_WRITER_TYPE getType() const override { return EMWT_ZAZ_MESH; }
	//! Flags are ignored. False also for a buffer with an index that 16 bits cannot hold.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = EMWF_NONE) override;

private:
	bool writeMeshBuffer(const IMeshBuffer& buffer);
	void writeBoundingBox(const core::aabbox3df& box);
	void writeMaterial(const video::SMaterial& material);
	void writeVertices(const IMeshBuffer& buffer);
	void writeIndices(const IMeshBuffer& buffer);

	video::IVideoDriver* VideoDriver;
	io::IFileSystem* FileSystem;
	//! The XML writer of the writeMesh call in progress.
	io::IXMLWriter* Writer = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
