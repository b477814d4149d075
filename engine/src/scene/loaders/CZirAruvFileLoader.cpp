// zaz::scene::CZirAruvFileLoader: reads the engine's mesh XML format.
#include "CZirAruvFileLoader.h"

#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "fast_atof.h"
#include "zirAruvFormat.h"

#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
bool isNamed(io::IXMLReader* reader, const c8* name) { return core::stringc(reader->getNodeName()) == name; }

bool isWhiteSpace(c8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void skipWhiteSpace(const c8** cursor)
{
	while (isWhiteSpace(**cursor))
		++*cursor;
}

void skipToken(const c8** cursor)
{
	while (**cursor && !isWhiteSpace(**cursor))
		++*cursor;
}

s32 hexDigitValue(c8 c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

//! An AARRGGBB token of up to eight hexadecimal digits; a token without one keeps color as it was.
void readColor(const c8** cursor, video::SColor& color)
{
	u32 value = 0;
	u32 digits = 0;
	for (const c8* p = *cursor; digits < 8 && hexDigitValue(*p) >= 0; ++p, ++digits)
		value = value << 4 | static_cast<u32>(hexDigitValue(*p));
	if (digits > 0)
		color.set(value);
	skipToken(cursor);
	skipWhiteSpace(cursor);
}

//! Reads count numbers, passing the white space between fields; after the record's last field the
//! white space stays, so that a reader can tell whether the text goes on.
void readNumbers(const c8** cursor, f32* out, u32 count, bool lastOfRecord)
{
	for (u32 i = 0; i < count; ++i)
	{
		out[i] = CZirAruvFileLoader::readFloat(cursor);
		if (i + 1 < count || !lastOfRecord)
			skipWhiteSpace(cursor);
	}
}

void readVector(const c8** cursor, core::vector3df& v, bool last)
{
	f32 n[3];
	readNumbers(cursor, n, 3, last);
	v.set(n[0], n[1], n[2]);
}

void readVector(const c8** cursor, core::vector2d<f32>& v, bool last)
{
	f32 n[2];
	readNumbers(cursor, n, 2, last);
	v.set(n[0], n[1]);
}

//! The fields every layout starts with: position, normal, colour, texture coordinates.
void readStandardFields(const c8** cursor, video::S3DVertex& v, video::SColor& color, bool last)
{
	readVector(cursor, v.Pos, false);
	readVector(cursor, v.Normal, false);
	readColor(cursor, color);
	v.Color = color;
	readVector(cursor, v.TCoords, last);
}

void readRecord(const c8** cursor, video::S3DVertex& v, video::SColor& color)
{
	readStandardFields(cursor, v, color, true);
}

void readRecord(const c8** cursor, video::S3DVertex2TCoords& v, video::SColor& color)
{
	readStandardFields(cursor, v, color, false);
	readVector(cursor, v.TCoords2, true);
}

void readRecord(const c8** cursor, video::S3DVertexTangents& v, video::SColor& color)
{
	readStandardFields(cursor, v, color, false);
	readVector(cursor, v.Tangent, false);
	readVector(cursor, v.Binormal, true);
}

//! At most count records, and no more room than the text can hold: the announced count is the file's
//! word, and a hostile one must not reserve memory the text does not fill.
u32 reservationFor(s32 count, u32 textLength)
{
	if (count <= 0)
		return 0;
	return core::min_(static_cast<u32>(count), textLength / 2 + 1);
}

template <class T>
void readVertexRecords(const core::stringc& text, s32 count, CMeshBuffer<T>& buffer)
{
	if (count <= 0 || text.size() == 0)
		return;
	buffer.Vertices.reallocate(buffer.Vertices.size() + reservationFor(count, text.size()));
	// A first record without a colour digit is opaque white.
	video::SColor color(0xFFFFFFFF);
	const c8* cursor = text.c_str();
	for (s32 read = 0; read < count && (read == 0 || *cursor); ++read)
	{
		skipWhiteSpace(&cursor);
		T vertex;
		readRecord(&cursor, vertex, color);
		buffer.Vertices.push_back(vertex);
	}
}

void readIndexList(const core::stringc& text, s32 count, core::array<u16>& indices)
{
	if (count <= 0)
		return;
	indices.reallocate(indices.size() + reservationFor(count, text.size()));
	const c8* cursor = text.c_str();
	for (s32 read = 0; read < count && *cursor; ++read)
	{
		skipWhiteSpace(&cursor);
		const f32 value = CZirAruvFileLoader::readFloat(&cursor);
		// What follows the number in its word is passed over; a word that is no number reads as 0.
		// Intended: unsafe input: left where it is, such a word was read again and again as another index 0, up to an announced count of billions.
		skipToken(&cursor);
		const s32 whole = value >= 2147483647.f ? 2147483647 : value <= -2147483648.f ? -2147483647 - 1 : static_cast<s32>(value);
		indices.push_back(static_cast<u16>(whole));
	}
}

//! Leaves out every triangle that names a vertex the buffer does not have, and indices that make no
//! whole triangle: drawing them would read outside the vertices. The loader writes no message.
template <class T>
void keepWholeTriangles(CMeshBuffer<T>& buffer)
{
	const u32 vertexCount = buffer.Vertices.size();
	core::array<u16>& indices = buffer.Indices;
	u32 kept = 0;
	for (u32 k = 0; k + 2 < indices.size(); k += 3)
		if (indices[k] < vertexCount && indices[k + 1] < vertexCount && indices[k + 2] < vertexCount)
		{
			indices[kept] = indices[k];
			indices[kept + 1] = indices[k + 1];
			indices[kept + 2] = indices[k + 2];
			kept += 3;
		}
	indices.set_used(kept);
}

//! The buffer a "vertices" element starts, of the layout its "type" names, and what reads its texts.
class CBufferInProgress
{
public:
	virtual ~CBufferInProgress() = default;
	virtual IMeshBuffer* buffer() = 0;
	virtual void readVertices(const core::stringc& text, s32 count) = 0;
	virtual void readIndices(const core::stringc& text, s32 count) = 0;
	virtual void finish() = 0;
};

template <class T>
class CTypedBufferInProgress : public CBufferInProgress
{
public:
	explicit CTypedBufferInProgress(const video::SMaterial& material) { Buffer->Material = material; }
	~CTypedBufferInProgress() override { Buffer->drop(); }
	IMeshBuffer* buffer() override { return Buffer; }
	void readVertices(const core::stringc& text, s32 count) override { readVertexRecords(text, count, *Buffer); }
	void readIndices(const core::stringc& text, s32 count) override { readIndexList(text, count, Buffer->Indices); }
	void finish() override
	{
		keepWholeTriangles(*Buffer);
		Buffer->recalculateBoundingBox();
	}

private:
	CMeshBuffer<T>* Buffer = new CMeshBuffer<T>();
};

CBufferInProgress* startBuffer(const core::stringc& typeName, const video::SMaterial& material)
{
	if (typeName == zirAruv::VertexTypeNames[video::EVT_STANDARD])
		return new CTypedBufferInProgress<video::S3DVertex>(material);
	if (typeName == zirAruv::VertexTypeNames[video::EVT_2TCOORDS])
		return new CTypedBufferInProgress<video::S3DVertex2TCoords>(material);
	if (typeName == zirAruv::VertexTypeNames[video::EVT_TANGENTS])
		return new CTypedBufferInProgress<video::S3DVertexTangents>(material);
	return nullptr;
}

s32 countAttribute(io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getAttributeValue(name) ? reader->getAttributeValueAsInt(name) : 0;
}
} // namespace

CZirAruvFileLoader::CZirAruvFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
}

bool CZirAruvFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (std::strstr(fileName, ".xml") || std::strstr(fileName, ".ziraruv"));
}

f32 CZirAruvFileLoader::readFloat(const c8** cursor)
{
	f32 value;
	*cursor = core::fast_atof_move(*cursor, value);
	return value;
}

IAnimatedMesh* CZirAruvFileLoader::createMesh(io::IReadFile* file)
{
	io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
	if (!reader)
		return nullptr;
	SAnimatedMesh* mesh = nullptr;
	while (!mesh && reader->read())
	{
		if (reader->getNodeType() != io::EXN_ELEMENT)
			continue;
		if (isNamed(reader, "mesh"))
			mesh = readMesh(reader);
		else
			skipSection(reader);
	}
	reader->drop();
	return mesh;
}

void CZirAruvFileLoader::skipSection(io::IXMLReader* reader)
{
	if (reader->isEmptyElement())
		return;
	for (s32 depth = 1; depth > 0 && reader->read();)
	{
		if (reader->getNodeType() == io::EXN_ELEMENT)
			++depth;
		else if (reader->getNodeType() == io::EXN_ELEMENT_END)
			--depth;
	}
}

SAnimatedMesh* CZirAruvFileLoader::readMesh(io::IXMLReader* reader)
{
	SAnimatedMesh* animated = new SAnimatedMesh();
	SMesh* mesh = new SMesh();
	animated->addMesh(mesh);
	mesh->drop();

	if (!reader->isEmptyElement())
		while (reader->read())
		{
			const io::EXML_NODE type = reader->getNodeType();
			if (type == io::EXN_ELEMENT_END && isNamed(reader, "mesh"))
				break;
			if (type != io::EXN_ELEMENT || isNamed(reader, "boundingBox"))
				continue;
			if (!isNamed(reader, "buffer"))
			{
				skipSection(reader);
				continue;
			}
			if (IMeshBuffer* buffer = readMeshBuffer(reader))
			{
				mesh->addMeshBuffer(buffer);
				buffer->drop();
			}
		}
	mesh->recalculateBoundingBox();
	animated->recalculateBoundingBox();
	return animated;
}

IMeshBuffer* CZirAruvFileLoader::readMeshBuffer(io::IXMLReader* reader)
{
	if (reader->isEmptyElement())
		return nullptr;
	video::SMaterial material;
	CBufferInProgress* inProgress = nullptr;
	s32 vertexCount = 0;
	s32 indexCount = 0;
	bool vertexText = false;
	bool indexText = false;
	// Set for a second "vertices" element, which the buffer already has: its records are not read.
	bool ignoredVertexText = false;

	while (reader->read())
	{
		const io::EXML_NODE type = reader->getNodeType();
		if (type == io::EXN_ELEMENT_END && isNamed(reader, "buffer"))
			break;
		if (type == io::EXN_ELEMENT)
		{
			if (isNamed(reader, "material"))
				readMaterial(reader, material);
			else if (isNamed(reader, "vertices"))
			{
				if (inProgress)
					ignoredVertexText = true;
				else
				{
					inProgress = startBuffer(core::stringc(reader->getAttributeValue(L"type")), material);
					vertexCount = countAttribute(reader, L"vertexCount");
				}
				vertexText = true;
			}
			else if (isNamed(reader, "indices"))
			{
				indexCount = countAttribute(reader, L"indexCount");
				indexText = true;
			}
		}
		else if (type == io::EXN_TEXT && (vertexText || indexText))
		{
			const core::stringc text(reader->getNodeData());
			if (vertexText)
			{
				if (inProgress && !ignoredVertexText)
					inProgress->readVertices(text, vertexCount);
				vertexText = false;
				ignoredVertexText = false;
			}
			else
			{
				if (inProgress)
					inProgress->readIndices(text, indexCount);
				indexText = false;
			}
		}
	}
	if (!inProgress)
		return nullptr;
	inProgress->finish();
	IMeshBuffer* buffer = inProgress->buffer();
	buffer->grab();
	delete inProgress;
	return buffer;
}

void CZirAruvFileLoader::readMaterial(io::IXMLReader* reader, video::SMaterial& material)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(driver);
	attributes->read(reader, true, L"material");
	if (driver)
		driver->fillMaterialStructureFromAttributes(material, attributes);
	attributes->drop();
}
} // namespace scene
} // namespace zaz
