// zaz::scene::COgreMeshFileLoader: the material script beside a mesh file, and the buffers' materials.
#include "COgreMeshFileLoader.h"

#include "../../io/attributeText.h"
#include "../../io/towardZero.h"
#include "IFileSystem.h"
#include "IMeshBuffer.h"
#include "IReadFile.h"
#include "IVideoDriver.h"
#include "fast_atof.h"
#include "osPrinter.h"

#include <string>

namespace zaz
{
namespace scene
{
namespace
{
//! The tokens of a script: runs of characters between white space, "//" comments counting as white space.
class SScriptTokens
{
public:
	explicit SScriptTokens(std::string text) : Text(std::move(text)) {}

	bool atEnd() const { return Pos >= Text.size(); }

	//! The next token; with sameLine set, an empty one when the line ends first (its break stays unread).
	core::stringc next(bool sameLine = false)
	{
		while (Pos < Text.size())
		{
			const char c = Text[Pos];
			if (c == '/' && Pos + 1 < Text.size() && Text[Pos + 1] == '/')
			{
				while (Pos < Text.size() && Text[Pos] != '\n')
					++Pos;
			}
			else if (c == '\n' && sameLine)
				return core::stringc();
			else if (isSpace(c))
				++Pos;
			else
				break;
		}
		// The token's bytes are taken at once: appended one by one, each would copy the token so far.
		const size_t start = Pos;
		while (Pos < Text.size() && !isSpace(Text[Pos]))
			++Pos;
		return core::stringc(Text.data() + start, u32(Pos - start));
	}
	//! The next token's number; a token that is no number reads 0.
	f32 number(bool sameLine = false) { return numberOf(next(sameLine)); }
	static f32 numberOf(const core::stringc& token)
	{
		// Intended: wrong result: exponents as exporters write them (1e3, 1.5E-2, -2.5e+01) are read whole, instead of a number ending at its 'E', its '+' or an 'e' after no point as 1, 1.5 or -2.5.
		return core::decimalFloat(token.c_str());
	}
	//! The next token as a decimal integer, as a 32-bit strtol reads it.
	s32 integer() { return io::decimalTextToInt(next().c_str()); }
	bool on() { return next() == "on"; }

private:
	static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

	std::string Text;
	size_t Pos = 0;
};

u32 colorByte(f32 value) { return value > 0 ? io::lowByteTowardZero(value * 255.f) : 0; }

//! A colour line: red, green, blue and an optional alpha on the same line (1 without). False for
//! "vertexcolour", which leaves the colour as it is.
bool readColor(SScriptTokens& tokens, video::SColor& color)
{
	const core::stringc first = tokens.next();
	if (first == "vertexcolour")
		return false;
	const f32 red = SScriptTokens::numberOf(first);
	const f32 green = tokens.number(), blue = tokens.number();
	const core::stringc alphaToken = tokens.next(true);
	const f32 alpha = alphaToken.size() != 0 ? SScriptTokens::numberOf(alphaToken) : 1.f;
	// Intended: wrong result: an explicit 0 0 0 stays black; read as white, the "emissive 0 0 0" that exporters write lit the whole mesh white.
	color = video::SColor(colorByte(alpha), colorByte(red), colorByte(green), colorByte(blue));
	return true;
}

//! "scene_blend" and "colour_op": a single known word sets the type; anything else is a pair of blend
//! factors, whose second word is read and which leave the type as it was.
void readBlend(SScriptTokens& tokens, video::SMaterial& material)
{
	const core::stringc word = tokens.next();
	if (word == "add")
		material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	else if (word == "modulate")
		material.setMaterialType(video::EMT_SOLID);
	else if (word == "alpha_blend")
		material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	else if (word == "colour_blend")
		material.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	else
		tokens.next();
}

void readTextureUnit(SScriptTokens& tokens, COgreMeshFileLoader::OgrePass& pass)
{
	core::stringc token = tokens.next(); // the unit's name, or its "{"
	if (token != "{")
		tokens.next();
	for (token = tokens.next(); token != "}" && !tokens.atEnd(); token = tokens.next())
	{
		if (token == "texture")
		{
			pass.TextureFileName = tokens.next();
			pass.TextureType = tokens.next(true);
			pass.TextureMipMaps = tokens.next(true);
			pass.TextureAlpha = tokens.next(true);
		}
		else if (token == "texture_alias")
			pass.TextureAlias = tokens.next();
		else if (token == "colour_op")
			readBlend(tokens, pass.Material);
	}
}

void readPass(SScriptTokens& tokens, COgreMeshFileLoader::OgreTechnique& technique)
{
	technique.Passes.emplace_back();
	COgreMeshFileLoader::OgrePass& pass = technique.Passes.back();
	video::SMaterial& m = pass.Material;
	if (tokens.next() != "{")
		tokens.next(); // the pass had a name; now its "{"
	s32 depth = 1;
	while (depth > 0 && !tokens.atEnd())
	{
		const core::stringc token = tokens.next();
		video::SColor color;
		if (token == "{")
			++depth;
		else if (token == "}")
			--depth;
		else if (token == "ambient")
		{
			pass.AmbientVertexColor = !readColor(tokens, color);
			if (!pass.AmbientVertexColor)
				m.setAmbientColor(color);
		}
		else if (token == "diffuse")
		{
			pass.DiffuseVertexColor = !readColor(tokens, color);
			if (!pass.DiffuseVertexColor)
				m.setDiffuseColor(color);
		}
		else if (token == "specular")
		{
			pass.SpecularVertexColor = !readColor(tokens, color);
			if (!pass.SpecularVertexColor)
				m.setSpecularColor(color);
			m.setShininess(tokens.number());
		}
		else if (token == "emissive")
		{
			pass.EmissiveVertexColor = !readColor(tokens, color);
			if (!pass.EmissiveVertexColor)
				m.setEmissiveColor(color);
		}
		else if (token == "scene_blend")
			readBlend(tokens, m);
		else if (token == "depth_check")
		{
			m.setFlag(video::EMF_ZBUFFER, tokens.next() == "on");
			if (m.getFlag(video::EMF_ZBUFFER))
				m.setFuncs((m.Funcs & ~7u) | video::ECFN_LEQUAL);
		}
		else if (token == "depth_write")
			m.setFlag(video::EMF_ZWRITE_ENABLE, tokens.next() == "on");
		else if (token == "lighting")
			m.setFlag(video::EMF_LIGHTING, tokens.next() == "on");
		else if (token == "shading")
			m.setFlag(video::EMF_GOURAUD_SHADING, tokens.next() != "flat");
		else if (token == "polygon_mode")
			m.setFlag(video::EMF_WIREFRAME, tokens.next() != "solid");
		else if (token == "depth_func" || token == "depth_bias" || token == "cull_hardware" ||
		         token == "cull_software")
			tokens.next(); // settings the engine's materials have no place for
		else if (token == "colour_write")
			pass.ColourWrite = tokens.on();
		else if (token == "max_lights")
			pass.MaxLights = u32(tokens.integer());
		else if (token == "point_size")
			pass.PointSize = tokens.number();
		else if (token == "point_sprites")
			pass.PointSprites = tokens.on();
		else if (token == "point_size_min")
			pass.PointSizeMin = u32(tokens.integer());
		else if (token == "point_size_max")
			pass.PointSizeMax = u32(tokens.integer());
		else if (token == "alpha_rejection")
		{
			tokens.next();
			tokens.next();
		}
		else if (token == "texture_unit")
			readTextureUnit(tokens, pass);
	}
}

void readTechnique(SScriptTokens& tokens, COgreMeshFileLoader::OgreMaterial& material)
{
	material.Techniques.emplace_back();
	COgreMeshFileLoader::OgreTechnique& technique = material.Techniques.back();
	technique.Name = tokens.next();
	if (technique.Name == "{")
		technique.Name = core::stringc(std::to_string(material.Techniques.size()).c_str());
	else
		tokens.next();
	for (core::stringc token = tokens.next(); token != "}" && !tokens.atEnd(); token = tokens.next())
	{
		if (token == "pass")
			readPass(tokens, technique);
		else if (token == "scheme" || token == "lod_index")
			tokens.next();
	}
}
} // namespace

void COgreMeshFileLoader::loadMaterials(const core::stringc& meshFileName)
{
	ScriptMaterials = Materials.size();
	// x.mesh gives x.material: the name loses its last four characters (a shorter name keeps them all).
	const u32 kept = meshFileName.size() >= 4 ? meshFileName.size() - 4 : meshFileName.size();
	core::stringc scriptName = meshFileName.subString(0, static_cast<s32>(kept));
	scriptName.append("material");
	io::IReadFile* script = FileSystem ? FileSystem->createAndOpenFile(scriptName.c_str()) : nullptr;
	if (!script)
	{
		os::Printer::log("Could not load OGRE material", scriptName.c_str());
		return;
	}
	std::string text(static_cast<size_t>(script->getSize() > 0 ? script->getSize() : 0), '\0');
	const s32 read = text.empty() ? 0 : script->read(&text[0], static_cast<u32>(text.size()));
	text.resize(read > 0 ? static_cast<size_t>(read) : 0);
	script->drop();

	SScriptTokens tokens(text);
	while (!tokens.atEnd() && tokens.next() == "material")
	{
		Materials.emplace_back();
		OgreMaterial& material = Materials.back();
		material.Name = tokens.next();
		tokens.next(); // "{"
		for (core::stringc token = tokens.next(); token != "}" && !tokens.atEnd(); token = tokens.next())
		{
			if (token == "technique")
				readTechnique(tokens, material);
			else if (token == "receive_shadows")
				material.ReceiveShadows = tokens.on();
			else if (token == "transparency_casts_shadows")
				material.TransparencyCastsShadows = tokens.on();
			else if (token == "set_texture_alias")
			{
				tokens.next();
				tokens.next();
			}
			else if (token == "lod_distances")
				tokens.next();
		}
	}
}

void COgreMeshFileLoader::composeMeshBufferMaterial(IMeshBuffer* buffer, const core::stringc& name) const
{
	const OgreMaterial* material = findMaterial(name);
	if (!material)
		return;
	const OgrePass& pass = material->Techniques[0].Passes[0];
	video::SMaterial& target = buffer->getMaterial();
	target = pass.Material;
	if (pass.TextureFileName.size() == 0 || !Driver)
		return;
	video::ITexture* texture = Driver->getTexture(pass.TextureFileName);
	if (!texture)
	{
		// Scripts keep the folders of the machine they were written on: look beside the mesh.
		core::stringc file = pass.TextureFileName;
		for (c8 separator : {'\\', '/'})
		{
			const s32 at = file.findLast(separator);
			if (at >= 0)
				file = file.subString(static_cast<u32>(at) + 1, static_cast<s32>(file.size()) - at - 1);
		}
		core::stringc beside = Folder;
		beside.append('/');
		beside.append(file);
		texture = Driver->getTexture(beside);
	}
	target.setTexture(0, texture);
}

const COgreMeshFileLoader::OgreMaterial* COgreMeshFileLoader::findMaterial(const core::stringc& name) const
{
	// Materials of earlier scripts stay listed and serve the names this mesh's script does not define.
	// Intended: wrong result: the mesh's own script is searched first; searched after earlier scripts, a name they defined shadowed its own definition and the mesh got another file's material.
	auto firstIn = [&](size_t begin, size_t end) -> const OgreMaterial* {
		for (size_t i = begin; i < end; ++i)
			if (Materials[i].Name == name && !Materials[i].Techniques.empty() &&
			    !Materials[i].Techniques[0].Passes.empty())
				return &Materials[i];
		return nullptr;
	};
	const OgreMaterial* own = firstIn(ScriptMaterials, Materials.size());
	return own ? own : firstIn(0, ScriptMaterials);
}
} // namespace scene
} // namespace zaz
