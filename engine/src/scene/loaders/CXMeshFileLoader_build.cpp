// zaz::scene::CXMeshFileLoader: a load from start to end: the file-level objects, then each mesh record
// distributed into one buffer per material with its skin weights bound to their buffer vertices.
#include "CXMeshFileLoader.h"

#include "CSkinnedMesh.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
namespace
{
//! 16-bit indices and buffer numbers reach this far.
const u32 MaxVerticesPerBuffer = 65536;
const u32 MaxBuffers = 65536;
} // namespace

IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	TargetMesh = new CSkinnedMesh();
	if (load(file))
		TargetMesh->finalize();
	else
	{
		TargetMesh->drop();
		TargetMesh = nullptr;
	}
	reset();
	CSkinnedMesh* mesh = TargetMesh;
	TargetMesh = nullptr;
	return mesh;
}

void CXMeshFileLoader::reset()
{
	IsBinary = false;
	ListRemaining = 0;
	FloatSize = 0;
	Cursor = nullptr;
	DataEnd = nullptr;
	NamedMaterials.clear();
	delete[] Data;
	Data = nullptr;
	for (u32 i = 0; i < Meshes.size(); ++i)
		delete Meshes[i];
	Meshes.clear();
	JointIndices.clear();
	FrameDepth = 0;
}

bool CXMeshFileLoader::load(io::IReadFile* file)
{
	if (!readFileIntoMemory(file))
		return false;
	parseFile();
	for (u32 i = 0; i < Meshes.size(); ++i)
		buildMesh(*Meshes[i]);
	return true;
}

bool CXMeshFileLoader::parseFile()
{
	// A failing object ends the parse; it has logged why, and what was read before it is built.
	while (parseDataObject())
	{
	}
	return true;
}

bool CXMeshFileLoader::parseDataObject()
{
	const core::stringc name = getNextToken();
	if (name.size() == 0)
		return false;
	if (name == "template")
		return parseDataObjectTemplate();
	if (name == "Frame")
		return parseDataObjectFrame(nullptr);
	if (name == "Mesh")
		return parseMeshRecord(-1);
	if (name == "AnimationSet")
		return parseDataObjectAnimationSet();
	if (name == "Material")
	{
		NamedMaterials.push_back(SXTemplateMaterial());
		NamedMaterials.getLast().Name = getNextToken();
		return parseDataObjectMaterial(NamedMaterials.getLast().Material);
	}
	if (name == "}")
	{
		os::Printer::log("} found in dataObject", ELL_WARNING);
		return true;
	}
	os::Printer::log("Unknown data object in animation of .x file", name.c_str(), ELL_WARNING);
	return parseUnknownDataObject();
}

void CXMeshFileLoader::buildMesh(SXMesh& mesh)
{
	if (mesh.Materials.empty())
		mesh.Materials.push_back(video::SMaterial());
	const u32 triangleCount = mesh.Indices.size() / 3;
	// Without a material list every triangle uses the one material.
	if (mesh.TriangleMaterials.empty())
	{
		mesh.TriangleMaterials.set_used(triangleCount);
		for (u32 t = 0; t < triangleCount; ++t)
			mesh.TriangleMaterials[t] = 0;
	}
	const u32 bufferOffset = TargetMesh->getMeshBufferCount();
	if (bufferOffset + mesh.Materials.size() > MaxBuffers)
	{
		os::Printer::log("X loader: More materials than buffers can be numbered, mesh skipped", ELL_WARNING);
		disableWeights(mesh);
		return;
	}

	// A triangle whose material has no buffer is not drawn (face indices were checked when read).
	core::array<bool> drawn;
	drawn.set_used(triangleCount);
	bool warnedMaterial = false;
	for (u32 t = 0; t < triangleCount; ++t)
	{
		drawn[t] = mesh.TriangleMaterials[t] < mesh.Materials.size();
		if (!drawn[t] && !warnedMaterial)
		{
			os::Printer::log("X loader: Triangle material index out of range, triangle dropped", ELL_WARNING);
			warnedMaterial = true;
		}
	}

	// Vertex colours come from the materials before the vertices are split; a vertex shared by
	// materials keeps the colour of the last triangle that names it.
	if (!mesh.HasVertexColors)
		for (u32 t = 0; t < triangleCount; ++t)
			if (drawn[t])
				for (u32 c = 0; c < 3; ++c)
					mesh.Vertices[mesh.Indices[3 * t + c]].Color = mesh.Materials[mesh.TriangleMaterials[t]].DiffuseColor;

	// Each vertex goes to the buffer of the first material that uses it; a corner of another material
	// gets a copy of the vertex.
	core::array<s32> vertexBuffer;
	vertexBuffer.set_used(mesh.Vertices.size());
	for (u32 v = 0; v < vertexBuffer.size(); ++v)
		vertexBuffer[v] = -1;
	bool warnedDuplicate = false;
	for (u32 t = 0; t < triangleCount; ++t)
	{
		if (!drawn[t])
			continue;
		const s32 material = static_cast<s32>(mesh.TriangleMaterials[t]);
		for (u32 c = 0; c < 3; ++c)
		{
			u32& index = mesh.Indices[3 * t + c];
			if (vertexBuffer[index] == -1)
				vertexBuffer[index] = material;
			else if (vertexBuffer[index] != material)
			{
				if (!warnedDuplicate)
				{
					os::Printer::log("X loader", "Duplicated vertex, animation might be corrupted.", ELL_WARNING);
					warnedDuplicate = true;
				}
				mesh.Vertices.push_back(mesh.Vertices[index]);
				index = mesh.Vertices.size() - 1;
				vertexBuffer.push_back(material);
			}
		}
	}

	core::array<u32> bufferVertices, bufferTriangles;
	bufferVertices.set_used(mesh.Materials.size());
	bufferTriangles.set_used(mesh.Materials.size());
	for (u32 m = 0; m < mesh.Materials.size(); ++m)
		bufferVertices[m] = bufferTriangles[m] = 0;
	for (u32 v = 0; v < vertexBuffer.size(); ++v)
		if (vertexBuffer[v] >= 0)
			++bufferVertices[vertexBuffer[v]];
	for (u32 t = 0; t < triangleCount; ++t)
		if (drawn[t])
			++bufferTriangles[mesh.TriangleMaterials[t]];
	for (u32 m = 0; m < mesh.Materials.size(); ++m)
		if (bufferVertices[m] > MaxVerticesPerBuffer)
		{
			os::Printer::log("X loader: More vertices for one material than 16-bit indices reach, mesh skipped",
			                 ELL_WARNING);
			disableWeights(mesh);
			return;
		}

	mesh.Buffers.reallocate(mesh.Materials.size());
	for (u32 m = 0; m < mesh.Materials.size(); ++m)
	{
		SSkinMeshBuffer* buffer = TargetMesh->createBuffer();
		buffer->Material = mesh.Materials[m];
		buffer->StandardVertices.reallocate(bufferVertices[m]);
		buffer->Indices.reallocate(3 * bufferTriangles[m]);
		mesh.Buffers.push_back(buffer);
		// A mesh in a frame without weights follows its frame's joint as a whole.
		if (!mesh.HasSkinWeights && mesh.FrameJoint != -1)
			TargetMesh->getAllJoints()[mesh.FrameJoint]->AttachedBuffers.push_back(TargetMesh->getMeshBuffers().size() - 1);
	}

	// Vertices that no triangle uses belong to no buffer and are dropped.
	core::array<u32> vertexSlot;
	vertexSlot.set_used(mesh.Vertices.size());
	for (u32 v = 0; v < mesh.Vertices.size(); ++v)
	{
		if (vertexBuffer[v] < 0)
			continue;
		SSkinMeshBuffer* buffer = mesh.Buffers[vertexBuffer[v]];
		vertexSlot[v] = buffer->StandardVertices.size();
		buffer->StandardVertices.push_back(mesh.Vertices[v]);
	}
	for (u32 t = 0; t < triangleCount; ++t)
	{
		if (!drawn[t])
			continue;
		SSkinMeshBuffer* buffer = mesh.Buffers[mesh.TriangleMaterials[t]];
		for (u32 c = 0; c < 3; ++c)
			buffer->Indices.push_back(static_cast<u16>(vertexSlot[mesh.Indices[3 * t + c]]));
	}
	bindWeights(mesh, bufferOffset, vertexBuffer, vertexSlot);
}

void CXMeshFileLoader::disableWeights(SXMesh& mesh)
{
	// Weights of a mesh that is not built name vertices no buffer holds: they lose their strength and
	// finalize drops them.
	for (u32 i = 0; i < mesh.WeightJoints.size(); ++i)
		TargetMesh->getAllJoints()[mesh.WeightJoints[i]]->Weights[mesh.WeightSlots[i]].Strength = 0.0f;
}

void CXMeshFileLoader::bindWeights(SXMesh& mesh, u32 bufferOffset, const core::array<s32>& vertexBuffer,
                                   const core::array<u32>& vertexSlot)
{
	// A weight follows the vertex it was read for: copies made by the splitting carry none.
	for (u32 i = 0; i < mesh.WeightJoints.size(); ++i)
	{
		ISkinnedMesh::SWeight& weight = TargetMesh->getAllJoints()[mesh.WeightJoints[i]]->Weights[mesh.WeightSlots[i]];
		u32 v = weight.VertexId;
		if (v >= vertexSlot.size())
		{
			os::Printer::log("X loader: Weight id out of range", ELL_WARNING);
			weight.Strength = 0.0f;
			v = 0;
		}
		// A vertex that no buffer holds (no triangle uses it, or there is none) moves nothing.
		if (v >= vertexBuffer.size() || vertexBuffer[v] < 0)
		{
			weight.Strength = 0.0f;
			weight.BufferId = static_cast<u16>(bufferOffset);
			weight.VertexId = 0;
			continue;
		}
		weight.VertexId = vertexSlot[v];
		weight.BufferId = static_cast<u16>(bufferOffset + static_cast<u32>(vertexBuffer[v]));
	}
}
} // namespace scene
} // namespace zaz
