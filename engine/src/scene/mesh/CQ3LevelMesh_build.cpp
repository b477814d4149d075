// zaz::scene::CQ3LevelMesh: textures, lightmaps and face materials, and the meshes built from the faces,
// curved patches tessellated.
#include "CQ3LevelMesh.h"

#include "IImage.h"
#include "IVideoDriver.h"
#include "SColorf.h"
#include "osPrinter.h"

#include <cmath>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
const u32 LightmapSide = 128;
const u32 LightmapRecordSize = LightmapSide * LightmapSide * 3;

// Four times the byte, capped at 255: 63 becomes 252, while 64 would give 256 and becomes 255.
u8 brightened(u8 byte) { return u8(4 * u32(byte) < 255 ? 4 * byte : 255); }

//! A vertex with 64-bit reals, for the interpolation of curved patches.
struct SVertex64
{
	f64 Pos[3];
	f64 Normal[3];
	video::SColorf Color;
	f64 TCoords[2];
	f64 TCoords2[2];

	static SVertex64 from(const CQ3LevelMesh::tBSPVertex& source, bool takeVertexColor)
	{
		SVertex64 v;
		const f32* p = source.position;
		const f32* n = source.normal;
		// The file's y and z are exchanged here, for the normal as well, so all later
		// interpolation already runs in the engine's axes.
		v.Pos[0] = p[0];
		v.Pos[1] = p[2];
		v.Pos[2] = p[1];
		v.Normal[0] = n[0];
		v.Normal[1] = n[2];
		v.Normal[2] = n[1];
		const f64 lengthSq = v.Normal[0] * v.Normal[0] + v.Normal[1] * v.Normal[1] + v.Normal[2] * v.Normal[2];
		// A zero normal stays zero; dividing by its length would fill the vertex with values that
		// are not numbers.
		if (lengthSq != 0.0)
		{
			const f32 inverse = 1.f / std::sqrt(f32(lengthSq));
			for (f64& c : v.Normal)
				c *= inverse;
		}
		for (u32 i = 0; i < 2; ++i)
		{
			v.TCoords[i] = source.textureCoord[i];
			v.TCoords2[i] = source.lightmapCoord[i];
		}
		const f32 scale = 1.f / 255.f;
		const u8* c = source.color;
		// Bytes become reals from 0 to 1 after brightening, so a patch blends the brightened
		// colours. Without vertex colours the vertex is white.
		v.Color = takeVertexColor ? video::SColorf(brightened(c[0]) * scale, brightened(c[1]) * scale,
		                                           brightened(c[2]) * scale, brightened(c[3]) * scale)
		                          : video::SColorf(1.f, 1.f, 1.f, 1.f);
		return v;
	}

	//! The quadratic Bezier from this vertex over middle to end, at d.
	SVertex64 interpolated(const SVertex64& middle, const SVertex64& end, f64 d) const
	{
		// The weights add up to 1. At d = 0.5 they are 0.25, 0.5 and 0.25; at 0 the result is this
		// vertex and at 1 it is end, so the curve passes through both but in general only leans
		// towards middle.
		const f64 a = (1.0 - d) * (1.0 - d), b = 2.0 * d * (1.0 - d), c = d * d;
		SVertex64 v;
		for (u32 i = 0; i < 3; ++i)
		{
			v.Pos[i] = a * Pos[i] + b * middle.Pos[i] + c * end.Pos[i];
			v.Normal[i] = a * Normal[i] + b * middle.Normal[i] + c * end.Normal[i];
		}
		for (u32 i = 0; i < 2; ++i)
		{
			v.TCoords[i] = a * TCoords[i] + b * middle.TCoords[i] + c * end.TCoords[i];
			v.TCoords2[i] = a * TCoords2[i] + b * middle.TCoords2[i] + c * end.TCoords2[i];
		}
		// The step in tessellate is a rounded 32-bit fraction, so the last d can pass 1 slightly:
		// level 3 ends near 1.00000003. Clamping keeps the colour weights within 0 to 1, so no
		// weight turns negative before to32 converts the colour to unsigned integers.
		const f32 dc = f32(d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d));
		const f32 ac = (1.f - dc) * (1.f - dc), bc = 2.f * dc * (1.f - dc), cc = dc * dc;
		v.Color = video::SColorf(ac * Color.R + bc * middle.Color.R + cc * end.Color.R,
		                         ac * Color.G + bc * middle.Color.G + cc * end.Color.G,
		                         ac * Color.B + bc * middle.Color.B + cc * end.Color.B,
		                         ac * Color.A + bc * middle.Color.A + cc * end.Color.A);
		return v;
	}

	video::S3DVertex2TCoords to32() const
	{
		video::S3DVertex2TCoords v;
		// Rounds to whole units by the same rule as copy, so a patch corner and a polygon vertex
		// with the same file position land on the same point. 2.5 becomes 3 and -2.5 becomes -2.
		v.Pos.set(std::floor(f32(Pos[0]) + 0.5f), std::floor(f32(Pos[1]) + 0.5f), std::floor(f32(Pos[2]) + 0.5f));
		v.Normal.set(f32(Normal[0]), f32(Normal[1]), f32(Normal[2]));
		// Blending unit normals generally gives a shorter vector, so the length is restored here;
		// a zero normal is left as it is.
		const f32 lengthSq = v.Normal.getLengthSQ();
		if (lengthSq != 0.f)
			v.Normal *= 1.f / std::sqrt(lengthSq);
		v.Color = video::SColor(u32(Color.A * 255.f), u32(Color.R * 255.f), u32(Color.G * 255.f),
		                        u32(Color.B * 255.f));
		v.TCoords.set(f32(TCoords[0]), f32(TCoords[1]));
		v.TCoords2.set(f32(TCoords2[0]), f32(TCoords2[1]));
		return v;
	}
};

//! Tessellates one 3 x 3 patch of control points (row-major) into a grid of (level + 1)^2 vertices.
void tessellate(const SVertex64 (&control)[9], s32 level, core::array<video::S3DVertex2TCoords>& vertices,
                core::array<u16>& indices)
{
	// A level of n cuts each side into n cells and needs n + 1 points. The level must be at least
	// 1, which createCurvedSurface2 checks, or the step would divide by zero.
	const u32 side = u32(level) + 1;
	const f64 step = f64(1.f / f32(level));
	std::vector<SVertex64> column[3];
	for (std::vector<SVertex64>& entries : column)
		entries.resize(side);
	// First pass: each of the three control columns is evaluated down its rows, at side points.
	// The second pass then only has to blend across the three results.
	for (u32 j = 0; j < side; ++j)
		for (u32 c = 0; c < 3; ++c)
			column[c][j] = control[c].interpolated(control[3 + c], control[6 + c], j * step);
	// Taken before the new vertices go in, because the buffer may already hold other faces and the
	// indices count from its start.
	const u32 base = vertices.size();
	for (u32 j = 0; j < side; ++j)
		for (u32 k = 0; k < side; ++k)
			vertices.push_back(column[0][j].interpolated(column[1][j], column[2][j], k * step).to32());
	for (u32 j = 0; j < u32(level); ++j)
		for (u32 k = 0; k < u32(level); ++k)
		{
			// Here k picks the row of the stored grid and j the place within it, the reverse of
			// the loop that filled it. With level 2 and base 0 the first cell has a = 0 and c = 3,
			// giving the triangles 0, 3, 4 and 0, 4, 1.
			const u32 a = base + k * side + j, c = a + side;
			const u32 triangles[6] = {a, c, c + 1, a, c + 1, a + 1};
			for (u32 index : triangles)
				indices.push_back(u16(index));
		}
}
} // namespace

// Converts one file vertex for polygons and control grids: y and z change places, the position is
// rounded to whole units and the normal gets unit length unless it is zero.
void CQ3LevelMesh::copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, bool takeVertexColor)
{
	const f32* p = source->position;
	const f32* n = source->normal;
	dest->Pos.set(std::floor(p[0] + 0.5f), std::floor(p[2] + 0.5f), std::floor(p[1] + 0.5f));
	dest->Normal.set(n[0], n[2], n[1]);
	const f32 lengthSq = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
	if (lengthSq != 0.f)
		dest->Normal *= 1.f / std::sqrt(lengthSq);
	dest->TCoords.set(source->textureCoord[0], source->textureCoord[1]);
	dest->TCoords2.set(source->lightmapCoord[0], source->lightmapCoord[1]);
	const u8* c = source->color;
	// SColor takes alpha first while the file stores it last, hence c[3] in front.
	dest->Color = takeVertexColor ? video::SColor(brightened(c[3]), brightened(c[0]), brightened(c[1]), brightened(c[2]))
	                              : video::SColor(255, 255, 255, 255);
}

// Returns null without a driver, for a record past the last lightmap or when the image cannot be
// made. The number only goes into the texture's name, so callers may count differently from the
// record index.
video::ITexture* CQ3LevelMesh::addLightmapTexture(u32 record, s32 number)
{
	if (!Driver || record >= LightmapCount)
		return nullptr;
	// The image reads the record's bytes in place; the texture copies them.
	video::IImage* image =
	    Driver->createImageFromData(video::ECF_R8G8B8, core::dimension2d<s32>(LightmapSide, LightmapSide),
	                                &LightmapBytes[record * LightmapRecordSize], true, false);
	if (!image)
		return nullptr;
	core::stringc name(LevelName);
	name += ".lightmap.";
	name += number;
	video::ITexture* texture = Driver->addTexture(name.c_str(), image);
	image->drop();
	return texture;
}

// Lightmap gets one entry per record, null where creation failed, so a face's lightmapIndex can
// index it directly. Without a driver it stays empty, and setShaderMaterial then sets no lightmap.
void CQ3LevelMesh::loadTextures2()
{
	if (Driver)
		for (u32 n = 0; n < LightmapCount; ++n)
			Lightmap.push_back(addLightmapTexture(n, s32(n)));

	// Shader ids are found without a driver too; only textures need one.
	for (u32 j = 0; j < TextureNames.size(); ++j)
		getShader(TextureNames[j].c_str(), false);
	Tex.set_used(TextureNames.size());
	for (u32 j = 0; j < TextureNames.size(); ++j)
	{
		const core::stringc& name = TextureNames[j];
		Tex[j] = STexShader();
		core::stringc list;
		const quake3::SShader* shader = getShader(name.c_str(), false);
		if (!shader)
			list = name;
		else
		{
			Tex[j].ShaderID = shader->id;
			const quake3::SVarGroupList* groups = shader->VarGroup;
			if (groups->VariableGroup.size() > 2)
			{
				// Group 2 is the shader's first stage. A map such as "walls/brick.tga" is cut to
				// "walls/brick" and used if it equals the texture's name; if the first stage is
				// "$lightmap", the map of the next stage is used instead. In other cases the list
				// stays empty and no texture is looked up.
				const core::stringc& map = groups->get(2, "map");
				const s32 dot = map.findLast('.');
				const core::stringc stem = dot < 0 ? map : map.subString(0, dot);
				if (stem == name)
					list = stem;
				else if (stem == "$lightmap" && groups->VariableGroup.size() > 3)
					list = groups->get(3, "map");
			}
		}
		if (list.size() == 0)
			continue;
		core::array<video::ITexture*> textures;
		u32 pos = 0;
		quake3::getTextures(textures, list, pos, FileSystem, Driver);
		Tex[j].Texture = textures.empty() ? nullptr : textures[0];
	}
}

// Returns the shader state, or -1 for a face without one, and fills the material for targetBuffer.
// The steps build on each other: plain defaults, then texture and lightmap, then whatever the
// shader overrides.
s32 CQ3LevelMesh::setShaderMaterial(video::SMaterial& material, const tBSPFace& face) const
{
	// The caller reuses one material for all faces, so it is reset first; otherwise a texture or
	// flag of the previous face would carry over.
	material = video::SMaterial();
	material.setMaterialType(video::EMT_SOLID);
	material.setFlag(video::EMF_WIREFRAME, false);
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_BACK_FACE_CULLING, true);
	material.setFlag(video::EMF_ZBUFFER, true);
	// Replaces only the low three bits, which hold the depth comparison, and keeps the rest of
	// Funcs.
	material.setFuncs((material.Funcs & ~7u) | video::ECFN_LEQUAL);
	material.setFlag(video::EMF_ZWRITE_ENABLE, true);
	material.setMaterialTypeParam(0, 0.f);

	s32 state = -1;
	if (face.textureIndex >= 0 && u32(face.textureIndex) < Tex.size())
	{
		material.setTexture(0, Tex[u32(face.textureIndex)].Texture);
		state = Tex[u32(face.textureIndex)].ShaderID;
	}
	if (face.lightmapIndex >= 0 && u32(face.lightmapIndex) < Lightmap.size())
	{
		material.setTexture(1, Lightmap[u32(face.lightmapIndex)]);
		material.setMaterialType(video::EMT_LIGHTMAP_M4);
	}
	const quake3::SShader* shader = state >= 0 ? getShader(u32(state)) : nullptr;
	if (shader)
	{
		const quake3::SVarGroupList* groups = shader->VarGroup;
		if (const quake3::SVarGroup* keys = groups->group(1))
		{
			material.setFlag(video::EMF_BACK_FACE_CULLING, quake3::isDisabled(keys->get("cull")));
			if (keys->holds("surfaceparm", "nolightmap"))
			{
				material.setMaterialType(video::EMT_SOLID);
				material.setTexture(1, nullptr);
			}
		}
		// Groups 2 and 3 are the first two stages. Each pass overwrites the material type, so with
		// two stages the second decides it, also over the types chosen above for lightmaps.
		for (u32 stage = 2; stage < 4 && stage < groups->VariableGroup.size(); ++stage)
		{
			quake3::SBlendFunc blend;
			quake3::getBlendFunc(groups->get(stage, "blendfunc"), blend);
			quake3::getBlendFunc(groups->get(stage, "alphafunc"), blend);
			material.setMaterialType(blend.materialType);
			material.setMaterialTypeParam(0, blend.param);
			if (blend.materialType == video::EMT_SOLID)
				state |= ESSB_SOLID_STAGE;
		}
		// The stages start at group 2, so a size of up to 4 means at most two of them.
		if (groups->VariableGroup.size() <= 4)
			state |= ESSB_AT_MOST_TWO_STAGES;
	}
	// Stores the state, flags included, in the material, so that it travels with the buffer. It is
	// -1 when there is no shader.
	material.setMaterialTypeParam(1, f32(state));
	return state;
}

void CQ3LevelMesh::correctFaceIndices(tBSPFace& face) const
{
	// Out-of-range lightmaps and textures count as none; the record keeps the correction.
	if (face.lightmapIndex < -1 || face.lightmapIndex >= s32(LightmapCount))
		face.lightmapIndex = -1;
	// After this both indices are at least -1, so index + 1 in targetBuffer and constructMesh is a
	// valid row or column, with 0 for none.
	if (face.textureIndex < -1 || face.textureIndex >= s32(TextureNames.size()))
		face.textureIndex = -1;
}

// Checks the ranges once so that the builders can index Vertices and MeshVerts without further
// tests. Sums are taken in 64 bits, since a first index near the 32-bit limit plus a count would
// overflow.
bool CQ3LevelMesh::faceIsWhole(const tBSPFace& face) const
{
	const s64 vertexEnd = s64(face.firstVertex) + face.vertexCount;
	if (face.firstVertex < 0 || face.vertexCount < 0 || vertexEnd > s64(Vertices.size()))
		return false;
	if (face.type == EFT_PATCH)
		return true; // patch sizes are checked by the tessellation
	const s64 meshVertEnd = s64(face.firstMeshVert) + face.meshVertCount;
	if (face.firstMeshVert < 0 || face.meshVertCount < 0 || meshVertEnd > s64(MeshVerts.size()))
		return false;
	for (s32 k = 0; k < face.meshVertCount; ++k)
	{
		// Mesh verts are offsets from the face's first vertex, not positions in Vertices, so each
		// is compared with the face's own vertex count.
		const s32 offset = MeshVerts[u32(face.firstMeshVert + k)];
		if (offset < 0 || offset >= face.vertexCount)
			return false;
	}
	return true;
}

// Tells how many vertices createCurvedSurface2 will append at TessellationLevel, so the buffer can
// be chosen beforehand; 0 means no usable patch. Both must keep the same arithmetic.
u32 CQ3LevelMesh::patchVertexCount(const tBSPFace& face) const
{
	const s32 w = face.patchSize[0], h = face.patchSize[1];
	// Sizes below 3 hold no patch; a grid larger than the face's vertices cannot be read.
	if (w < 3 || h < 3 || s64(w) * h > face.vertexCount)
		return 0;
	// Neighbouring 3 x 3 patches share a control line, so a side of w points holds (w - 1) / 2
	// patches. A 5 x 3 grid at level 4 gives 2 * 1 * 25 = 50 vertices. With an even size the last
	// line is left over.
	const u32 side = u32(TessellationLevel) + 1;
	return u32((w - 1) / 2) * u32((h - 1) / 2) * side * side;
}

// Needs a face that passed faceIsWhole and a buffer from targetBuffer with room for it; the 16-bit
// indices count on that cap.
void CQ3LevelMesh::appendPolygon(SLevelBuffer* buffer, const tBSPFace& face, bool takeVertexColor)
{
	const u32 base = buffer->Vertices.size();
	// Offsets are shifted by the vertices already in the buffer: with 10 present, offset 2 becomes
	// index 12. The base is taken before this face's vertices are added.
	for (s32 k = 0; k < face.meshVertCount; ++k)
		buffer->Indices.push_back(u16(base + u32(MeshVerts[u32(face.firstMeshVert + k)])));
	for (s32 k = 0; k < face.vertexCount; ++k)
	{
		video::S3DVertex2TCoords vertex;
		copy(&vertex, &Vertices[u32(face.firstVertex + k)], takeVertexColor);
		buffer->Vertices.push_back(vertex);
	}
}

void CQ3LevelMesh::createCurvedSurface2(SLevelBuffer* buffer, const tBSPFace& face, s32 level, bool takeVertexColor)
{
	if (level < 1 || !patchVertexCount(face))
		return;
	const u32 w = u32(face.patchSize[0]), h = u32(face.patchSize[1]);
	core::array<SVertex64> grid;
	grid.reallocate(w * h);
	// The whole grid is converted once, since patches that touch use the same control points.
	for (u32 i = 0; i < w * h; ++i)
		grid.push_back(SVertex64::from(Vertices[u32(face.firstVertex) + i], takeVertexColor));
	for (u32 p = 0; p < (h - 1) / 2; ++p)
		for (u32 q = 0; q < (w - 1) / 2; ++q)
		{
			SVertex64 control[9];
			// Patches start at every second row and column. In a grid 5 wide, patch q = 1 takes
			// columns 2 to 4 and shares column 2 with patch 0.
			for (u32 r = 0; r < 3; ++r)
				for (u32 c = 0; c < 3; ++c)
					control[r * 3 + c] = grid[(2 * p + r) * w + 2 * q + c];
			tessellate(control, level, buffer->Vertices, buffer->Indices);
		}
}

CQ3LevelMesh::SLevelBuffer* CQ3LevelMesh::appendBuffer(u32 mesh, const video::SMaterial& material)
{
	SLevelBuffer* buffer = new SLevelBuffer();
	buffer->Material = material;
	Mesh[mesh]->addMeshBuffer(buffer);
	// The mesh holds its own reference, so the one from new is given up. The returned pointer is
	// borrowed and lives only as long as the buffer stays in the mesh.
	buffer->drop();
	return buffer;
}

// Returns a buffer with room for vertexCount more vertices, or null if the face alone exceeds the
// cap. Mesh 0 finds it by slot, one for each pair of lightmap and texture; mesh 1 looks for a
// buffer with an equal material.
CQ3LevelMesh::SLevelBuffer* CQ3LevelMesh::targetBuffer(u32 mesh, const tBSPFace& face,
                                                      const video::SMaterial& material, u32 vertexCount)
{
	if (vertexCount > MaxBufferVertices)
		return nullptr;
	SLevelBuffer* buffer = nullptr;
	u32 slot = 0;
	if (mesh == 0)
	{
		// With 3 textures, lightmap 1 and texture 2 give slot 2 * 4 + 3 = 11. The indices must
		// have gone through correctFaceIndices.
		slot = u32(face.lightmapIndex + 1) * (TextureNames.size() + 1) + u32(face.textureIndex + 1);
		buffer = GeometrySlots[slot];
		buffer->Material = material;
	}
	else
		buffer = static_cast<SLevelBuffer*>(Mesh[1]->getMeshBuffer(material));
	if (buffer && buffer->Vertices.size() + vertexCount <= MaxBufferVertices)
		return buffer;
	// A full buffer stays in the mesh, and the slot moves on to the new one, so later faces of the
	// pair continue there.
	buffer = appendBuffer(mesh, material);
	if (mesh == 0)
		GeometrySlots[slot] = buffer;
	return buffer;
}

// Sorts the faces by shader: those without one go to mesh 0, those with one and all billboards to
// mesh 1. Mesh 2 gets nothing here.
void CQ3LevelMesh::constructMesh2()
{
	// The extra row and column stand for faces without a lightmap or texture. With 3 textures and
	// 2 lightmaps there are 12 slots.
	const u32 slots = (TextureNames.size() + 1) * (LightmapCount + 1);
	GeometrySlots.reallocate(slots);
	for (u32 i = 0; i < slots; ++i)
		GeometrySlots.push_back(appendBuffer(0, video::SMaterial()));

	u32 refused = 0;
	video::SMaterial material;
	for (u32 i = 0; i < Faces.size(); ++i)
	{
		tBSPFace& face = Faces[i];
		correctFaceIndices(face);
		if (face.type < EFT_POLYGON || face.type > EFT_BILLBOARD)
			continue;
		const s32 state = setShaderMaterial(material, face);
		const bool hasShader = state >= 0 && getShader(u32(state));
		bool takeVertexColor = true;
		u32 mesh = 1;
		if (face.type != EFT_BILLBOARD && !hasShader)
		{
			// A face with both texture and lightmap is drawn white, so its light comes from the
			// lightmap alone; if either is absent, the vertex colours are used.
			takeVertexColor = !material.getTexture(0) || !material.getTexture(1);
			mesh = 0;
		}
		if (face.type != EFT_BILLBOARD && !faceIsWhole(face))
		{
			++refused;
			continue;
		}
		// A billboard adds no vertices, and neither does a patch of unusable size. Such a face is
		// not counted as refused, and a buffer made just for it is removed by cleanMeshes.
		const u32 vertexCount = face.type == EFT_PATCH       ? patchVertexCount(face)
		                        : face.type == EFT_BILLBOARD ? 0
		                                                     : u32(face.vertexCount);
		SLevelBuffer* buffer = targetBuffer(mesh, face, material, vertexCount);
		if (!buffer)
		{
			++refused;
			continue;
		}
		if (face.type == EFT_PATCH)
			createCurvedSurface2(buffer, face, TessellationLevel, takeVertexColor);
		else if (face.type != EFT_BILLBOARD)
			appendPolygon(buffer, face, takeVertexColor);
	}
	if (refused)
	{
		const core::stringc count(static_cast<s32>(refused));
		os::Printer::log("Q3: faces left out, their indices lie outside the level or they hold too many vertices",
		                 count.c_str(), ELL_WARNING);
	}
}

// Must follow constructMesh2, which creates a buffer for every slot whether or not a face uses it.
void CQ3LevelMesh::cleanMeshes()
{
	for (u32 m = 0; m < 3; ++m)
	{
		core::array<IMeshBuffer*>& buffers = Mesh[m]->MeshBuffers;
		for (u32 b = 0; b < buffers.size();)
		{
			IMeshBuffer* buffer = buffers[b];
			// In mesh 0 a buffer without a first texture is removed even if it holds faces.
			if (!buffer->getVertexCount() || !buffer->getIndexCount() || (m == 0 && !buffer->getMaterial().getTexture(0)))
			{
				buffer->drop();
				// Erasing moves the next buffer to position b, so b advances only when the buffer
				// is kept. The array does not drop its entries, hence the drop before.
				buffers.erase(b);
			}
			else
				++b;
		}
	}
	// The slots are plain pointers, and some of their buffers have just been dropped.
	GeometrySlots.clear();
}

// Expects all three meshes to exist. Buffers come first because a mesh's box is put together from
// theirs.
void CQ3LevelMesh::calcBoundingBoxes()
{
	for (SMesh* mesh : Mesh)
	{
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			mesh->getMeshBuffer(b)->recalculateBoundingBox();
		mesh->recalculateBoundingBox();
	}
}
} // namespace scene
} // namespace zaz
