// zaz::scene::CXMeshFileLoader: the geometry objects: meshes and their normals, texture coordinates,
// vertex colours, material lists, materials, texture file names, skin headers and skin weights; templates
// and unknown objects are skipped.
#include "CXMeshFileLoader.h"

#include "CSkinnedMesh.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
// Reads the geometry objects of an X file token by token into an SXMesh record, its materials and
// the joints' weights, and steps over objects that nothing here uses. An object's reader takes
// over once the type name has been read and consumes through the closing brace; a false result
// passes up through the callers and ends the parse. parseDataObjectMesh fills vertices and faces
// first, because the normal, colour and material list readers it then calls rely on Vertices,
// Indices and FaceIndexCounts. No buffers are made here: buildMesh makes them from the records
// after the parse, and bindWeights then rewrites the weight ids stored here.
bool CXMeshFileLoader::parseDataObjectTemplate()
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
	{
		os::Printer::log("Left delimiter in template data object missing.", name.c_str(), ELL_ERROR);
		return false;
	}
	getNextToken(); // the template's GUID
	for (;;)
	{
		const core::stringc token = getNextToken();
		if (token == "}")
			return true;
		if (token.size() == 0)
			return false;
	}
}

// Skips one object whose type name has been read but whose opening brace has not. The first loop
// passes over an optional name up to that brace, the second counts braces until they balance: "{ a
// { b } c }" takes depth through 1, 2, 1, 0. Running out of tokens in either loop is a failure.
bool CXMeshFileLoader::parseUnknownDataObject()
{
	for (;;)
	{
		const core::stringc token = getNextToken();
		if (token.size() == 0)
			return false;
		if (token == "{")
			break;
	}
	for (u32 depth = 1; depth > 0;)
	{
		const core::stringc token = getNextToken();
		if (token.size() == 0)
			return false;
		if (token == "{")
			++depth;
		else if (token == "}")
			--depth;
	}
	return true;
}

bool CXMeshFileLoader::parseMeshRecord(s32 frameJoint)
{
	// What was read before a failure is built; a record that failed before its first face holds nothing to
	// build, so that a file whose first object fails gives no buffer.
	SXMesh* mesh = new SXMesh();
	// -1 stands for a mesh outside any frame; otherwise buildMesh attaches the buffers to this
	// joint when the mesh has no skin weights.
	mesh->FrameJoint = frameJoint;
	// The list owns the record from here on and reset deletes it. It holds pointers, so the
	// reference used while parsing stays good if the list grows.
	Meshes.push_back(mesh);
	if (parseDataObjectMesh(*mesh))
		return true;
	if (mesh->Indices.empty())
	{
		// The record is still the last one, since reading a mesh never adds another. It must leave
		// the list before it is deleted, or buildMesh and reset would reach a dead pointer.
		Meshes.erase(Meshes.size() - 1);
		delete mesh;
	}
	return false;
}

//! One face of a "Mesh": its corners become the fan (I0, Ik+1, Ik+2), the file's winding kept as written.
bool CXMeshFileLoader::parseMeshFace(SXMesh& mesh)
{
	// Corners 5, 6, 7, 8 give the triangles (5, 6, 7) and (5, 7, 8), so a face of n corners adds n
	// - 2 triangles.
	const u32 corners = readInt();
	if (corners < 3)
		return warn("Invalid face count (<3) found in Mesh x file reader.");
	if (!numbersFit(corners))
		return warn("Face larger than the file in Mesh in x file");
	// Marks where this face starts, so that a bad corner can take back the whole face and not just
	// one triangle.
	const u32 firstIndex = mesh.Indices.size();
	const u32 first = readInt();
	u32 previous = readInt();
	for (u32 k = 2; k < corners; ++k)
	{
		const u32 next = readInt();
		mesh.Indices.push_back(first);
		mesh.Indices.push_back(previous);
		mesh.Indices.push_back(next);
		previous = next;
	}
	// Later steps, here and in buildMesh, index Vertices with these values without testing them
	// again, so no index out of range may stay in the list.
	for (u32 i = firstIndex; i < mesh.Indices.size(); ++i)
		if (mesh.Indices[i] >= mesh.Vertices.size())
		{
			// The face is not kept: the mesh is built of the faces before it, none of which reads outside its vertices.
			mesh.Indices.set_used(firstIndex);
			return warn("Face index out of range in Mesh in x file");
		}
	// Counts indices, not corners: 3 for a triangle, 6 for a quad. The normal and material readers
	// use it to map file faces to the fan's triangles, so there must be one entry for each kept
	// face, in file order.
	mesh.FaceIndexCounts.push_back((corners - 2) * 3);
	return true;
}

bool CXMeshFileLoader::parseDataObjectMesh(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Mesh found in x file");

	const u32 vertexCount = readInt();
	// Tested before the array is sized, so that a damaged count cannot ask for a huge allocation.
	// The product needs 64 bits: 0x60000000 * 3 would wrap to 0x20000000 in 32.
	if (!numbersFit(u64(vertexCount) * 3))
		return warn("Vertex count larger than the file in Mesh in x file");
	mesh.Vertices.set_used(vertexCount);
	for (u32 i = 0; i < vertexCount; ++i)
	{
		video::S3DVertex& v = mesh.Vertices[i];
		v = video::S3DVertex();
		readVector3(v.Pos);
		// White remains for vertices that a MeshVertexColors object does not name; without such an
		// object buildMesh puts the material's diffuse colour on the vertices it draws.
		v.Color = video::SColor(255, 255, 255, 255);
	}
	if (!checkForTwoFollowingSemicolons())
		return warn("No finishing semicolon in Mesh Vertex Array found in x file");

	const u32 faceCount = readInt();
	// The smallest face takes four numbers: its corner count and three indices.
	if (!numbersFit(u64(faceCount) * 4))
		return warn("Face count larger than the file in Mesh in x file");
	// Room for triangles only; faces with more corners make the array grow.
	mesh.Indices.reallocate(faceCount * 3);
	mesh.FaceIndexCounts.reallocate(faceCount);
	for (u32 f = 0; f < faceCount; ++f)
		if (!parseMeshFace(mesh))
			return false;
	if (!checkForTwoFollowingSemicolons())
		return warn("No finishing semicolon in Mesh Face Array found in x file");

	for (;;)
	{
		const core::stringc child = getNextToken();
		bool ok = true;
		if (child.size() == 0)
			return warn("Unexpected ending found in Mesh in x file.");
		if (child == "}")
			return true;
		if (child == "MeshNormals")
			ok = parseDataObjectMeshNormals(mesh);
		else if (child == "MeshTextureCoords")
			ok = parseDataObjectMeshTextureCoords(mesh);
		else if (child == "MeshVertexColors")
			ok = parseDataObjectMeshVertexColors(mesh);
		else if (child == "MeshMaterialList")
			ok = parseDataObjectMeshMaterialList(mesh);
		else if (child == "VertexDuplicationIndices" || child == "DeclData")
			ok = parseUnknownDataObject();
		else if (child == "XSkinMeshHeader")
			ok = parseDataObjectSkinMeshHeader(mesh);
		else if (child == "SkinWeights")
			ok = parseDataObjectSkinWeights(mesh);
		else
		{
			warn("Unknown data object in mesh in x file", child);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
}

bool CXMeshFileLoader::parseDataObjectMeshNormals(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Mesh Normals found in x file");
	const u32 normalCount = readInt();
	if (!numbersFit(u64(normalCount) * 3))
		return warn("Normal count larger than the file in Mesh Normals in x file");
	core::array<core::vector3df> normals;
	normals.set_used(normalCount);
	for (u32 i = 0; i < normalCount; ++i)
		readVector3(normals[i]);
	if (!checkForTwoFollowingSemicolons())
		return warn("No finishing semicolon in Mesh Normals Array found in x file");

	const u32 faceCount = readInt();
	// Fewer normal faces than mesh faces are accepted, and the vertices of the remaining faces
	// keep the normals they had. More would run past FaceIndexCounts.
	if (faceCount > mesh.FaceIndexCounts.size())
		return warn("Not matching normal and face index count found in x file");
	u32 triangle = 0;
	for (u32 f = 0; f < faceCount; ++f)
	{
		const u32 corners = readInt();
		// The test for fewer than 3 comes first because corners - 2 is unsigned and would wrap.
		// Equal counts guarantee that the triangles walked below exist in Indices.
		if (corners < 3 || !numbersFit(corners) || (corners - 2) * 3 != mesh.FaceIndexCounts[f])
			return warn("Not matching normal and face index count found in x file");
		const u32 first = readInt();
		u32 previous = readInt();
		for (u32 k = 2; k < corners; ++k)
		{
			const u32 next = readInt();
			// The same fan as in parseMeshFace, so position c here is corner c of that triangle.
			// For a quad of vertices 5, 6, 7, 8 with normals 0, 1, 2, 3, the second triangle names
			// normals 0, 2, 3 and they land on vertices 5, 7, 8.
			const u32 named[3] = {first, previous, next};
			for (u32 c = 0; c < 3; ++c)
			{
				if (named[c] >= normalCount)
					return warn("Normal index out of range in Mesh Normals in x file");
				// The vertices the faces share keep the normal of the last corner that names them.
				mesh.Vertices[mesh.Indices[triangle * 3 + c]].Normal = normals[named[c]];
			}
			previous = next;
			++triangle;
		}
	}
	if (!checkForTwoFollowingSemicolons())
		return warn("No finishing semicolon in Mesh Face Normals Array found in x file");
	if (!checkForClosingBrace())
		return warn("No closing brace in Mesh Normals found in x file");
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshTextureCoords(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Mesh Texture Coordinates found in x file");
	const u32 count = readInt();
	if (!numbersFit(u64(count) * 2))
		return warn("Texture coordinate count larger than the file in x file");
	for (u32 i = 0; i < count; ++i)
	{
		core::vector2df coordinates;
		readVector2(coordinates);
		// Coordinates for vertices the mesh does not have are read and dropped.
		if (i < mesh.Vertices.size())
			mesh.Vertices[i].TCoords = coordinates;
	}
	if (!checkForTwoFollowingSemicolons())
		return warn("No finishing semicolon in Mesh Texture Coordinates Array found in x file");
	if (!checkForClosingBrace())
		return warn("No closing brace in Mesh Texture Coordinates Array found in x file");
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshVertexColors(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace for Mesh Vertex Colors found in x file");
	// Tells buildMesh to leave the vertex colours alone, even if only some vertices are listed.
	mesh.HasVertexColors = true;
	const u32 count = readInt();
	// Five numbers an entry: the vertex index and four colour channels.
	if (!numbersFit(u64(count) * 5))
		return warn("Vertex colour count larger than the file in x file");
	for (u32 i = 0; i < count; ++i)
	{
		const u32 index = readInt();
		if (index >= mesh.Vertices.size())
			return warn("index value in parseDataObjectMeshVertexColors out of bounds");
		readRGBA(mesh.Vertices[index].Color);
		// The text form has one more token after each entry, which is taken unchecked.
		if (!IsBinary)
			getNextToken();
	}
	if (!checkForOneFollowingSemicolons())
		return warn("No finishing semicolon in Mesh Vertex Colors Array found in x file");
	if (!checkForClosingBrace())
		return warn("No closing brace in Mesh Vertex Colors found in x file");
	return true;
}

bool CXMeshFileLoader::parseDataObjectMeshMaterialList(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Mesh Material List found in x file");
	const u32 materialCount = readInt();
	// Reserves room for the first list; a second, shorter one cuts the materials listed before. A count
	// the file cannot hold reserves nothing.
	if (numbersFit(materialCount))
		mesh.Materials.reallocate(materialCount);
	const u32 faceIndexCount = readInt();
	// One entry for each triangle. The face counts divided by 3 add up to this size, so the
	// running triangle index below stays inside the array.
	mesh.TriangleMaterials.set_used(mesh.Indices.size() / 3);
	u32 triangle = 0;
	u32 material = 0;
	for (u32 f = 0; f < mesh.FaceIndexCounts.size(); ++f)
	{
		// Faces past the list's end keep the last material read.
		if (f < faceIndexCount)
			material = readInt();
		// The file gives one material per face, and each triangle of its fan gets it: a quad, with
		// count 6, fills two entries. The value is not checked against the materials, which follow
		// later; buildMesh drops triangles whose material does not exist.
		for (u32 k = 0; k < mesh.FaceIndexCounts[f] / 3; ++k)
			mesh.TriangleMaterials[triangle++] = material;
	}
	if (!IsBinary && Cursor < DataEnd && *Cursor == ';')
		++Cursor;

	for (;;)
	{
		const core::stringc token = getNextToken();
		if (token.size() == 0)
			return warn("Unexpected ending found in Mesh Material list in .x file.");
		if (token == "}")
			return true;
		if (token == ";")
			continue;
		bool ok = true;
		if (token == "{")
		{
			// A reference to materials defined at file level by name.
			const core::stringc name = getNextToken();
			for (u32 i = 0; i < NamedMaterials.size(); ++i)
				if (NamedMaterials[i].Name == name)
					mesh.Materials.push_back(NamedMaterials[i].Material);
			getNextToken();
		}
		else if (token == "Material")
		{
			mesh.Materials.push_back(video::SMaterial());
			// The reference into Materials holds during the call, because reading a material adds
			// nothing to that array.
			ok = parseDataObjectMaterial(mesh.Materials.getLast());
		}
		else
		{
			warn("Unknown data object in material list in x file", token);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
}

bool CXMeshFileLoader::parseDataObjectMaterial(video::SMaterial& material)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Mesh Material found in .x file");
	video::SColor color;
	// The values have no labels, so the order of reading is fixed: diffuse with alpha, shininess,
	// specular, emissive. Texture names and other child objects come after them.
	readRGBA(color);
	material.setDiffuseColor(color);
	checkForOneFollowingSemicolons();
	material.setShininess(readFloat());
	readRGB(color);
	material.setSpecularColor(color);
	checkForOneFollowingSemicolons();
	readRGB(color);
	material.setEmissiveColor(color);
	checkForOneFollowingSemicolons();

	for (;;)
	{
		const core::stringc token = getNextToken();
		if (token.size() == 0)
			return warn("Unexpected ending found in Mesh Material in .x file.");
		if (token == "}")
			return true;
		bool ok = true;
		if (token.equals_ignore_case("TextureFilename"))
			ok = parseDataObjectTextureFilename(material);
		else
		{
			warn("Unknown data object in material in .x file", token);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
}

bool CXMeshFileLoader::parseDataObjectTextureFilename(video::SMaterial& material)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Texture filename found in x file");
	core::stringc name;
	if (!getNextTokenAsString(name))
		return warn("Unknown syntax while reading texture filename string in x file");
	if (!checkForClosingBrace())
		return warn("No closing brace in Texture filename found in x file");

	// The name as written, else its last part beside the X file, else its last part alone.
	core::stringc path = name;
	if (!FileSystem || !FileSystem->existFile(path))
	{
		// For "art/wood.png" with the folder "models/", the tries are "art/wood.png",
		// "models/wood.png" and then "wood.png". The last goes to the driver without a test, and
		// it is also the choice when there is no file system.
		const core::stringc basename = stripPathFromString(name, false);
		path = FileFolder + basename;
		if (!FileSystem || !FileSystem->existFile(path))
			path = basename;
	}
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// Texture layer 0 is set each time, so the last of several file names in a material wins.
	// Without a driver the layer gets no texture.
	material.setTexture(0, driver ? driver->getTexture(path) : nullptr);
	return true;
}

bool CXMeshFileLoader::parseDataObjectSkinMeshHeader(SXMesh&)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Skin Mesh header found in .x file");
	// Most weights per vertex and per face and the bone count: nothing needs them.
	readInt();
	readInt();
	readInt();
	if (!IsBinary)
		getNextToken();
	if (!checkForClosingBrace())
		return warn("No closing brace in skin mesh header in x file");
	return true;
}

bool CXMeshFileLoader::parseDataObjectSkinWeights(SXMesh& mesh)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Skin Weights found in .x file");
	core::stringc name;
	if (!getNextTokenAsString(name))
		return warn("Unknown syntax while reading transfrom node name string in .x file");
	// From here on buildMesh no longer attaches this mesh's buffers to its frame's joint: the
	// weights move the vertices instead.
	mesh.HasSkinWeights = true;

	s32 jointIndex = findJoint(name);
	if (jointIndex < 0)
	{
		// Weights may name a joint before its frame has been read. It is made without a parent,
		// and a later Frame of that name finds and continues it.
		addJoint(name, nullptr);
		jointIndex = static_cast<s32>(TargetMesh->getAllJoints().size()) - 1;
	}
	ISkinnedMesh::SJoint* joint = TargetMesh->getAllJoints()[jointIndex];

	const u32 weightCount = readInt();
	if (!numbersFit(u64(weightCount) * 2))
		return warn("Weight count larger than the file in Skin Weights in x file");
	joint->Weights.reallocate(joint->Weights.size() + weightCount);
	// The joint may already carry weights from another mesh. With 5 present and 3 to come, the new
	// ones take slots 5 to 7, and the strengths must start at 5.
	const u32 firstWeight = joint->Weights.size();
	for (u32 i = 0; i < weightCount; ++i)
	{
		// Joint number and slot together find the weight again in bindWeights and disableWeights.
		// Indices are kept rather than pointers because the joint's weight array can move as it
		// grows.
		mesh.WeightJoints.push_back(static_cast<u32>(jointIndex));
		mesh.WeightSlots.push_back(joint->Weights.size());
		ISkinnedMesh::SWeight* weight = TargetMesh->createWeight(joint);
		weight->BufferId = 0;
		// For now this is the vertex number within the mesh, and the buffer number above is only
		// provisional. Both are replaced by bindWeights once the vertices have been spread over
		// the buffers.
		weight->VertexId = readInt();
	}
	// The file lists all vertex numbers first and all strengths after them, so a second pass fills
	// the strengths in the same order.
	for (u32 i = 0; i < weightCount; ++i)
		joint->Weights[firstWeight + i].Strength = readFloat();
	// The matrix belongs to the joint, not to the mesh: if several meshes have weights for one
	// joint, the matrix read last stays.
	for (u32 i = 0; i < 16; ++i)
		joint->GlobalInverseMatrix[i] = readFloat();
	checkForOneFollowingSemicolons();
	if (!checkForOneFollowingSemicolons())
		return warn("No finishing semicolon in Skin Weights found in x file");
	if (!checkForClosingBrace())
		return warn("No closing brace in Skin Weights found in x file");
	return true;
}
} // namespace scene
} // namespace zaz
