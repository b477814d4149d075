// zaz::scene::CZirAruvFileLoader: the loader of the engine's mesh XML format.
#ifndef ZAZ_C_ZIR_ARUV_FILE_LOADER_H
#define ZAZ_C_ZIR_ARUV_FILE_LOADER_H

#include "IMeshLoader.h"
#include "IZazXMLReader.h"
#include "SMaterial.h"
#include "zazArray.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class IMeshBuffer;
class ISceneManager;
class SAnimatedMesh;

//! Reads one "mesh" element into one static mesh: a buffer per "buffer" element with its material,
//! vertices and 16-bit indices. The file's frame is kept as written (the scene manager turns the
//! result into the engine's). Damaged content gives a smaller mesh: announced counts only bound what
//! is read, and triangles naming a vertex the buffer lacks are left out.
class CZirAruvFileLoader : public IMeshLoader
{
public:
	//! Neither is grabbed: the scene manager owns the loader.
	CZirAruvFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);

	//! True when the name contains ".xml" or ".ziraruv" anywhere.
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An SAnimatedMesh of one SMesh (owned by the caller), or null without a top-level "mesh" element.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! Reads one number of the format at *cursor and moves the cursor past it.
	static f32 readFloat(const c8** cursor);

private:
	SAnimatedMesh* readMesh(io::IXMLReader* reader);
	IMeshBuffer* readMeshBuffer(io::IXMLReader* reader);
	void readMaterial(io::IXMLReader* reader, video::SMaterial& material);
	static void skipSection(io::IXMLReader* reader);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};
} // namespace scene
} // namespace zaz

#endif
