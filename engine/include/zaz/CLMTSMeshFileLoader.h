// zaz::scene::CLMTSMeshFileLoader: the loader of LMTS lightmapped levels (".lmts").
#ifndef ZAZ_C_LMTS_MESH_FILE_LOADER_H
#define ZAZ_C_LMTS_MESH_FILE_LOADER_H

#include "IMeshLoader.h"

namespace zaz
{
namespace io
{
class IAttributes;
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
//! Builds one lightmapped buffer per subset of the level, three vertices a triangle with the triangle's
//! face normal. Texture and light map files are looked up under the scene parameter "LMTS_TexturePath",
//! put in front of each name as it is.
class CLMTSMeshFileLoader : public IMeshLoader
{
public:
	//! Grabs the driver and the file system (either may be null: the level then has no textures);
	//! the parameters are held without a reference.
	CLMTSMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver, io::IAttributes* parameters);
	~CLMTSMeshFileLoader() override;

	//! True for names holding ".lmts" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An animated mesh of type EAMT_LMTS owned by the caller; null, with an error line, for a wrong magic
	//! id, a file cut short or a subset naming triangles the file does not have.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	io::IAttributes* Parameters;
};
} // namespace scene
} // namespace zaz

#endif
