// zaz::scene::CSTLMeshFileLoader: STL in its text ("solid" ... "endsolid") and binary forms.
#include "CSTLMeshFileLoader.h"

#include "../../io/littleEndian.h"
#include "CMeshBuffer.h"
#include "IReadFile.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "fast_atof.h"

#include <cstring>
#include <string>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
const long BinaryHeaderSize = 80;
const long BinaryFacetSize = 50;
const long BinaryFirstFacet = BinaryHeaderSize + 4;
//! A 16-bit index addresses 65,536 vertices: a buffer takes whole facets up to that.
const u32 VerticesPerBuffer = 65535 / 3 * 3;

struct SFacet
{
	core::vector3df Normal;
	core::vector3df Corners[3];
	video::SColor Colour{255, 255, 255, 255};
};

core::vector3df littleVector(const u8* p)
{
	return {io::readF32LE(p), io::readF32LE(p + 4), io::readF32LE(p + 8)};
}

//! A 5-bit channel widened to 8 bits so that 0 stays 0 and 31 becomes 255.
u32 widened(u32 fiveBits) { return (fiveBits << 3) | (fiveBits >> 2); }

//! White, or the colour of bits 0-14 (red 10-14, green 5-9, blue 0-4) when bit 15 says it is set.
video::SColor attributeColour(u32 word)
{
	if (!(word & 0x8000))
		return video::SColor(255, 255, 255, 255);
	return video::SColor(255, widened((word >> 10) & 31), widened((word >> 5) & 31), widened(word & 31));
}

bool isSpace(c8 c) { return c == ' ' || (c >= 9 && c <= 13); }

//! The text form's tokens over the whole file in memory.
class CTextScanner
{
public:
	explicit CTextScanner(const std::string& text) : Text(text) {}

	void skipFirstLine()
	{
		while (At < Text.size() && Text[At] != '\n' && Text[At] != '\r')
			++At;
		if (At < Text.size())
			++At;
	}

	std::string nextToken()
	{
		while (At < Text.size() && isSpace(Text[At]))
			++At;
		const size_t start = At;
		while (At < Text.size() && !isSpace(Text[At]))
			++At;
		return Text.substr(start, At - start);
	}

	bool expect(const c8* keyword) { return nextToken() == keyword; }

	//! Three numbers; a token that is no number reads as 0, as it always has.
	core::vector3df nextVector()
	{
		f32 v[3];
		// Intended: wrong result: exponents as exporters write them (1e3, 1.5E-2, -2.5e+01) are read whole, instead of a number ending at its 'E', its '+' or an 'e' after no point as 1, 1.5 or -2.5.
		for (f32& value : v)
			value = core::decimalFloat(nextToken().c_str());
		return {v[0], v[1], v[2]};
	}

	bool atEnd() const { return At >= Text.size(); }

private:
	const std::string& Text;
	size_t At = 0;
};

//! Text facets until "endsolid" or the end of the file; false on a token out of place.
bool readTextFacets(const std::string& text, std::vector<SFacet>& facets)
{
	CTextScanner scanner(text);
	scanner.skipFirstLine();
	while (!scanner.atEnd())
	{
		// Intended: wrong result: a file that ends after a whole facet without "endsolid" failed as soon as two or more blanks followed; it keeps its facets.
		const std::string first = scanner.nextToken();
		if (first == "endsolid" || first.empty())
			return true;
		SFacet facet;
		if (first != "facet" || !scanner.expect("normal"))
			return false;
		facet.Normal = scanner.nextVector();
		if (!scanner.expect("outer") || !scanner.expect("loop"))
			return false;
		for (core::vector3df& corner : facet.Corners)
		{
			if (!scanner.expect("vertex"))
				return false;
			corner = scanner.nextVector();
		}
		if (!scanner.expect("endloop") || !scanner.expect("endfacet"))
			return false;
		facets.push_back(facet);
	}
	return true;
}

//! Every whole 50-byte facet after the header, whatever the facet count says.
// Intended: wrong result: a cut last facet is left out rather than filled with the one before it.
void readBinaryFacets(const std::string& bytes, std::vector<SFacet>& facets)
{
	const u8* data = reinterpret_cast<const u8*>(bytes.data());
	const size_t count = (bytes.size() - BinaryFirstFacet) / BinaryFacetSize;
	facets.reserve(count);
	for (size_t i = 0; i < count; ++i)
	{
		const u8* p = data + BinaryFirstFacet + i * BinaryFacetSize;
		SFacet facet;
		facet.Normal = littleVector(p);
		for (u32 c = 0; c < 3; ++c)
			facet.Corners[c] = littleVector(p + 12 + 12 * c);
		facet.Colour = attributeColour(u32(p[48]) | u32(p[49]) << 8);
		facets.push_back(facet);
	}
}

//! Binary files may begin their header with "solid" too: such a file is told apart from text by its
//! length matching the facet count it holds.
bool isTextForm(const std::string& bytes)
{
	// Intended: wrong result: a binary file whose header begins with "solid", as exporters often write it, is read as the binary file it is instead of failing as text.
	if (bytes.compare(0, 5, "solid") != 0)
		return false;
	if (bytes.size() < size_t(BinaryFirstFacet))
		return true;
	const u64 count = io::readU32LE(reinterpret_cast<const u8*>(bytes.data()) + BinaryHeaderSize);
	return u64(BinaryFirstFacet) + count * BinaryFacetSize != bytes.size();
}

bool readWholeFile(io::IReadFile* file, std::string& bytes)
{
	const long size = file->getSize();
	if (size < 0 || !file->seek(0))
		return false;
	bytes.resize(size_t(size));
	return size == 0 || file->read(&bytes[0], u32(size)) == s32(size);
}

//! The facets in file order, three vertices each, in as many buffers as 16-bit indices need.
SMesh* buildMesh(const std::vector<SFacet>& facets)
{
	SMesh* mesh = new SMesh();
	CMeshBuffer<video::S3DVertex>* buffer = nullptr;
	auto startBuffer = [&] {
		buffer = new CMeshBuffer<video::S3DVertex>();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	};
	startBuffer();
	for (const SFacet& facet : facets)
	{
		// Intended: wrong result: past 65,535 vertices the facets go on in another buffer, instead of 16-bit indices wrapping onto the first facets' vertices.
		if (buffer->Vertices.size() >= VerticesPerBuffer)
			startBuffer();
		for (const core::vector3df& corner : facet.Corners)
		{
			buffer->Indices.push_back(u16(buffer->Vertices.size()));
			buffer->Vertices.push_back(
			    video::S3DVertex(corner, facet.Normal, facet.Colour, core::vector2d<f32>(0.f, 0.f)));
		}
	}
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		mesh->getMeshBuffer(b)->recalculateBoundingBox();
	mesh->recalculateBoundingBox();
	return mesh;
}
} // namespace

bool CSTLMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && std::strstr(fileName, ".stl");
}

IAnimatedMesh* CSTLMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::string bytes;
	if (!file || file->getSize() < 6 || !readWholeFile(file, bytes))
		return nullptr;
	std::vector<SFacet> facets;
	if (isTextForm(bytes))
	{
		if (!readTextFacets(bytes, facets))
			return nullptr;
	}
	else if (bytes.size() >= size_t(BinaryFirstFacet))
		readBinaryFacets(bytes, facets);

	SMesh* mesh = buildMesh(facets);
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, EAMT_OBJ);
	mesh->drop();
	return animated;
}
} // namespace scene
} // namespace zaz
