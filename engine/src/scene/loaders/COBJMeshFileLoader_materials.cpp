// zaz::scene::COBJMeshFileLoader: MTL material libraries and their texture maps.
#include "COBJMeshFileLoader.h"

#include "../../io/towardZero.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "objTextScanning.h"

#include <cstring>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
using namespace objText;

// The kind decides which texture slot and material type readTextures sets.
enum E_MAP_KIND
{
	EMK_DIFFUSE,
	EMK_BUMP,
	EMK_OPACITY,
	EMK_REFLECTION
};

bool startsWith(const core::stringc& text, const c8* prefix)
{
	const u32 length = static_cast<u32>(std::strlen(prefix));
	return text.size() >= length && std::strncmp(text.c_str(), prefix, length) == 0;
}

bool startsWith(const c8* p, const c8* end, const c8* prefix)
{
	// The end is tested before each character is read, so text shorter than the prefix gives false
	// instead of reading past the buffer.
	for (; *prefix; ++prefix, ++p)
		if (p == end || *p != *prefix)
			return false;
	return true;
}

// The keyword is matched by prefix at the start of the line; a map that is not bump, opacity or
// reflection, such as map_Kd, counts as diffuse.
E_MAP_KIND mapKindOf(const c8* p, const c8* end)
{
	if (startsWith(p, end, "map_bump") || startsWith(p, end, "bump"))
		return EMK_BUMP;
	if (startsWith(p, end, "map_d"))
		return EMK_OPACITY;
	if (startsWith(p, end, "map_refl"))
		return EMK_REFLECTION;
	return EMK_DIFFUSE;
}

bool startsWithDigit(const core::stringc& word) { return word.size() && word[0] >= '0' && word[0] <= '9'; }

//! Three numbers in 0..1 to R, G, B in 0..255; alpha 255.
video::SColor readColor(const c8*& p, const c8* end)
{
	u32 channels[3];
	for (u32& channel : channels)
		channel = io::lowByteTowardZero(numberOf(nextWord(p, end)) * 255.f);
	return video::SColor(255, channels[0], channels[1], channels[2]);
}

//! The alpha of an opacity value, with the transparent type when it is below 1.
void setOpacity(video::SMaterial& material, f32 opacity)
{
	// Only the alpha is replaced, so the red, green and blue of an earlier Kd line survive.
	video::SColor diffuse = material.DiffuseColor;
	diffuse.setAlpha(io::lowByteTowardZero(opacity * 255.f));
	material.setDiffuseColor(diffuse);
	// An opacity of 1 or more leaves the material type as it was.
	if (opacity < 1.f)
		material.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	material.checkIfDiffuseIsBatchable();
}

//! The whole file as text; empty when it cannot be read.
std::vector<c8> wholeText(io::IReadFile* file)
{
	const long size = file->getSize();
	if (size <= 0)
		return {};
	std::vector<c8> text(static_cast<size_t>(size) + 1, '\0');
	const s32 read = file->read(text.data(), static_cast<u32>(size));
	// A short read keeps just the bytes that arrived, and a failed one leaves the text empty.
	text.resize(read > 0 ? static_cast<size_t>(read) : 0);
	return text;
}
} // namespace

void COBJMeshFileLoader::readMTL(const core::stringc& fileName, const core::stringc& folder)
{
	if (!FileSystem)
		return;
	// The name is tried as written first, then inside the given folder.
	io::IReadFile* file = FileSystem->existFile(fileName) ? FileSystem->createAndOpenFile(fileName.c_str())
	                                                      : FileSystem->createAndOpenFile((folder + fileName).c_str());
	if (!file)
		return;
	const std::vector<c8> text = wholeText(file);
	file->drop();

	const c8* p = text.data();
	const c8* const end = p + text.size();
	SObjMtl* current = nullptr;
	// The cases move p along their line as they read words, and goNextLine goes on from wherever
	// they stopped.
	for (; p != end; p = goNextLine(p, end))
	{
		if (p[0] == 'n') // newmtl
		{
			// A record is listed only when the next newmtl begins, so the last one is pushed after
			// the loop.
			if (current)
				RecordList.push_back(current);
			current = new SObjMtl();
			current->MtlName = nextWord(p, end);
			continue;
		}
		// Lines before the first newmtl have no material to change.
		if (!current)
			continue;
		video::SMaterial& material = current->material();
		// The last character of the text has no successor; the zero matches none of the letters
		// tested below.
		const c8 second = p + 1 != end ? p[1] : '\0';
		switch (p[0])
		{
		case 'N':
			// Scales the exponent by 0.128: Ns 1000 becomes a shininess of 128.
			if (second == 's')
				material.setShininess(numberOf(nextWord(p, end)) * 0.128f);
			break;
		case 'K':
			if (second == 'a')
				material.setAmbientColor(readColor(p, end));
			else if (second == 'd')
				material.setDiffuseColor(readColor(p, end));
			else if (second == 's')
				material.setSpecularColor(readColor(p, end));
			else if (second == 'e')
				material.setEmissiveColor(readColor(p, end));
			material.checkIfDiffuseIsBatchable();
			break;
		case 'T':
			if (second == 'f')
			{
				// The three filter values are averaged into one opacity: 0.25 0.5 0.75 gives 0.5,
				// which also makes the material transparent.
				f32 sum = 0.f;
				for (int i = 0; i < 3; ++i)
					sum += numberOf(nextWord(p, end));
				setOpacity(material, sum / 3.f);
			}
			break;
		case 'd':
			setOpacity(material, numberOf(nextWord(p, end)));
			break;
		case 'b':
		case 'm':
			p = readTextures(p, end, current, folder);
			break;
		default: // illum, Ni, Tr and anything unknown change nothing
			break;
		}
	}
	if (current)
		RecordList.push_back(current);
}

const c8* COBJMeshFileLoader::readTextures(const c8* p, const c8* end, SObjMtl* record, const core::stringc& folder)
{
	// The kind has to be taken first, because nextWord moves p off the keyword.
	const E_MAP_KIND kind = mapKindOf(p, end);
	video::SMaterial& material = record->material();
	bool clamp = false;
	core::stringc word = nextWord(p, end);
	// Each branch reads its option's values and the end of the loop fetches the next word, so the
	// loop leaves the file name in word. Longer names such as -texres and -type must be tested
	// before -t, which is a prefix of both.
	while (startsWith(word, "-"))
	{
		if (startsWith(word, "-bm"))
			material.setMaterialTypeParam(0, numberOf(nextWord(p, end)));
		else if (startsWith(word, "-blendu") || startsWith(word, "-blendv") || startsWith(word, "-cc") ||
		         startsWith(word, "-texres") || startsWith(word, "-type"))
			nextWord(p, end);
		else if (startsWith(word, "-clamp"))
			clamp = nextWord(p, end) != "off";
		else if (startsWith(word, "-mm"))
		{
			nextWord(p, end);
			nextWord(p, end);
		}
		else if (startsWith(word, "-o") || startsWith(word, "-s") || startsWith(word, "-t"))
		{
			// One value, then up to two more that are numbers; a word that is not is the next option or
			// the name.
			nextWord(p, end);
			// For "-s 2 2 1 wood.png" the first 2 is dropped, the loop passes 2 and 1, and word
			// ends as wood.png. The continue is needed because word is already the next one to
			// examine; reading another would lose the name.
			word = nextWord(p, end);
			for (int more = 0; more < 2 && startsWithDigit(word); ++more)
				word = nextWord(p, end);
			continue;
		}
		word = nextWord(p, end);
	}
	// A bump line may give its strength as a bare number before the name, as in "bump 0.5
	// wall.png". Other kinds skip this test, so a diffuse map named 2wood.png keeps its name.
	if (kind == EMK_BUMP && startsWithDigit(word))
	{
		material.setMaterialTypeParam(0, numberOf(word));
		word = nextWord(p, end);
	}
	word.replace('\\', '/');

	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// Without a driver, a name or a texture the material keeps its colour, type and texture slots.
	if (!driver || word.size() == 0)
		return p;
	video::ITexture* texture =
	    FileSystem && FileSystem->existFile(word) ? driver->getTexture(word) : driver->getTexture(folder + word);
	if (!texture)
		return p;
	if (clamp)
	{
		// Wrapping is set on the texture itself, so it holds for every material that shares this
		// texture object.
		texture->setWrapS(video::ETC_CLAMP);
		texture->setWrapT(video::ETC_CLAMP);
	}
	switch (kind)
	{
	case EMK_DIFFUSE:
		material.setTexture(0, texture);
		break;
	case EMK_BUMP:
		// The height picture is turned into a normal map before use and goes to slot 1, leaving
		// slot 0 to the diffuse map.
		driver->makeNormalMapTexture(texture, 6.0f);
		material.setTexture(1, texture);
		material.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
		material.setMaterialTypeParam(0, 0.035f);
		break;
	case EMK_OPACITY:
		// Opacity and diffuse maps share slot 0, so the later line wins.
		material.setTexture(0, texture);
		material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		break;
	case EMK_REFLECTION:
		break;
	}
	video::SColor diffuse = material.DiffuseColor;
	// White keeps the diffuse colour from tinting the picture; the alpha is carried over so that
	// an earlier d or Tf line still counts.
	material.setDiffuseColor(video::SColor(diffuse.getAlpha(), 255, 255, 255));
	material.checkIfDiffuseIsBatchable();
	return p;
}
} // namespace scene
} // namespace zaz
