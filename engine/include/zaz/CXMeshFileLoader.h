// zaz::scene::CXMeshFileLoader: the loader of DirectX X model files (text or binary, 32- or 64-bit floats).
#ifndef ZAZ_C_X_MESH_FILE_LOADER_H
#define ZAZ_C_X_MESH_FILE_LOADER_H

#include "IMeshLoader.h"
#include "ISkinnedMesh.h"
#include "SMaterial.h"

#include <string>
#include <unordered_map>

namespace zaz
{
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace scene
{
class CSkinnedMesh;
class ISceneManager;

//! Reads the whole file, parses its data objects into mesh records and into the joints and keys of a
//! CSkinnedMesh, then builds the mesh's buffers: one per material, vertices split where materials meet.
//! Warnings for damaged objects go to the log; a failing object ends the parse and what came before it
//! is built. The file's axes and winding are kept as written (the scene manager turns the result).
class CXMeshFileLoader : public IMeshLoader
{
public:
	//! Neither is grabbed: the scene manager owns the loader.
	CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs);
	~CXMeshFileLoader() override;

	//! True for names ending in ".x" (lower case).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! A CSkinnedMesh (owned by the caller), or null when the file is no readable X file.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! One "Mesh" object as parsed, before it becomes buffers.
	struct SXMesh
	{
		//! Per face of the file: the triangle indices it produced, (corners - 2) x 3.
		core::array<u32> FaceIndexCounts;
		//! One per material, made when the record is built.
		core::array<SSkinMeshBuffer*> Buffers;
		core::array<video::S3DVertex> Vertices;
		//! Three vertex indices per triangle.
		core::array<u32> Indices;
		//! The material index of each triangle.
		core::array<u32> TriangleMaterials;
		core::array<video::SMaterial> Materials;
		//! The joint of the enclosing frame, or -1 at file level.
		s32 FrameJoint = -1;
		bool HasSkinWeights = false;
		bool HasVertexColors = false;
		//! Per weight read: its joint's index and its position in that joint's weights.
		core::array<u32> WeightJoints;
		core::array<u32> WeightSlots;
	};

	//! A material defined at file level by name.
	struct SXTemplateMaterial
	{
		core::stringc Name;
		video::SMaterial Material;
	};

	// ---- the reader (text and binary behind one token interface)

	bool readFileIntoMemory(io::IReadFile* file);
	//! The next token; empty at the end of the data.
	core::stringc getNextToken();
	//! A quoted string followed by a semicolon (text), or the next token (binary).
	bool getNextTokenAsString(core::stringc& out);
	//! An optional object name and the opening brace.
	bool readHeadOfDataObject(core::stringc* outname = nullptr);
	bool checkForOneFollowingSemicolons();
	bool checkForTwoFollowingSemicolons();
	bool checkForClosingBrace();
	u32 readInt();
	f32 readFloat();
	bool readVector2(core::vector2df& vec);
	bool readVector3(core::vector3df& vec);
	bool readMatrix(core::matrix4& mat);
	bool readRGB(video::SColor& color);
	bool readRGBA(video::SColor& color);
	u16 readBinWord();
	u32 readBinDWord();
	void findNextNoneWhiteSpace();
	void findNextNoneWhiteSpaceNumber();
	void readUntilEndOfLine();
	//! The part up to and including the last '/' or '\' (returnPath) or the part after it.
	core::stringc stripPathFromString(const core::stringc& string, bool returnPath) const;

private:
	// ---- file level
	bool load(io::IReadFile* file);
	bool parseFile();
	bool parseDataObject();
	void reset();

	// ---- mesh objects
	bool parseDataObjectTemplate();
	bool parseUnknownDataObject();
	bool parseMeshRecord(s32 frameJoint);
	bool parseDataObjectMesh(SXMesh& mesh);
	bool parseMeshFace(SXMesh& mesh);
	bool parseDataObjectMeshNormals(SXMesh& mesh);
	bool parseDataObjectMeshTextureCoords(SXMesh& mesh);
	bool parseDataObjectMeshVertexColors(SXMesh& mesh);
	bool parseDataObjectMeshMaterialList(SXMesh& mesh);
	bool parseDataObjectMaterial(video::SMaterial& material);
	bool parseDataObjectTextureFilename(video::SMaterial& material);
	bool parseDataObjectSkinMeshHeader(SXMesh& mesh);
	bool parseDataObjectSkinWeights(SXMesh& mesh);

	// ---- frames and animation
	bool parseDataObjectFrame(ISkinnedMesh::SJoint* parent);
	bool parseDataObjectTransformationMatrix(core::matrix4& mat);
	bool parseDataObjectAnimationSet();
	bool parseDataObjectAnimation();
	bool parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint);

	// ---- building
	void buildMesh(SXMesh& mesh);
	void disableWeights(SXMesh& mesh);
	void bindWeights(SXMesh& mesh, u32 bufferOffset, const core::array<s32>& vertexBuffer,
	                 const core::array<u32>& vertexSlot);

	// ---- helpers
	//! The index of the first joint of that name, or -1.
	s32 findJoint(const core::stringc& name) const;
	//! A new joint of that name under parent (may be null), recorded for findJoint.
	ISkinnedMesh::SJoint* addJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent);
	//! Whether the data left could hold count numbers: a count beyond it is damage, not a size to allocate.
	bool numbersFit(u64 count) const;
	bool isComment() const;
	//! Logs a warning about the file; false, the result of the parser that gives it.
	static bool warn(const c8* text);
	static bool warn(const c8* text, const core::stringc& hint);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	CSkinnedMesh* TargetMesh = nullptr;

	bool IsBinary = false;
	u32 ListRemaining = 0;
	c8* Data = nullptr;
	const c8* Cursor = nullptr;
	const c8* DataEnd = nullptr;
	s8 FloatSize = 0;
	core::stringc FileFolder;
	core::array<SXMesh*> Meshes;
	core::array<SXTemplateMaterial> NamedMaterials;

	//! Joints by name (the first of each name), for this load.
	std::unordered_map<std::string, u32> JointIndices;
	//! How deep the frame being parsed is nested.
	u32 FrameDepth = 0;
};
} // namespace scene
} // namespace zaz

#endif
