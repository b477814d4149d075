// zaz::scene::CQ3LevelMesh: the plain builders: mesh 0 without shaders, patches cut at thirds or left as
// their control grids, and the textures and lightmaps of that mesh's buffers.
#include "CQ3LevelMesh.h"

#include "IVideoDriver.h"
#include "osPrinter.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// A patch side is cut into three cells, with points at 0, 1/3, 2/3 and 1.
const f64 Third = 1.0 / 3.0;

//! The three quadratic Bernstein weights at t.
void bernstein(f64 t, f64 (&b)[3])
{
	// At t = 1/3 the weights are 4/9, 4/9 and 1/9. They add up to 1 for every t, so a flat patch
	// stays flat.
	b[0] = (1 - t) * (1 - t);
	b[1] = 2 * t * (1 - t);
	b[2] = t * t;
}

//! The point of a 3 x 3 patch (control points row-major) at (u, v), in the engine's axes: y and z of the
//! file exchanged, the position snapped to whole units, the normal as evaluated.
video::S3DVertex2TCoords patchPoint(const CQ3LevelMesh::tBSPVertex* const (&control)[9], f64 u, f64 v)
{
	f64 bu[3], bv[3];
	bernstein(u, bu);
	bernstein(v, bv);
	f64 pos[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, tc[2] = {0, 0}, lm[2] = {0, 0};
	for (u32 r = 0; r < 3; ++r)
		for (u32 c = 0; c < 3; ++c)
		{
			// v runs down the rows and u along the columns. At u = v = 0.5 the middle control
			// point weighs 0.25 and each corner 0.0625.
			const f64 weight = bv[r] * bu[c];
			const CQ3LevelMesh::tBSPVertex& p = *control[r * 3 + c];
			for (u32 i = 0; i < 3; ++i)
			{
				pos[i] += weight * p.position[i];
				normal[i] += weight * p.normal[i];
			}
			for (u32 i = 0; i < 2; ++i)
			{
				tc[i] += weight * p.textureCoord[i];
				lm[i] += weight * p.lightmapCoord[i];
			}
		}
	video::S3DVertex2TCoords vertex;
	vertex.Pos.set(std::floor(f32(pos[0]) + 0.5f), std::floor(f32(pos[2]) + 0.5f), std::floor(f32(pos[1]) + 0.5f));
	vertex.Normal.set(f32(normal[0]), f32(normal[2]), f32(normal[1]));
	vertex.Color = video::SColor(255, 255, 255, 255);
	vertex.TCoords.set(f32(tc[0]), f32(tc[1]));
	vertex.TCoords2.set(f32(lm[0]), f32(lm[1]));
	return vertex;
}
} // namespace

// Both checks are needed: faceIsWhole accepts a patch without looking at its sizes, and
// patchVertexCount does not look at where its vertices lie. The caller must have made sure that
// the buffer has room.
void CQ3LevelMesh::createCurvedSurface(SLevelBuffer* buffer, const tBSPFace& face)
{
	if (!patchVertexCount(face) || !faceIsWhole(face))
		return;
	const u32 w = u32(face.patchSize[0]), h = u32(face.patchSize[1]);
	// Steps by two because neighbouring patches share a control line: with 5 columns, patches
	// start at columns 0 and 2.
	for (u32 row = 0; row + 2 < h; row += 2)
		for (u32 column = 0; column + 2 < w; column += 2)
		{
			const tBSPVertex* control[9];
			for (u32 r = 0; r < 3; ++r)
				for (u32 c = 0; c < 3; ++c)
					control[r * 3 + c] = &Vertices[u32(face.firstVertex) + (row + r) * w + column + c];
			f64 v = 0;
			for (u32 cv = 0; cv < 3; ++cv, v += Third)
			{
				f64 u = 0;
				for (u32 cu = 0; cu < 3; ++cu, u += Third)
				{
					// Each cell gets four vertices of its own, so points on inner cell edges are
					// evaluated and stored again. That makes 36 vertices and 54 indices for a
					// patch.
					const u32 b = buffer->Vertices.size();
					buffer->Vertices.push_back(patchPoint(control, u, v));
					buffer->Vertices.push_back(patchPoint(control, u, v + Third));
					buffer->Vertices.push_back(patchPoint(control, u + Third, v));
					buffer->Vertices.push_back(patchPoint(control, u + Third, v + Third));
					// The four vertices lie in the order (u, v), next v, next u, both next. The
					// two triangles share the diagonal from b + 1 to b + 2.
					const u32 indices[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
					for (u32 index : indices)
						buffer->Indices.push_back(u16(index));
				}
			}
		}
}

// Uses the control points themselves as vertices, without evaluating the curve, so the surface
// also touches the points that a curved patch only leans towards.
void CQ3LevelMesh::createCurvedSurface3(SLevelBuffer* buffer, const tBSPFace& face, bool takeVertexColor)
{
	if (!patchVertexCount(face) || !faceIsWhole(face))
		return;
	const u32 w = u32(face.patchSize[0]), h = u32(face.patchSize[1]);
	const u32 base = buffer->Vertices.size();
	for (u32 i = 0; i < w * h; ++i)
	{
		video::S3DVertex2TCoords vertex;
		copy(&vertex, &Vertices[u32(face.firstVertex) + i], takeVertexColor);
		buffer->Vertices.push_back(vertex);
	}
	for (u32 r = 0; r + 1 < h; ++r)
		for (u32 c = 0; c + 1 < w; ++c)
		{
			// In a grid 3 wide with base 0, the first cell gives the triangles 0, 3, 4 and 0, 4,
			// 1. A grid of w x h has (w - 1) * (h - 1) cells.
			const u32 a = base + r * w + c;
			const u32 indices[6] = {a, a + w, a + w + 1, a, a + w + 1, a + 1};
			for (u32 index : indices)
				buffer->Indices.push_back(u16(index));
		}
}

// Rebuilds mesh 0 from the stored faces with one fixed material and no shader lookup; loadTextures
// fills in the textures afterwards. Faces other than polygons and patches are left out.
void CQ3LevelMesh::constructMesh()
{
	if (!Mesh[0])
		return;
	// Clearing the array only forgets the pointers, so each buffer's reference is dropped first.
	for (u32 b = 0; b < Mesh[0]->MeshBuffers.size(); ++b)
		Mesh[0]->MeshBuffers[b]->drop();
	Mesh[0]->MeshBuffers.clear();
	video::SMaterial material;
	material.setMaterialType(video::EMT_LIGHTMAP_M4);
	material.setFlag(video::EMF_WIREFRAME, false);
	material.setFlag(video::EMF_LIGHTING, false);
	const u32 textures = TextureNames.size() + 1;
	// Lightmaps are the rows and textures the columns, with row and column 0 for none.
	// loadTextures counts on exactly this order.
	for (u32 i = 0; i < (LightmapCount + 1) * textures; ++i)
		appendBuffer(0, material);

	for (u32 i = 0; i < Faces.size(); ++i)
	{
		tBSPFace& face = Faces[i];
		correctFaceIndices(face);
		if ((face.type != EFT_POLYGON && face.type != EFT_PATCH) || !faceIsWhole(face))
			continue;
		SLevelBuffer* buffer = static_cast<SLevelBuffer*>(
		    Mesh[0]->MeshBuffers[u32(face.lightmapIndex + 1) * textures + u32(face.textureIndex + 1)]);
		if (face.type == EFT_PATCH)
		{
			// Nine cells of four vertices a patch.
			const u32 w = u32(face.patchSize[0]), h = u32(face.patchSize[1]);
			// patchVertexCount comes first because it rejects sizes below 3, for which the
			// unsigned arithmetic after it would be meaningless. A 5 x 3 grid needs 2 * 1 * 36 =
			// 72 vertices.
			if (patchVertexCount(face) && buffer->Vertices.size() + ((w - 1) / 2) * ((h - 1) / 2) * 36 <= MaxBufferVertices)
				createCurvedSurface(buffer, face);
			continue;
		}
		// Each triangle gets three vertices of its own, so the indices simply count up. An
		// incomplete triple at the end is ignored: 7 mesh verts make two triangles. The loop stops
		// once the buffer has no room for three more.
		for (s32 k = 0; k + 2 < face.meshVertCount && buffer->Vertices.size() + 3 <= MaxBufferVertices; k += 3)
		{
			const u32 base = buffer->Vertices.size();
			for (s32 corner = 0; corner < 3; ++corner)
			{
				video::S3DVertex2TCoords vertex;
				copy(&vertex, &Vertices[u32(face.firstVertex + MeshVerts[u32(face.firstMeshVert + k + corner)])], false);
				buffer->Vertices.push_back(vertex);
				buffer->Indices.push_back(u16(base + u32(corner)));
			}
		}
	}
	calcBoundingBoxes();
}

// Call it after constructMesh and before buffers are removed, since a buffer's position alone
// tells its lightmap and texture.
void CQ3LevelMesh::loadTextures()
{
	if (!Driver || !Mesh[0])
		return;
	core::array<video::ITexture*> textures;
	// Entry 0 is the null texture of faces without one, which keeps the positions in step with the
	// index + 1 used by constructMesh. A texture that is not found also becomes null, so the later
	// ones keep their places.
	textures.push_back(nullptr);
	for (u32 i = 0; i < TextureNames.size(); ++i)
	{
		core::array<video::ITexture*> found;
		u32 pos = 0;
		quake3::getTextures(found, TextureNames[i], pos, FileSystem, Driver);
		textures.push_back(found.empty() ? nullptr : found[0]);
		if (!textures.getLast())
			os::Printer::log("Q3: no texmap for texturename ", TextureNames[i].c_str(), ELL_WARNING);
	}
	core::array<video::ITexture*> lightmaps;
	lightmaps.push_back(nullptr);
	// Record n - 1 goes to position n, because position 0 is taken by the null lightmap.
	for (u32 n = 1; n <= LightmapCount; ++n)
		lightmaps.push_back(addLightmapTexture(n - 1, s32(n)));

	for (u32 j = 0; j < lightmaps.size(); ++j)
		for (u32 k = 0; k < textures.size(); ++k)
		{
			IMeshBuffer* buffer = Mesh[0]->getMeshBuffer(j * textures.size() + k);
			if (!buffer)
				return; // the buffers were not made by constructMesh
			video::SMaterial& material = buffer->getMaterial();
			material.setTexture(1, lightmaps[j]);
			material.setTexture(0, textures[k]);
			// The lightmap material set by constructMesh needs both textures; with either one
			// absent the buffer is drawn as plain solid.
			if (!lightmaps[j] || !textures[k])
				material.setMaterialType(video::EMT_SOLID);
		}
}
} // namespace scene
} // namespace zaz
