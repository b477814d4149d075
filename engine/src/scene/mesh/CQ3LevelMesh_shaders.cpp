// zaz::scene::CQ3LevelMesh: the shaders of the scripts it reads and the entities of its level.
#include "CQ3LevelMesh.h"

#include "IFileSystem.h"
#include "IReadFile.h"
#include "osPrinter.h"

#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
// InitShader gives this name to entry 0, so a lookup of "noshader" ends in the list and opens no
// script.
const c8* const NoShaderName = "noshader";
const c8* const CommonScript = "scripts/common.shader";

//! The script that defines a shader by the naming convention: "textures/base/wall" is defined in
//! "scripts/base.shader".
core::stringc scriptOfShader(const core::stringc& shaderName)
{
	// For "textures/base/wall" last is 13 and nextToLast is 8, so the five characters "/base" are
	// appended and the result is "scripts/base.shader". The slash comes along with the directory
	// name.
	const s32 last = shaderName.findLast('/');
	const s32 nextToLast = last > 0 ? shaderName.findLast('/', last - 1) : -1;
	core::stringc script("scripts");
	if (nextToLast >= 0)
		script += shaderName.subString(u32(nextToLast), last - nextToLast);
	return script + ".shader";
}
} // namespace

void CQ3LevelMesh::InitShader()
{
	// Emptying the list first lets the placeholder take index 0, where its id of 0 matches its
	// position.
	ReleaseShader();
	// The entry takes over the reference from new, so there is no grab here. ReleaseShader drops
	// it.
	quake3::SVarGroupList* list = new quake3::SVarGroupList();
	list->VariableGroup.push_back(quake3::SVarGroup());
	quake3::SVariable name;
	name.name = NoShaderName;
	list->VariableGroup[0].Variable.push_back(name);
	quake3::SShader* entry = new quake3::SShader();
	entry->id = 0;
	entry->name = NoShaderName;
	entry->VarGroup = list;
	ShaderEntries.push_back(entry);
	getShader(CommonScript, true);
}

void CQ3LevelMesh::ReleaseShader()
{
	for (u32 i = 0; i < ShaderEntries.size(); ++i)
	{
		ShaderEntries[i]->VarGroup->drop();
		delete ShaderEntries[i];
	}
	ShaderEntries.clear();
	// Forgetting the script names as well lets the same scripts be read again after a reset.
	LoadedShaderFiles.clear();
}

void CQ3LevelMesh::ReleaseEntity()
{
	for (u32 i = 0; i < EntityEntries.size(); ++i)
		EntityEntries[i].VarGroup->drop();
	EntityEntries.clear();
}

const quake3::SShader* CQ3LevelMesh::findShader(const core::stringc& name) const
{
	// The first match wins, so of two shaders with the same name the one registered earlier is
	// found.
	for (u32 i = 0; i < ShaderEntries.size(); ++i)
		if (ShaderEntries[i]->name == name)
			return ShaderEntries[i];
	return nullptr;
}

// Looks among the known shaders first and reads a script only on a miss. With fileLoad the name is
// itself the script path, as in InitShader, which wants the entries and ignores the result.
const quake3::SShader* CQ3LevelMesh::getShader(const c8* filename, bool fileLoad)
{
	if (!filename)
		return nullptr;
	core::stringc searchName(filename);
	searchName.replace('\\', '/');
	if (const quake3::SShader* found = findShader(searchName))
		return found;

	const core::stringc script = fileLoad ? searchName : scriptOfShader(searchName);
	// A script is read at most once, and a failed attempt is not repeated.
	if (LoadedShaderFiles.binary_search(script) >= 0)
		return nullptr;
	LoadedShaderFiles.push_back(script);
	// binary_search needs a sorted list, so the order is restored after the push.
	LoadedShaderFiles.sort();

	io::IReadFile* file = FileSystem && FileSystem->existFile(script) ? FileSystem->createAndOpenFile(script.c_str())
	                                                                 : nullptr;
	if (!file)
		return nullptr;
	os::Printer::log("Loaded shader", (script + " for " + filename).c_str(), ELL_INFORMATION);
	const long size = file->getSize();
	// An empty or unreadable file leaves a length of 0 for the parser.
	std::vector<c8> text(size > 0 ? size_t(size) : 0);
	const s32 read = text.empty() || !file->seek(0) ? 0 : file->read(text.data(), u32(text.size()));
	file->drop();

	core::array<quake3::SVarGroupList*> blocks;
	quake3::parseScript(text.data(), read > 0 ? u32(read) : 0, blocks);
	for (u32 i = 0; i < blocks.size(); ++i)
	{
		// The callback grabs a list it keeps, so the drop that follows ends only the reference
		// held here.
		scriptcallback_shader(blocks[i]);
		blocks[i]->drop();
	}
	return findShader(searchName);
}

const quake3::SShader* CQ3LevelMesh::getShader(u32 index) const
{
	// Only the low 16 bits select an entry: 0x10002 gives index 2.
	index &= 0xFFFF;
	return index < ShaderEntries.size() ? ShaderEntries[index] : nullptr;
}

core::array<quake3::SShader>& CQ3LevelMesh::getEntityList()
{
	// Sorting moves the entries, so an entity's id need not equal its position afterwards.
	EntityEntries.sort();
	return EntityEntries;
}

void CQ3LevelMesh::scriptcallback_shader(quake3::SVarGroupList* list)
{
	// The first variable of group 0 holds the shader's name, and a block without one is ignored.
	// The list must have at least one group.
	if (list->VariableGroup[0].Variable.empty())
		return;
	list->grab();
	// Entries are allocated one by one, so pointers handed out by getShader stay valid while the
	// list grows.
	quake3::SShader* entry = new quake3::SShader();
	entry->id = s32(ShaderEntries.size());
	entry->name = list->VariableGroup[0].Variable[0].name;
	entry->VarGroup = list;
	ShaderEntries.push_back(entry);
}

void CQ3LevelMesh::scriptcallback_entity(quake3::SVarGroupList* list)
{
	// An entity is one flat block of keys.
	if (list->VariableGroup.size() != 2)
		return;
	list->grab();
	quake3::SShader entry;
	entry.id = s32(EntityEntries.size());
	entry.name = list->VariableGroup[1].get("classname");
	entry.VarGroup = list;
	EntityEntries.push_back(entry);
}
} // namespace scene
} // namespace zaz
