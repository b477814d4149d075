// zaz::scene::CColladaMeshWriter: the COLLADA 1.4.1 mesh writer.
#include "CColladaMeshWriter.h"

#include "IAttributes.h"
#include "IFileSystem.h"
#include "IMesh.h"
#include "IVideoDriver.h"
#include "IXMLWriter.h"
#include "meshBufferReading.h"
#include "xmlMeshDocument.h"
#include "osPrinter.h"

#include <cstdio>

namespace zaz
{
namespace scene
{
namespace
{
// Writes a mesh as one COLLADA document of asset data, a material and an effect for each buffer
// index, and a single geometry that all buffers share. writeMesh checks its arguments and runs the
// sections in order inside a callback, and the small element helpers at the end send the markup
// through Writer. Vertex data is pooled: writeSource joins one field of the buffers into one array
// and notes where each buffer's part begins. writeTriangles then adds those starting points to the
// buffer's own indices, so the sources have to be written before the triangles.
const wchar_t* const ColladaNamespace = L"http://www.collada.org/2005/11/COLLADASchema";

core::stringw numbersText(const f32* values, u32 count)
{
	core::stringw text;
	for (u32 i = 0; i < count; ++i)
	{
		c8 number[64];
		std::snprintf(number, sizeof(number), i ? " %0.6f" : "%0.6f", values[i]);
		text += core::stringw(number);
	}
	return text;
}

// Builds the name that ties the sections together. Buffer 0 gives "mat0", its effect is "mat0-fx",
// and its triangles refer to "#mat0", so the three places must keep using the same buffer index.
core::stringw materialName(u32 i) { return core::stringw(L"mat") + core::stringw(i); }

//! The blinn entries the material attributes become, in the order the driver lists them.
struct SMaterialEntry
{
	const c8* Attribute;
	const wchar_t* Element;
	bool IsColor;
};
const SMaterialEntry MaterialEntries[] = {{"Ambient", L"ambient", true},
                                          {"Diffuse", L"diffuse", true},
                                          {"Emissive", L"emission", true},
                                          {"Specular", L"specular", true},
                                          {"Shininess", L"shininess", false}};
} // namespace

//! One shared source: its names, the field it takes from each vertex and which buffers contribute.
struct CColladaMeshWriter::SSourceKind
{
	const wchar_t* Id;
	const wchar_t* ArrayId;
	const wchar_t* AccessorSource;
	u32 Stride;
	// Only the first Stride names are read, so a two-component source leaves the third unset.
	const wchar_t* Params[3];
	bool Flow;
	// Points to the member of a buffer's ranges that receives its first entry in this source,
	// which lets one writeSource serve every kind.
	s32 SBufferComponentRanges::*Start;
	//! Whether a buffer written as the given layout has entries in this source.
	bool (*holds)(video::E_VERTEX_TYPE type);
	//! The field's components of one vertex.
	void (*components)(const SWrittenVertex& v, f32* out);
};

namespace
{
bool everyLayout(video::E_VERTEX_TYPE) { return true; }
bool twoCoordinateLayout(video::E_VERTEX_TYPE type) { return type == video::EVT_2TCOORDS; }
} // namespace

// Either pointer may be null. A reference is taken on each one given and released in the
// destructor.
CColladaMeshWriter::CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : VideoDriver(driver), FileSystem(fileSystem)
{
	if (VideoDriver)
		VideoDriver->grab();
	if (FileSystem)
		FileSystem->grab();
}

CColladaMeshWriter::~CColladaMeshWriter()
{
	if (VideoDriver)
		VideoDriver->drop();
	if (FileSystem)
		FileSystem->drop();
}

bool CColladaMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	if (!file || !mesh)
		return false;
	// The helpers use Writer without checking it, so they are called from inside this callback,
	// which is where the document is being written.
	return writeXMLMeshDocument(FileSystem, file, Writer, [&] {
		open(L"COLLADA", L"xmlns", ColladaNamespace, L"version", L"1.4.1");
		writeAsset();
		writeMaterials(mesh);
		writeEffects(mesh);
		writeGeometry(mesh);
		Writer->writeClosingTag(L"COLLADA");
		return true;
	});
}

void CColladaMeshWriter::writeAsset()
{
	open(L"asset");
	open(L"contributor");
	inlineText(L"authoring_tool", L"Dazizido Engine / zodAvez");
	close(L"contributor");
	inlineText(L"created", L"2008-01-31T00:00:00Z");
	inlineText(L"modified", L"2008-01-31T00:00:00Z");
	inlineText(L"revision", L"1.0");
	close(L"asset");
}

void CColladaMeshWriter::writeMaterials(IMesh* mesh)
{
	open(L"library_materials");
	// Buffers are numbered by their place in the mesh and a null one still gets a material, so the
	// numbers agree with those in writeEffects and writeTriangles.
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const core::stringw name = materialName(i);
		open(L"material", L"id", name.c_str(), L"name", name.c_str());
		empty(L"instance_effect", L"url", (core::stringw(L"#") + name + L"-fx").c_str());
		close(L"material");
	}
	close(L"library_materials");
}

void CColladaMeshWriter::writeEffects(IMesh* mesh)
{
	open(L"library_effects");
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const core::stringw name = materialName(i) + L"-fx";
		open(L"effect", L"id", name.c_str(), L"name", name.c_str());
		open(L"profile_COMMON");
		open(L"technique", L"sid", L"common");
		open(L"blinn");
		// A null buffer leaves the blinn element empty, but its effect still exists for the
		// material that refers to it.
		if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			writeMaterialEntries(buffer->getMaterial());
		close(L"blinn");
		close(L"technique");
		close(L"profile_COMMON");
		close(L"effect");
	}
	close(L"library_effects");
}

// Without a driver, or when it returns no attributes, nothing is written and the effect stays
// without entries.
void CColladaMeshWriter::writeMaterialEntries(const video::SMaterial& material)
{
	io::IAttributes* attributes = VideoDriver ? VideoDriver->createAttributesFromMaterial(material) : nullptr;
	if (!attributes)
		return;
	for (u32 a = 0; a < attributes->getAttributeCount(); ++a)
		for (const SMaterialEntry& entry : MaterialEntries)
		{
			// Compares the text of the names. An attribute that matches no table entry is passed
			// over.
			if (core::stringc(entry.Attribute) != attributes->getAttributeName(static_cast<s32>(a)))
				continue;
			core::stringc text = attributes->getAttributeAsString(static_cast<s32>(a));
			open(entry.Element);
			if (entry.IsColor)
			{
				// "r, g, b, a" becomes COLLADA's list of four numbers.
				text.replace(',', ' ');
				blockText(L"color", core::stringw(text.c_str()).c_str());
			}
			else
				blockText(L"float", core::stringw(text.c_str()).c_str());
			close(entry.Element);
		}
	// The attribute list was created for this call, so its reference is released here.
	attributes->drop();
}

void CColladaMeshWriter::writeGeometry(IMesh* mesh)
{
	// The table order is the order of the sources in the file. The lambdas capture nothing, which
	// is what lets them be stored as plain function pointers.
	static const SSourceKind Sources[] = {
	    {L"mesh-Pos", L"mesh-Pos-array", L"#mesh-Pos-array", 3, {L"X", L"Y", L"Z"}, false,
	     &SBufferComponentRanges::PosStartIndex, everyLayout,
	     [](const SWrittenVertex& v, f32* out) {
		     out[0] = v.Pos.X;
		     out[1] = v.Pos.Y;
		     out[2] = v.Pos.Z;
	     }},
	    {L"mesh-TexCoord0", L"mesh-TexCoord0-array", L"#mesh-TexCoord0-array", 2, {L"U", L"V"}, true,
	     &SBufferComponentRanges::TCoord0StartIndex, everyLayout,
	     [](const SWrittenVertex& v, f32* out) {
		     out[0] = v.TCoords.X;
		     out[1] = v.TCoords.Y;
	     }},
	    {L"mesh-Normal", L"mesh-Normal-array", L"#mesh-Normal-array", 3, {L"X", L"Y", L"Z"}, true,
	     &SBufferComponentRanges::NormalStartIndex, everyLayout,
	     [](const SWrittenVertex& v, f32* out) {
		     out[0] = v.Normal.X;
		     out[1] = v.Normal.Y;
		     out[2] = v.Normal.Z;
	     }},
	    {L"mesh-TexCoord1", L"mesh-TexCoord1-array", L"#mesh-TexCoord1-array", 2, {L"U", L"V"}, true,
	     &SBufferComponentRanges::TCoord1StartIndex, twoCoordinateLayout,
	     [](const SWrittenVertex& v, f32* out) {
		     out[0] = v.TCoords2.X;
		     out[1] = v.TCoords2.Y;
	     }},
	};

	core::array<SBufferComponentRanges> ranges;
	// One entry for each buffer index, null buffers included, so that ranges[i] belongs to buffer
	// i throughout.
	ranges.set_used(mesh->getMeshBufferCount());
	for (u32 i = 0; i < ranges.size(); ++i)
		ranges[i] = SBufferComponentRanges();

	open(L"library_geometries");
	open(L"geometry", L"id", L"mesh", L"name", L"mesh");
	open(L"mesh");
	// Fills ranges as a side effect, and the triangles below read them.
	for (const SSourceKind& kind : Sources)
		writeSource(mesh, kind, ranges);
	open(L"vertices", L"id", L"mesh-Vtx");
	empty(L"input", L"semantic", L"POSITION", L"source", L"#mesh-Pos");
	close(L"vertices");
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			writeTriangles(*buffer, i, ranges[i]);
	close(L"mesh");
	close(L"geometry");
	close(L"library_geometries");
}

// Makes two passes, because the array's count has to be written before its values. Both passes
// must select buffers by the same test, or the count would disagree with the contents.
void CColladaMeshWriter::writeSource(IMesh* mesh, const SSourceKind& kind, core::array<SBufferComponentRanges>& ranges)
{
	u32 vertices = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (buffer && kind.holds(writtenVertexType(*buffer)))
			vertices += buffer->getVertexCount();
	}
	// The second texture-coordinate set is left out entirely when no buffer has one.
	if (vertices == 0 && kind.holds == twoCoordinateLayout)
		return;

	open(L"source", L"id", kind.Id);
	// Counts single numbers here, while the accessor below counts vertices: 10 positions give 30
	// here and 10 there.
	open(L"float_array", L"id", kind.ArrayId, L"count", core::stringw(vertices * kind.Stride).c_str());
	u32 start = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (!buffer || !kind.holds(writtenVertexType(*buffer)))
			continue;
		// The start is counted in vertices, not floats, and only over buffers that have this
		// field. With buffers of 4 and 6 vertices the second starts at 4 in the positions, but at
		// 0 in the second texture coordinates if it alone has them.
		ranges[i].*kind.Start = static_cast<s32>(start);
		for (u32 v = 0; v < buffer->getVertexCount(); ++v)
		{
			// Three is the largest stride in the table; with a stride of 2 the last value is
			// neither set nor read.
			f32 values[3];
			kind.components(readVertex(*buffer, v), values);
			Writer->writeText(numbersText(values, kind.Stride).c_str());
			Writer->writeLineBreak();
		}
		start += buffer->getVertexCount();
	}
	close(L"float_array");
	open(L"technique_common");
	open(L"accessor", L"source", kind.AccessorSource, L"count", core::stringw(vertices).c_str(), L"stride",
	     core::stringw(kind.Stride).c_str());
	for (u32 p = 0; p < kind.Stride; ++p)
		empty(L"param", L"name", kind.Params[p], L"type", L"float", kind.Flow ? L"flow" : nullptr,
		      kind.Flow ? L"OUT" : nullptr);
	close(L"accessor");
	close(L"technique_common");
	close(L"source");
}

void CColladaMeshWriter::writeTriangles(const IMeshBuffer& buffer, u32 index, const SBufferComponentRanges& range)
{
	const bool second = hasSecondTextureCoordinates(writtenVertexType(buffer));
	// Indices left over after the last full triple are ignored: 7 indices make 2 triangles.
	const u32 triangles = buffer.getIndexCount() / 3;
	u32 whole = 0;
	// Whole triangles are counted first because the count attribute precedes the list. The loop
	// below skips by the same test, which keeps the two equal.
	for (u32 t = 0; t < triangles; ++t)
		whole += triangleIsWhole(buffer, t) ? 1 : 0;

	open(L"triangles", L"count", core::stringw(whole).c_str(), L"material",
	     (core::stringw(L"#") + materialName(index)).c_str());
	empty(L"input", L"semantic", L"VERTEX", L"source", L"#mesh-Vtx", L"idx", L"0");
	empty(L"input", L"semantic", L"TEXCOORD", L"source", L"#mesh-TexCoord0", L"idx", L"1");
	empty(L"input", L"semantic", L"NORMAL", L"source", L"#mesh-Normal", L"idx", L"2");
	if (second)
		empty(L"input", L"semantic", L"TEXCOORD", L"source", L"#mesh-TexCoord1", L"idx", L"3");

	Writer->writeElement(L"p", false);
	// The order must match the idx numbers of the inputs above, since each corner lists its
	// indices in that order.
	const s32 starts[] = {range.PosStartIndex, range.TCoord0StartIndex, range.NormalStartIndex, range.TCoord1StartIndex};
	const u32 startCount = second ? 4 : 3;
	for (u32 t = 0; t < triangles; ++t)
	{
		// A triangle naming a vertex the buffer does not have would name another buffer's.
		if (!triangleIsWhole(buffer, t))
			continue;
		core::stringw text;
		for (u32 corner = 0; corner < 3; ++corner)
		{
			const u32 k = readIndex(buffer, 3 * t + corner);
			for (u32 s = 0; s < startCount; ++s)
			{
				// Turns the buffer's own vertex number into one for the shared source. Corner
				// index 2 in a buffer whose starts are 4, 4, 4 and 0 becomes "6 6 6 2 ". The
				// trailing space also separates this triangle from the next, as no line break is
				// written between them.
				text += core::stringw(k + static_cast<u32>(starts[s]));
				text += L" ";
			}
		}
		Writer->writeText(text.c_str());
	}
	close(L"p");
	close(L"triangles");
}

void CColladaMeshWriter::open(const wchar_t* name, const wchar_t* n1, const wchar_t* v1, const wchar_t* n2,
                              const wchar_t* v2, const wchar_t* n3, const wchar_t* v3)
{
	Writer->writeElement(name, false, n1, v1, n2, v2, n3, v3);
	Writer->writeLineBreak();
}

void CColladaMeshWriter::close(const wchar_t* name)
{
	Writer->writeClosingTag(name);
	Writer->writeLineBreak();
}

void CColladaMeshWriter::empty(const wchar_t* name, const wchar_t* n1, const wchar_t* v1, const wchar_t* n2,
                               const wchar_t* v2, const wchar_t* n3, const wchar_t* v3, const wchar_t* n4,
                               const wchar_t* v4)
{
	Writer->writeElement(name, true, n1, v1, n2, v2, n3, v3, n4, v4);
	Writer->writeLineBreak();
}

// Keeps the text on the same line as both tags, so no line breaks become part of the value.
void CColladaMeshWriter::inlineText(const wchar_t* name, const wchar_t* text)
{
	Writer->writeElement(name, false);
	Writer->writeText(text);
	close(name);
}

// Starts the text on a new line, but the closing tag follows it directly.
void CColladaMeshWriter::blockText(const wchar_t* name, const wchar_t* text)
{
	Writer->writeElement(name, false);
	Writer->writeLineBreak();
	Writer->writeText(text);
	close(name);
}
} // namespace scene
} // namespace zaz
