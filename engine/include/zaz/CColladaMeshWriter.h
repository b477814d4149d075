// zaz::scene::CColladaMeshWriter: writes a static mesh as a COLLADA 1.4.1 document.
#ifndef ZAZ_C_COLLADA_MESH_WRITER_H
#define ZAZ_C_COLLADA_MESH_WRITER_H

#include "IMeshWriter.h"
#include "S3DVertex.h"
#include "zazArray.h"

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

//! An asset block, one material and one effect per mesh buffer, and one geometry holding the vertices
//! of all buffers in shared sources with one triangle list per buffer. COLLADA's frame is the engine's
//! (right-handed, front faces counter-clockwise), so positions and corners are written as they are.
class CColladaMeshWriter : public IMeshWriter
{
public:
	//! Grabs each of the two that is given.
	CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem);
	~CColladaMeshWriter() override;
	CColladaMeshWriter(const CColladaMeshWriter&) = delete;
	CColladaMeshWriter& operator=(const CColladaMeshWriter&) = delete;

	EMESH_WRITER_TYPE getType() const override { return EMWT_COLLADA; }
	//! Flags are ignored.
	bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = EMWF_NONE) override;

	//! Whether buffers of the layout carry a second texture-coordinate set.
	bool hasSecondTextureCoordinates(video::E_VERTEX_TYPE type) const { return type == video::EVT_2TCOORDS; }

private:
	//! Where one buffer's entries start in each shared source; -1 where it has none.
	struct SBufferComponentRanges
	{
		s32 PosStartIndex = -1;
		s32 NormalStartIndex = -1;
		s32 TCoord0StartIndex = -1;
		s32 TCoord1StartIndex = -1;
	};
	//! One shared source: which vertex field of which buffers it holds.
	struct SSourceKind;

	void writeAsset();
	void writeMaterials(IMesh* mesh);
	void writeEffects(IMesh* mesh);
	void writeMaterialEntries(const video::SMaterial& material);
	void writeGeometry(IMesh* mesh);
	void writeSource(IMesh* mesh, const SSourceKind& kind, core::array<SBufferComponentRanges>& ranges);
	void writeTriangles(const IMeshBuffer& buffer, u32 index, const SBufferComponentRanges& range);

	void open(const wchar_t* name, const wchar_t* n1 = nullptr, const wchar_t* v1 = nullptr,
	          const wchar_t* n2 = nullptr, const wchar_t* v2 = nullptr, const wchar_t* n3 = nullptr,
	          const wchar_t* v3 = nullptr);
	void close(const wchar_t* name);
	void empty(const wchar_t* name, const wchar_t* n1, const wchar_t* v1, const wchar_t* n2 = nullptr,
	           const wchar_t* v2 = nullptr, const wchar_t* n3 = nullptr, const wchar_t* v3 = nullptr,
	           const wchar_t* n4 = nullptr, const wchar_t* v4 = nullptr);
	void inlineText(const wchar_t* name, const wchar_t* text);
	void blockText(const wchar_t* name, const wchar_t* text);

	video::IVideoDriver* VideoDriver;
	io::IFileSystem* FileSystem;
	//! The XML writer of the writeMesh call in progress.
	io::IXMLWriter* Writer = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
