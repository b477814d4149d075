// The text of a DeleD map file: lines of ';'-separated fields, read through a line list that never
// lets a count or an index reach past the lines or fields the file has.
#include "dmfFile.h"

#include "../../io/attributeText.h"
#include "fast_atof.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace zaz
{
namespace scene
{
namespace dmf
{
namespace
{
const c8* const Signature = "DeleD Map File";
const f32 OldestVersion = 0.91f;

bool isTrimmed(c8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(const std::string& text)
{
	size_t begin = 0, end = text.size();
	while (begin < end && isTrimmed(text[begin]))
		++begin;
	while (end > begin && isTrimmed(text[end - 1]))
		--end;
	return text.substr(begin, end - begin);
}

//! Field i of a list, empty past its end.
const std::string& field(const StringList& fields, size_t i)
{
	static const std::string none;
	return i < fields.size() ? fields[i] : none;
}

s32 readInt(const std::string& text) { return io::decimalTextToInt(text.c_str()); }

bool isBlank(c8 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

//! The decimal number a field begins with, blanks and one sign before it; 0 when it begins with none.
//! Hexadecimal numbers, infinities and not-a-numbers are no decimal numbers: unlike strtof, they read 0,
//! whatever the process's locale.
f32 readFloat(const std::string& text)
{
	const c8* p = text.c_str();
	while (isBlank(*p))
		++p;
	const bool negative = *p == '-';
	if (*p == '-' || *p == '+')
		++p;
	if (*p != '.' && (*p < '0' || *p > '9'))
		return 0.f;
	const f32 value = core::decimalFloat(p);
	return negative ? -value : value;
}

StringList fieldsOf(const StringList& lines, size_t line) { return SubdivideString(field(lines, line), ';'); }

//! True for an object line of a water object: named "water" or "water_..." with field 2 exactly "0".
bool isWaterObject(const StringList& objectLine)
{
	return field(SubdivideString(field(objectLine, 0), '_'), 0) == "water" && field(objectLine, 2) == "0";
}

struct SObjectBlock
{
	size_t FirstLine;
	bool Water;
	u32 CornerLines, Faces;
};

//! Calls visit with every object block in order; false when a block runs past the end of the file.
//! end is set to the line after the last block.
bool walkObjects(const StringList& lines, const std::function<bool(const SObjectBlock&)>& visit, size_t& end)
{
	const s32 materials = std::max(readInt(field(lines, 3)), 0);
	const s32 objects = readInt(field(lines, 4 + size_t(materials)));
	size_t line = 5 + size_t(materials);
	for (s32 o = 0; o < objects; ++o)
	{
		if (line + 2 > lines.size())
			return false;
		SObjectBlock block{line, isWaterObject(fieldsOf(lines, line)), 0, 0};
		const s32 corners = readInt(lines[line + 1]);
		if (corners < 0 || size_t(corners) > lines.size() - line - 2)
			return false;
		block.CornerLines = u32(corners);
		const size_t faceCountLine = line + 2 + block.CornerLines;
		const s32 faces = readInt(field(lines, faceCountLine));
		if (faceCountLine >= lines.size() || faces < 0 || size_t(faces) > lines.size() - faceCountLine - 1)
			return false;
		block.Faces = u32(faces);
		if (!visit(block))
			return false;
		line = faceCountLine + 1 + block.Faces;
	}
	end = line;
	return true;
}

//! The signature and a version of at least 0.91; version is set when the signature matches.
bool isKnownFile(const StringList& lines, f32& version)
{
	if (field(fieldsOf(lines, 0), 0) != Signature)
		return false;
	version = readFloat(field(SubdivideString(field(SubdivideString(field(lines, 1), ' '), 1), ';'), 0));
	return version >= OldestVersion;
}

//! Calls visit with the fields of every light line after the object blocks; false as walkObjects.
bool walkLights(const StringList& lines, const std::function<void(const StringList&)>& visit)
{
	size_t end = 0;
	if (!walkObjects(lines, [](const SObjectBlock&) { return true; }, end))
		return false;
	const s32 lights = readInt(field(lines, end));
	for (s32 l = 0; l < lights && end + 1 + size_t(l) < lines.size(); ++l)
		visit(fieldsOf(lines, end + 1 + size_t(l)));
	return true;
}

//! A type 1 light whose flag word begins with "dynamic".
bool isDynamicLight(const StringList& light)
{
	return readInt(field(light, 0)) == 1 && field(SubdivideString(field(light, 18), '_'), 0) == "dynamic";
}

//! An 8-bit colour channel of a light line as a float.
f32 lightChannel(const StringList& light, size_t i) { return f32(readInt(field(light, i)) & 0xff) / 255.f; }

//! The last piece of a Windows path.
std::string baseName(const std::string& path)
{
	const StringList pieces = SubdivideString(path, '\\');
	return pieces.empty() ? "" : pieces.back();
}

//! Appends the faces of one object block and their corners; false when a face names a corner line
//! outside the block or has more corners than fields.
bool readBlockFaces(const StringList& lines, const SObjectBlock& block, std::vector<SVert>& corners,
                    std::vector<SFace>& faces)
{
	const size_t firstCornerLine = block.FirstLine + 2;
	const size_t firstFace = firstCornerLine + block.CornerLines + 1;
	for (u32 f = 0; f < block.Faces; ++f)
	{
		const StringList fields = fieldsOf(lines, firstFace + f);
		const s32 n = readInt(field(fields, 0));
		if (n < 0 || size_t(n) > fields.size())
			return false;
		faces.push_back({u32(corners.size()), u32(n), u32(readInt(field(fields, 1)))});
		// The light map coordinates are the line's last 2n fields.
		const size_t lightmapFields = 2 * size_t(n) <= fields.size() ? fields.size() - 2 * size_t(n) : 0;
		for (s32 k = 0; k < n; ++k)
		{
			const s32 cornerLine = readInt(field(fields, 2 + size_t(k)));
			if (cornerLine < 0 || u32(cornerLine) >= block.CornerLines)
				return false;
			const StringList xyz = fieldsOf(lines, firstCornerLine + size_t(cornerLine));
			SVert v;
			v.Position = core::vector3df(readFloat(field(xyz, 0)), readFloat(field(xyz, 1)), -readFloat(field(xyz, 2)));
			v.TexCoord = core::vector2df(readFloat(field(fields, size_t(n) + 2 + 2 * size_t(k))),
			                             readFloat(field(fields, size_t(n) + 3 + 2 * size_t(k))));
			v.LightmapCoord = core::vector2df(readFloat(field(fields, lightmapFields + 2 * size_t(k))),
			                                  readFloat(field(fields, lightmapFields + 2 * size_t(k) + 1)));
			corners.push_back(v);
		}
	}
	return true;
}
} // namespace

StringList makeLineList(const std::string& text)
{
	// Intended: wrong result: a line keeps its last character whatever ends it; dropping the one before each line feed cut the last digit off every line of a map saved with LF ends, and the last character off a final line without one.
	const std::string content = text.substr(0, text.find('\0'));
	StringList lines;
	size_t start = 0;
	for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', start))
	{
		lines.push_back(trimmed(content.substr(start, at - start)));
		start = at + 1;
	}
	if (start < content.size())
		lines.push_back(trimmed(content.substr(start)));
	return lines;
}

StringList SubdivideString(const std::string& text, char separator)
{
	StringList pieces;
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find(separator, start);
		if (end == std::string::npos)
			end = text.size();
		pieces.push_back(trimmed(text.substr(start, end - start)));
		start = end + 1;
	}
	return pieces;
}

u32 axtoi(const std::string& text)
{
	unsigned int value = 0;
	return std::sscanf(text.c_str(), "%x", &value) == 1 ? u32(value) : 0;
}

bool GetDMFHeader(const StringList& lines, SHeader& header)
{
	if (!isKnownFile(lines, header.Version))
		return false;
	const StringList nameLine = fieldsOf(lines, 2);
	header.Name = field(nameLine, 0);
	header.AmbientColor = video::SColor(axtoi(field(nameLine, 1)));
	header.ShadowPercent = readFloat(field(nameLine, 2));
	header.MaterialCount = readInt(field(lines, 3));
	header.ObjectCount = readInt(field(lines, 4 + size_t(std::max(header.MaterialCount, 0))));
	header.VertexCount = header.FaceCount = header.WaterVertexCount = header.WaterFaceCount = 0;
	header.LightCount = 0;
	// Objects that run past the end are counted as far as they go: GetDMFVerticesFaces refuses them.
	size_t end = 0;
	walkObjects(
	    lines,
	    [&](const SObjectBlock& block) {
		    s32& faces = block.Water ? header.WaterFaceCount : header.FaceCount;
		    s32& corners = block.Water ? header.WaterVertexCount : header.VertexCount;
		    faces += s32(block.Faces);
		    const size_t firstFace = block.FirstLine + 3 + block.CornerLines;
		    // Intended: unsafe input: the corner counts hostile face lines claim wrapped their sum; it stops at the largest.
		    s64 sum = corners;
		    for (u32 f = 0; f < block.Faces; ++f)
			    sum = std::min<s64>(sum + std::max(readInt(lines[firstFace + f]), 0), INT32_MAX);
		    corners = s32(sum);
		    return true;
	    },
	    end);
	walkLights(lines, [&](const StringList& light) {
		if (isDynamicLight(light))
			++header.LightCount;
	});
	return true;
}

bool GetDMFMaterials(const StringList& lines, std::vector<SMaterial>& materials, s32 count, bool useMaterialDirs)
{
	materials.clear();
	for (s32 i = 0; i < count && 4 + size_t(i) < lines.size(); ++i)
	{
		const StringList fields = fieldsOf(lines, 4 + size_t(i));
		SMaterial m;
		m.MaterialIndex = u32(i);
		m.FourthFieldValue = readInt(field(fields, 3));
		const StringList texture = SubdivideString(field(fields, 5), ',');
		m.TextureKind = readInt(field(texture, 0));
		m.TextureName = field(texture, 1);
		std::replace(m.TextureName.begin(), m.TextureName.end(), '\\', '/');
		m.BlendMode = readInt(field(texture, 2));
		if (fields.size() < 9)
			m.LightmapKind = 1;
		else
		{
			const StringList lightmap = SubdivideString(fields.back(), ',');
			m.LightmapKind = readInt(field(lightmap, 0));
			m.LightmapName = field(lightmap, 1);
			if (!useMaterialDirs)
				m.LightmapName = baseName(m.LightmapName);
		}
		materials.push_back(m);
	}
	return true;
}

bool GetDMFVerticesFaces(const StringList& lines, std::vector<SVert>& corners, std::vector<SFace>& faces)
{
	size_t end = 0;
	return walkObjects(
	    lines, [&](const SObjectBlock& block) { return block.Water || readBlockFaces(lines, block, corners, faces); },
	    end);
}

bool GetDMFLights(const StringList& lines, std::vector<SLight>& lights)
{
	f32 version = 0.f;
	return isKnownFile(lines, version) && walkLights(lines, [&](const StringList& light) {
		       if (!isDynamicLight(light))
			       return;
		       SLight l;
		       l.Radius = readFloat(field(light, 4));
		       l.Position = core::vector3df(readFloat(field(light, 5)), readFloat(field(light, 6)),
		                                    -readFloat(field(light, 7)));
		       l.DiffuseColor = video::SColorf(lightChannel(light, 10), lightChannel(light, 11), lightChannel(light, 12), 1.f);
		       l.SpecularColor = video::SColorf(lightChannel(light, 13), lightChannel(light, 14), lightChannel(light, 15), 1.f);
		       lights.push_back(l);
	       });
}

bool GetDMFWaterPlanes(const StringList& lines, std::vector<SWaterPlane>& planes, std::vector<SVert>& corners,
                     std::vector<SFace>& faces)
{
	f32 version = 0.f;
	if (!isKnownFile(lines, version))
		return false;
	// The wave parameters carry over from one water object to the next.
	s32 ints[2] = {40, 40};
	f32 floats[3] = {3.f, 300.f, 80.f};
	size_t end = 0;
	return walkObjects(
	    lines,
	    [&](const SObjectBlock& block) {
		    if (!block.Water)
			    return true;
		    const StringList params = SubdivideString(field(fieldsOf(lines, block.FirstLine), 7), ',');
		    for (size_t i = 0; i < 2; ++i)
			    if (const s32 value = readInt(field(params, i)))
				    ints[i] = value;
		    for (size_t i = 0; i < 3; ++i)
			    if (const f32 value = readFloat(field(params, 2 + i)))
				    floats[i] = value;
		    SWaterPlane plane;
		    plane.FaceCount = block.Faces;
		    plane.FirstFace = u32(faces.size());
		    plane.ParamInt1 = ints[0];
		    plane.ParamInt2 = ints[1];
		    plane.ParamFloat1 = floats[0];
		    plane.ParamFloat2 = floats[1];
		    plane.ParamFloat3 = floats[2];
		    planes.push_back(plane);
		    return readBlockFaces(lines, block, corners, faces);
	    },
	    end);
}

bool GetDMFWaterMaterials(const StringList& lines, std::vector<SMaterial>& materials, s32 count)
{
	f32 version = 0.f;
	if (!isKnownFile(lines, version))
		return false;
	for (s32 i = 0; i < count && 4 + size_t(i) < lines.size(); ++i)
	{
		if (materials.size() <= size_t(i))
			materials.resize(size_t(i) + 1);
		SMaterial& m = materials[size_t(i)];
		const StringList fields = fieldsOf(lines, 4 + size_t(i));
		m.MaterialIndex = u32(i);
		const StringList texture = SubdivideString(field(fields, 5), ',');
		m.TextureKind = readInt(field(texture, 0));
		m.TextureName = baseName(field(texture, 1));
		if (fields.size() == 7)
		{
			const StringList lightmap = SubdivideString(field(fields, 6), ',');
			m.LightmapKind = readInt(field(lightmap, 0));
			m.LightmapName = baseName(field(lightmap, 1));
		}
		else
		{
			m.LightmapKind = 1;
			m.LightmapName = "FFFFFFFF";
		}
	}
	return true;
}
} // namespace dmf
} // namespace scene
} // namespace zaz
