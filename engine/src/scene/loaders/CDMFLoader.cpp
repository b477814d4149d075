// zaz::scene::CDMFLoader: DeleD map files as lightmapped meshes.
#include "CDMFLoader.h"

#include "CByteCursor.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "dmfFile.h"
#include "osPrinter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zaz
{
namespace scene
{
namespace
{
// Turns the text lines of a DeleD map into a mesh with one lightmapped buffer per material.
// createMesh reads the file and its header, then buildMap parses materials, corners and faces and
// hands them to CMapBuilder. Buffer i belongs to material i from addFaces until dressMaterial has
// run, so the geometry must come first and empty buffers may go only after the textures are set. A
// map whose objects or faces do not fit gives no mesh, while a file without a usable header gives
// a mesh with no buffers.
const s32 AlphaBlend = 4;
//! Maps older than this store their pictures upside down.
const f64 FirstUprightVersion = 1.1;
// Indices are 16 bits wide and run from 0 to 65535, so a buffer can use this many vertices.
const u32 AddressableVertices = 65536;

// The second set of texture coordinates carries the lightmap's.
typedef CMeshBuffer<video::S3DVertex2TCoords> CLevelBuffer;

//! The face normal (p2 - p0) x (p1 - p0).
core::vector3df faceNormal(const core::vector3df& p0, const core::vector3df& p1, const core::vector3df& p2)
{
	// With p0 at the origin, p1 = (0, 1, 0) and p2 = (1, 0, 0) the product is (0, 0, 1); swapping
	// p1 and p2 would turn the normal round.
	core::vector3df n = (p2 - p0).crossProduct(p1 - p0);
	const f32 lengthSquared = n.getLengthSQ();
	// Corners on one line give a zero product; that face keeps a zero normal instead of dividing
	// by zero.
	if (lengthSquared != 0.f)
		n *= 1.f / std::sqrt(lengthSquared);
	return n;
}

//! The ambient colour darkened by the shadow percentage, towards opaque black.
video::SColor shadowedAmbient(video::SColor ambient, f32 shadowPercent)
{
	// A percentage outside 0 to 100 is clamped here. At 50, f and g are both 0.5: a red of 100
	// becomes 50, and an alpha of 55 becomes 55 + 0.5 * 200 = 155.
	const f32 f = std::min(std::max((100.f - shadowPercent) * 0.01f, 0.f), 1.f);
	const f32 g = 1.f - f;
	// The clamp comes before the cast because converting a float outside the range of u32 is
	// undefined.
	auto limited = [](f32 v) { return u32(std::min(std::max(v, 0.f), 255.f)); };
	const f32 a = f32(ambient.getAlpha()), r = f32(ambient.getRed()), gr = f32(ambient.getGreen()),
	          b = f32(ambient.getBlue());
	return video::SColor(limited(a + g * (255.f - a)), limited(r - r * g), limited(gr - gr * g), limited(b - b * g));
}

// Rows are found by width alone, so the pixels must be packed with no padding between rows.
template <class T>
void flipRows(T* pixels, s32 width, s32 height)
{
	// Half the height is enough, since each step swaps two rows. With five rows, 0 swaps with 4
	// and 1 with 3, and row 2 stays.
	for (s32 y = 0; y < height / 2; ++y)
		std::swap_ranges(pixels + size_t(y) * width, pixels + size_t(y + 1) * width,
		                 pixels + size_t(height - 1 - y) * width);
}

//! Turns the driver's copy of a texture upside down.
void flipTexture(video::ITexture* texture)
{
	void* pixels = texture->lock();
	if (pixels)
	{
		const core::dimension2d<s32> size = texture->getSize();
		// The pixel size decides how rows are swapped: 16 bits here, 32 bits below. A texture in
		// another format keeps its rows as they are.
		if (texture->getColorFormat() == video::ECF_A1R5G5B5)
			flipRows(static_cast<u16*>(pixels), size.Width, size.Height);
		else if (texture->getColorFormat() == video::ECF_A8R8G8B8)
			flipRows(static_cast<u32*>(pixels), size.Width, size.Height);
	}
	texture->unlock();
	// The smaller levels were made from the old picture, so they are rebuilt once the flipped one
	// is unlocked.
	texture->regenerateMipMapLevels();
}

// Fills and dresses the buffers of one map. It keeps a reference to the header, which must outlive
// it.
class CMapBuilder
{
public:
	CMapBuilder(ISceneManager* manager, io::IFileSystem* fileSystem, const dmf::SHeader& header)
	    : Driver(manager->getVideoDriver()), FileSystem(fileSystem), Parameters(manager->getParameters()),
	      Header(header)
	{
	}

	void addFaces(SMesh& mesh, const std::vector<dmf::SMaterial>& materials, const std::vector<dmf::SVert>& corners,
	              const std::vector<dmf::SFace>& faces)
	{
		// A buffer is made even for a material that no face uses, so that a face's material index
		// is also its buffer index.
		for (size_t i = 0; i < materials.size(); ++i)
		{
			CLevelBuffer* buffer = new CLevelBuffer();
			buffer->Material.setMaterialType(video::EMT_LIGHTMAP_LIGHTING);
			buffer->Material.setFlag(video::EMF_WIREFRAME, false);
			buffer->Material.setFlag(video::EMF_LIGHTING, true);
			mesh.addMeshBuffer(buffer);
			buffer->drop();
		}
		// A face with fewer than three corners makes no triangle, and one naming a material
		// outside the list has no buffer to go to; both are skipped.
		for (const dmf::SFace& face : faces)
			if (face.VertexCount > 2 && face.MaterialIndex < materials.size())
				addFace(static_cast<CLevelBuffer&>(*mesh.getMeshBuffer(face.MaterialIndex)),
				        materials[face.MaterialIndex], &corners[face.FirstVertex], face.VertexCount);
	}

	void dressMaterial(video::SMaterial& material, const dmf::SMaterial& m, const core::stringc& path)
	{
		video::ITexture* texture = loadTexture(m, path);
		video::ITexture* lightmap = nullptr;
		// With kind 0 the material keeps the lightmap type set in addFaces. Otherwise it becomes
		// solid, and the shadow percentage darkens its ambient colour instead.
		if (m.LightmapKind == 0)
			lightmap = Driver->getTexture(path + m.LightmapName.c_str());
		else
		{
			material.setMaterialType(video::EMT_SOLID);
			material.setAmbientColor(shadowedAmbient(Header.AmbientColor, Header.ShadowPercent));
		}
		// This comes after the lightmap choice so that alpha blending replaces either material
		// type; a lightmap found above still goes to layer 1.
		if (m.BlendMode == AlphaBlend)
		{
			material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
			material.setMaterialTypeParam(0, Parameters->getAttributeAsFloat("DMF_AlphaRef"));
		}
		if (f64(Header.Version) < FirstUprightVersion)
			for (video::ITexture* t : {texture, lightmap})
				if (t)
					flipTexture(t);
		material.setTexture(0, texture);
		material.setTexture(1, lightmap);
	}

private:
	void addFace(CLevelBuffer& buffer, const dmf::SMaterial& material, const dmf::SVert* corners, u32 n)
	{
		// A face that 16-bit indices cannot reach in its material's buffer is left out.
		if (buffer.Vertices.size() + n > AddressableVertices)
			return;
		// The first three corners decide one normal, which is stored at each corner, so the face
		// is shaded flat.
		const core::vector3df normal = faceNormal(corners[0].Position, corners[1].Position, corners[2].Position);
		const bool flipV = material.BlendMode == AlphaBlend && Parameters->getAttributeAsBool("DMF_FlipAlpha");
		// The check above leaves room for at least three more vertices, so base and the indices
		// built on it fit in 16 bits.
		const u16 base = u16(buffer.Vertices.size());
		for (u32 k = 0; k < n; ++k)
		{
			core::vector2df uv = corners[k].TexCoord;
			if (flipV)
				uv.Y = -uv.Y;
			video::S3DVertex2TCoords v(video::S3DVertex(corners[k].Position, normal, video::SColor(0xffffffff), uv));
			v.TCoords2 = corners[k].LightmapCoord;
			buffer.Vertices.push_back(v);
		}
		// Triangles walk in from both ends of the polygon and keep its winding: a quad 0-1-2-3 gives
		// (3, 0, 1) and (3, 1, 2).
		u32 front = 0, back = n - 1;
		// n corners give n - 2 triangles. A pentagon 0-1-2-3-4 gives (4, 0, 1), (4, 1, 3) and (3,
		// 1, 2).
		for (u32 t = 0; t + 2 < n; ++t)
		{
			const u32 next = t % 2 == 0 ? front + 1 : back - 1;
			buffer.Indices.push_back(u16(base + back));
			buffer.Indices.push_back(u16(base + front));
			buffer.Indices.push_back(u16(base + next));
			if (t % 2 == 0)
				++front;
			else
				--back;
		}
	}

	video::ITexture* loadTexture(const dmf::SMaterial& m, const core::stringc& path)
	{
		// Kind 0 names a picture file. It is sought under the texture path before the name as
		// given, each time with its stored folders first and then without; the first that exists
		// wins, and none leaves the layer empty.
		if (m.TextureKind == 0)
		{
			if (m.BlendMode == AlphaBlend)
				Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT, true);
			const core::stringc name(m.TextureName.c_str());
			const core::stringc baseName = FileSystem->getFileBasename(name, true);
			for (const core::stringc& candidate : {path + name, path + baseName, name, baseName})
				if (FileSystem->existFile(candidate))
					return Driver->getTexture(candidate);
			return nullptr;
		}
		if (m.TextureKind == 1)
		{
			// Kind 1 stores a colour in the name field, and an 8 by 8 picture of that colour
			// serves as the texture.
			const video::SColor colour(dmf::axtoi(m.TextureName));
			if (colour.getAlpha() != 255 && m.BlendMode == AlphaBlend)
				Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT, true);
			video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
			image->fill(colour);
			video::ITexture* texture = Driver->addTexture("", image);
			image->drop();
			return texture;
		}
		return nullptr;
	}

	video::IVideoDriver* Driver;
	io::IFileSystem* FileSystem;
	io::IAttributes* Parameters;
	const dmf::SHeader& Header;
};

//! Buffers that no face filled are left out; the others keep their order.
void removeEmptyBuffers(SMesh& mesh)
{
	// Going from the last buffer to the first keeps an erase from moving buffers not yet visited.
	for (u32 i = mesh.getMeshBufferCount(); i-- > 0;)
	{
		IMeshBuffer* buffer = mesh.getMeshBuffer(i);
		if (buffer->getVertexCount() == 0 || buffer->getIndexCount() == 0)
		{
			// Erasing removes only the pointer from the list, so the mesh's reference is given up
			// first.
			buffer->drop();
			mesh.MeshBuffers.erase(i);
		}
	}
}

//! The buffers, textures and ambient light of a map whose header was read; false for a map whose objects
//! or faces reach past its lines.
bool buildMap(SMesh& mesh, const dmf::StringList& lines, const dmf::SHeader& header, io::IReadFile* file,
              ISceneManager* manager, io::IFileSystem* fileSystem)
{
	io::IAttributes* parameters = manager->getParameters();
	std::vector<dmf::SMaterial> materials;
	dmf::GetDMFMaterials(lines, materials, header.MaterialCount, parameters->getAttributeAsBool("DMF_MaterialsDir"));
	std::vector<dmf::SVert> corners;
	std::vector<dmf::SFace> faces;
	// The geometry is checked before the scene manager or the mesh is touched, so a rejected map
	// leaves the scene's ambient light as it was.
	if (!dmf::GetDMFVerticesFaces(lines, corners, faces))
	{
		os::Printer::log("DMF: an object runs past the end of the map, or a face names a corner its object "
		                 "does not have",
		                 file->getFileName(), ELL_ERROR);
		return false;
	}
	manager->setAmbientLight(video::SColorf(header.AmbientColor));

	CMapBuilder builder(manager, fileSystem, header);
	builder.addFaces(mesh, materials, corners, faces);
	// A texture path set by the application takes the place of the map's own folder.
	core::stringc path = parameters->existsAttribute("DMF_TexturePath")
	                         ? parameters->getAttributeAsString("DMF_TexturePath")
	                         : fileSystem->getFileDir(file->getFileName());
	path += "/";
	for (size_t i = 0; i < materials.size(); ++i)
		builder.dressMaterial(mesh.getMeshBuffer(u32(i))->getMaterial(), materials[i], path);
	return true;
}
} // namespace

CDMFLoader::CDMFLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : SceneManager(manager), FileSystem(fileSystem)
{
}

bool CDMFLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".dmf");
}

IAnimatedMesh* CDMFLoader::createMesh(io::IReadFile* file)
{
	std::string text;
	if (!CByteCursor::readWholeFile(file, text))
		return nullptr;
	const dmf::StringList lines = dmf::makeLineList(text);
	if (lines.empty())
		return nullptr;
	SMesh* mesh = new SMesh();
	// Another file, or a map older than 0.91, is no map to build: its mesh stays without buffers.
	dmf::SHeader header;
	// A header that cannot be read skips buildMap and goes on with the empty mesh; only a failed
	// buildMap ends in a null result.
	if (dmf::GetDMFHeader(lines, header) && !buildMap(*mesh, lines, header, file, SceneManager, FileSystem))
	{
		mesh->drop();
		return nullptr;
	}
	removeEmptyBuffers(*mesh);
	// The buffers' boxes come first because the mesh's box is put together from them.
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		mesh->getMeshBuffer(i)->recalculateBoundingBox();
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_UNKNOWN);
	mesh->drop();
	return animated;
}
} // namespace scene
} // namespace zaz
