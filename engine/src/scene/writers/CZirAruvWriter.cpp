// zaz::scene::CZirAruvWriter: the mesh XML writer.
#include "CZirAruvWriter.h"

#include "../loaders/zirAruvFormat.h"
#include "CMeshFrameTurn.h"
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
//! The file's frame: X mirrored.
// Intended: wrong result: the file holds the left-handed frame its loader turns from; written in the engine's frame, a mesh read back came out mirrored.
core::vector3df mirrored(const core::vector3df& v) { return core::vector3df(-v.X, v.Y, v.Z); }

void appendNumber(core::stringw& text, f32 value)
{
	c8 number[64];
	std::snprintf(number, sizeof(number), "%0.6f", value);
	text += core::stringw(number);
}

core::stringw vectorText(const core::vector3df& v)
{
	core::stringw text;
	appendNumber(text, v.X);
	text += L" ";
	appendNumber(text, v.Y);
	text += L" ";
	appendNumber(text, v.Z);
	return text;
}

core::stringw vectorText(const core::vector2d<f32>& v)
{
	core::stringw text;
	appendNumber(text, v.X);
	text += L" ";
	appendNumber(text, v.Y);
	return text;
}

//! The colour as AARRGGBB between two spaces.
core::stringw colorText(video::SColor c)
{
	c8 text[16];
	std::snprintf(text, sizeof(text), " %08x ", c.toA8R8G8B8());
	return core::stringw(text);
}

core::stringw vertexLine(const SWrittenVertex& v, video::E_VERTEX_TYPE type)
{
	core::stringw line = vectorText(mirrored(v.Pos));
	line += L" ";
	line += vectorText(mirrored(v.Normal));
	line += colorText(v.Color);
	line += vectorText(v.TCoords);
	if (type == video::EVT_2TCOORDS)
	{
		line += L" ";
		line += vectorText(v.TCoords2);
	}
	else if (type == video::EVT_TANGENTS)
	{
		line += L" ";
		line += vectorText(mirrored(v.Tangent));
		line += L" ";
		line += vectorText(mirrored(v.Binormal));
	}
	return line;
}

//! Index k of the buffer as the file holds it: each whole triangle with its last two corners exchanged.
u32 fileIndex(const IMeshBuffer& buffer, u32 k)
{
	const u32 wholeTriangleIndices = buffer.getIndexCount() / 3 * 3;
	if (k < wholeTriangleIndices && k % 3 != 0)
		k += k % 3 == 1 ? 1 : -1;
	return readIndex(buffer, k);
}

bool indicesFitSixteenBits(const IMeshBuffer& buffer)
{
	for (u32 k = 0; k < buffer.getIndexCount(); ++k)
		if (readIndex(buffer, k) > 0xFFFF)
			return false;
	return true;
}
} // namespace

CZirAruvWriter::CZirAruvWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : VideoDriver(driver), FileSystem(fileSystem)
{
	if (VideoDriver)
		VideoDriver->grab();
	if (FileSystem)
		FileSystem->grab();
}

CZirAruvWriter::~CZirAruvWriter()
{
	if (VideoDriver)
		VideoDriver->drop();
	if (FileSystem)
		FileSystem->drop();
}

bool CZirAruvWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	// The caller gives a mesh; only the file is checked.
	if (!file)
		return false;
	return writeXMLMeshDocument(FileSystem, file, Writer, [&] {
		Writer->writeElement(L"mesh", false, L"xmlns", zirAruv::NamespaceURI, L"version", L"1.0");
		Writer->writeLineBreak();
		core::stringw comment(L" This file contains a static mesh in the Dazizido Engine format with ");
		comment += core::stringw(mesh->getMeshBufferCount());
		comment += L" materials.";
		Writer->writeComment(comment.c_str());
		Writer->writeLineBreak();
		writeBoundingBox(mesh->getBoundingBox());
		Writer->writeLineBreak();

		bool whole = true;
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
			if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			{
				whole = writeMeshBuffer(*buffer) && whole;
				Writer->writeLineBreak();
			}
		Writer->writeClosingTag(L"mesh");
		return whole;
	});
}

bool CZirAruvWriter::writeMeshBuffer(const IMeshBuffer& buffer)
{
	Writer->writeElement(L"buffer", false);
	Writer->writeLineBreak();
	writeBoundingBox(buffer.getBoundingBox());
	Writer->writeLineBreak();
	writeMaterial(buffer.getMaterial());
	writeVertices(buffer);
	if (!indicesFitSixteenBits(buffer))
	{
		// Intended: corrupted data: the format's indices are 16 bits wide; a wider one was cut and named another vertex when read back.
		os::Printer::log("Could not write mesh buffer, an index does not fit 16 bits", ELL_ERROR);
		Writer->writeClosingTag(L"buffer");
		return false;
	}
	writeIndices(buffer);
	Writer->writeClosingTag(L"buffer");
	return true;
}

void CZirAruvWriter::writeBoundingBox(const core::aabbox3df& box)
{
	core::aabbox3df fileBox = box;
	CMeshFrameTurn::turnBox(fileBox);
	Writer->writeElement(L"boundingBox", true, L"minEdge", vectorText(fileBox.MinEdge).c_str(), L"maxEdge",
	                     vectorText(fileBox.MaxEdge).c_str());
}

void CZirAruvWriter::writeMaterial(const video::SMaterial& material)
{
	io::IAttributes* attributes = VideoDriver ? VideoDriver->createAttributesFromMaterial(material) : nullptr;
	if (!attributes)
		return;
	attributes->write(Writer, false, L"material");
	attributes->drop();
}

void CZirAruvWriter::writeVertices(const IMeshBuffer& buffer)
{
	// Intended: lost data: a component-array buffer was written with an empty type and no vertex lines, so that its geometry was lost from the file; it is written in the record layout its components fill.
	const video::E_VERTEX_TYPE type = writtenVertexType(buffer);
	Writer->writeElement(L"vertices", false, L"type", core::stringw(zirAruv::VertexTypeNames[type]).c_str(),
	                     L"vertexCount", core::stringw(buffer.getVertexCount()).c_str());
	Writer->writeLineBreak();
	for (u32 i = 0; i < buffer.getVertexCount(); ++i)
	{
		Writer->writeText(vertexLine(readVertex(buffer, i), type).c_str());
		Writer->writeLineBreak();
	}
	Writer->writeClosingTag(L"vertices");
	Writer->writeLineBreak();
}

void CZirAruvWriter::writeIndices(const IMeshBuffer& buffer)
{
	const u32 count = buffer.getIndexCount();
	Writer->writeElement(L"indices", false, L"indexCount", core::stringw(count).c_str());
	Writer->writeLineBreak();
	core::stringw line;
	for (u32 k = 0; k < count; ++k)
	{
		line += core::stringw(fileIndex(buffer, k));
		if (k % zirAruv::IndicesPerLine == zirAruv::IndicesPerLine - 1)
		{
			Writer->writeText(line.c_str());
			Writer->writeLineBreak();
			line = L"";
		}
		else
			line += L" ";
	}
	// The last line is ended here unless it was full; an empty list still gets its line break.
	if (count == 0 || count % zirAruv::IndicesPerLine != 0)
	{
		Writer->writeText(line.c_str());
		Writer->writeLineBreak();
	}
	Writer->writeClosingTag(L"indices");
	Writer->writeLineBreak();
}
} // namespace scene
} // namespace zaz
