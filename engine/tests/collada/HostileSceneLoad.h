// Loads any bytes as a binary scene file, in place and through a reader, reads every record a loaded
// file offers and builds its scene: the body of the fuzz target and of the bounded mutation test.
#ifndef ZAZ_TESTS_HOSTILE_SCENE_LOAD_H
#define ZAZ_TESTS_HOSTILE_SCENE_LOAD_H

#include "IReadFile.h"
#include "ISceneNode.h"
#include "collada/AnimationTrackKinds.h"
#include "collada/CAnimationTrack.h"
#include "collada/CColladaDatabase.h"
#include "collada/CEventsManager.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"

#include <cstring>
#include <initializer_list>

namespace zaz
{
namespace test
{
namespace hostile
{
//! Folds every byte it is shown into a sum, so the reads cannot be optimised away.
struct Reader
{
	// Unsigned, so it wraps without harm however many bytes a walk folds in.
	u32 Sum = 0;

	// A count of zero never touches data, so a null pointer is fine with it. The bytes 1 and 2 on
	// a fresh reader give (0 * 31 + 1) * 31 + 2 = 33.
	void bytes(const void* data, u32 count)
	{
		const u8* at = static_cast<const u8*>(data);
		for (u32 i = 0; i < count; ++i)
			Sum = Sum * 31 + at[i];
	}
	// The length comes from strlen, so the read runs to the terminator: a string without one
	// inside the image is read past its end.
	void text(const res::String& value) { bytes(value.c_str(), static_cast<u32>(strlen(value.c_str()))); }
	template <class T>
	void record(const T* value)
	{
		// An absent record is skipped. The fold is shallow: pointers inside the record count as
		// plain bytes, and what they lead to is read only where walk follows them.
		if (value)
			bytes(value, sizeof(T));
	}
	template <class T>
	void array(const res::vector<T>& values)
	{
		if (!values.empty())
			bytes(values.begin(), values.size() * sizeof(T));
	}
	void texts(const res::vector<res::String>& values)
	{
		for (const res::String& value : values)
			text(value);
	}

	void source(const collada::SSource& value)
	{
		// Bytes per element, indexed by the source's type, which must therefore lie in 0 to 10.
		// Three elements of type 2 read 3 * 2 = 6 bytes; type 5 has size 0 and adds nothing here.
		static const u32 sizes[] = {1, 1, 2, 2, 4, 0, 4, 4, 4, 4, 4};
		if (value.bData.m_size > 0)
			bytes(value.bData.begin(), value.bData.size() * sizes[value.type]);
		if (value.type == collada::EST_STRING)
			texts(value.sData);
	}

	void animation(const collada::SAnimation& value, const collada::CColladaDatabase& database)
	{
		text(value.id);
		for (const collada::SSource& each : value.sources)
			source(each);
		for (const collada::SSampler& each : value.samplers)
			record(each.pInput.get());
		for (const collada::SChannel& each : value.channels)
		{
			text(each.target);
			// Stays null unless the lookup succeeds, and is read only then. One byte is enough to
			// touch the address.
			void* defaultValue = nullptr;
			if (database.getDefaultValue(&each, &defaultValue))
				bytes(defaultValue, 1);
			// The result is dropped: making the lookup on the file's data is the whole point.
			database.getBlendableAnimation(&each);
		}
		sample(value);
	}

	//! Samples the animation as the animators do, at times before, among and after any keys.
	void sample(const collada::SAnimation& value)
	{
		// Zeroed, so the final fold reads defined bytes even when neither a track nor a kind
		// exists for this animation.
		alignas(8) u8 out[collada::CAnimationTrackEx::MAX_VALUE_SIZE] = {};
		// The factory wants a mutable animation, hence the cast. It may give null, and a track it
		// does give is dropped below.
		collada::CAnimationTrack* track = collada::CAnimationTrack::create(const_cast<collada::SAnimation&>(value));
		const collada::CAnimationTrackEx* kind = collada::getAnimationTrackEx(&value);
		for (s32 time : {INT32_MIN, -1, 0, 50, 1000, INT32_MAX})
		{
			// Starts at 0 for each time. The track gets it first, so the kind begins from whatever
			// value it holds after that call.
			s32 key = 0;
			if (track)
				track->getValue(time, out, key, true);
			if (kind)
				kind->getValue(value, time, out, key, 0.5f, true);
		}
		if (track)
			track->drop();
		bytes(out, sizeof(out));
	}

	// Static because the events manager takes a plain function and a user pointer; walk passes
	// itself as that pointer, so events land in the same Sum.
	static void readEvent(collada::STriggeredEvent& event, void* reader)
	{
		static_cast<Reader*>(reader)->bytes(event.event, static_cast<u32>(strlen(event.event)));
	}

	void colorOrTexture(const collada::SCommonColorOrTexture& value)
	{
		// The test decides which of the two pointers may be read: the colour record, or the
		// texture list, which may be null.
		if (!value.isTexture())
			return record(value.pColor.get());
		if (const res::vector<collada::STexture>* list = value.pTexture.get())
			for (const collada::STexture& each : *list)
				text(each.texcoord);
	}

	void instance(const collada::SInstance& value, const collada::CColladaDatabase& database);

	// Recurses through the children, so the stack depth follows the nesting stored in the file.
	void node(const collada::SNode& value, const collada::CColladaDatabase& database)
	{
		text(value.id);
		text(value.name);
		record(value.pBillboard.get());
		if (const res::String* user = value.pUserPropertyStr.get())
			text(*user);
		for (const collada::SInstance& each : value.instances)
			instance(each, database);
		for (const collada::SNode& each : value.children)
			node(each, database);
	}

	// Shared by plain controller instances and by the modules of a modular skin. A material that
	// cannot be found comes back null and is skipped by record.
	void controllerInstance(const collada::SInstanceController& value, const collada::CColladaDatabase& database)
	{
		text(value.url);
		texts(value.skeletons);
		record(value.pController.get());
		for (const collada::SInstanceMaterial& each : value.bindMaterial.instanceMaterials)
			record(database.getInstanceMaterial(each));
	}

	// Needs a valid database, as the root is followed unchecked. Pointers that a record's type
	// calls for, such as pMesh or pSkin, are followed unchecked too, so an accepted file that
	// leaves one null faults here instead of passing unnoticed.
	void walk(const collada::CColladaDatabase& database)
	{
		const collada::SCollada& root = *database.getRoot();
		text(root.version);
		for (const collada::SAnimation& each : root.libraryAnimations.animations)
			animation(each, database);
		if (const collada::SEventsTrack* events = root.libraryAnimations.eventsTrack.get())
		{
			source(events->times);
			for (const res::vector<res::String>& names : events->events)
				texts(names);
			// Delivered over the whole time line, forwards and wrapped.
			collada::CEventsManager delivery(events, readEvent, this);
			delivery.fireEvents(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX);
			delivery.fireEvents(INT32_MAX, 0, INT32_MIN, INT32_MAX);
		}
		array(root.libraryAnimationClips);
		for (const collada::SCamera& each : root.libraryCameras)
			text(each.target);
		// Only point and spot lights carry the record behind the union; other kinds leave it unchecked.
		for (const collada::SLight& each : root.libraryLights)
			if (each.type == collada::SLight::ELT_SPOT)
				record(each.pSpot.get());
			else if (each.type == collada::SLight::ELT_POINT)
				record(each.pPoint.get());
		for (const collada::SImage& each : root.libraryImages)
		{
			text(each.path);
			if (each.isImageList())
				animation(each.pIFL.get()->animation, database);
		}
		for (const collada::SEffect& each : root.libraryEffects)
		{
			for (const collada::SSampler2D& sampler : each.samplers)
				record(sampler.pSurface.get()->pImage.get());
			// Pointers to the six entries, so the loop reads the records in place rather than
			// copies of them.
			for (const collada::SCommonColorOrTexture* entry :
			     {&each.ambient, &each.diffuse, &each.specular, &each.emission, &each.reflective, &each.transparent})
				colorOrTexture(*entry);
		}
		for (const collada::SMaterial& each : root.libraryMaterials)
		{
			record(each.instanceEffect.pEffect.get());
			record(each.pDiffuseSurface.get());
			record(each.pEnvmapSurface.get());
		}
		for (const collada::SGeometry& each : root.libraryGeometries)
		{
			// pMesh is followed for type 0 only.
			if (each.type != 0)
				continue;
			const collada::SMesh& mesh = *each.pMesh.get();
			if (mesh.bInterleaved)
			{
				const collada::SMesh::InterleavedData& block = *mesh.pInterleaved.get();
				// Both factors are widened to u32 before the product, which is the block's size in
				// bytes: a stride of 32 and a count of 100 read 3200.
				bytes(block.data.get(), static_cast<u32>(block.stride) * static_cast<u32>(mesh.iInterleaved));
				for (const auto& factors : block.pScaleOffsets)
					record(factors.get());
			}
			else
				for (const collada::SSource& data : mesh.pSources)
					source(data);
			for (const collada::SMeshBuffer& buffer : mesh.meshBuffers)
				array(buffer.indices);
		}
		// The type picks the pointer to follow: 0 for the skin, 1 for the morph. Any other value
		// is left unread.
		for (const collada::SController& each : root.libraryControllers)
			if (each.type == 0)
			{
				texts(each.pSkin.get()->nodes);
				array(each.pSkin.get()->v);
			}
			else if (each.type == 1)
				for (const res::Ptr<collada::SGeometry>& target : each.pMorph.get()->pTargets)
					record(target.get());
		for (const collada::SVisualScene& each : root.libraryVisualScene)
			for (const collada::SNode& top : each.nodes)
				node(top, database);
		for (const collada::SInstance& each : root.scene.instances)
			instance(each, database);
		u32 mask = 0xff;
		// Neither name has to exist: the searches themselves run over the file's ids, and their
		// results are dropped.
		database.find("box", mask);
		database.getNode("hip");
	}
};

// Reads only the member that the type selects. A modular skin's categories hold further instances,
// so this calls itself for them. It is inline because a header included by several sources may
// define it more than once.
inline void Reader::instance(const collada::SInstance& value, const collada::CColladaDatabase& database)
{
	switch (value.type)
	{
	case collada::SInstance::ITController: controllerInstance(*value.pController.get(), database); break;
	case collada::SInstance::ITGeometry:
		text(value.pGeometry.get()->url);
		record(value.pGeometry.get()->pGeometry.get());
		break;
	case collada::SInstance::ITEmitter: texts(value.pEmitter.get()->forceNodes); break;
	case collada::SInstance::ITForce: record(value.pForce.get()->pForce.get()); break;
	case collada::SInstance::ITModularSkin:
		for (const collada::SCategory& category : value.pModularSkin.get()->categories)
			for (const collada::SInstance& module : category.modules)
				instance(module, database);
		for (const collada::SInstanceController& module : value.pModularSkin.get()->modules)
			controllerInstance(module, database);
		break;
	default: break;
	}
}

//! Loads the bytes both ways through a cache of its own and reads whatever loads. Returns the number of
//! loads that were accepted (0, 1 or 2).
inline int loadHostileScene(const u8* data, size_t size)
{
	// Kept so the caller's cache can be put back once this function's own is gone.
	collada::CResFileManager* previous = collada::CResFileManager::s_Inst;
	collada::CResFileManager* cache = new collada::CResFileManager(nullptr);
	int accepted = 0;
	for (bool inPlace : {true, false})
	{
		// A block of exactly the file's size, so a read past the image is a read past the allocation.
		u8* copy = new u8[size ? size : 1];
		// An empty input may come with a null pointer, which memcpy must not be given even for
		// zero bytes.
		if (size)
			memcpy(copy, data, size);
		// The last argument hands the block to the file, which frees it when dropped, so there is
		// no delete[] here.
		io::IReadFile* file = io::createMemoryReadFile(copy, static_cast<long>(size), "hostile.bdae", true);
		{
			// The inner scope ends the database before the file it was loaded from is dropped.
			collada::CColladaDatabase database(file, inPlace);
			if (database.isValid())
			{
				Reader reader;
				reader.walk(database);
				if (scene::ISceneNode* built = database.constructScene())
					built->drop();
				++accepted;
			}
		}
		file->drop();
		// Both rounds use the same file name, so the cache is emptied to make the second one load
		// afresh instead of finding the first one's entry.
		cache->unloadAll();
	}
	cache->drop();
	// Comes after the drop, so nothing done while the temporary cache goes away can overwrite the
	// restored pointer.
	collada::CResFileManager::s_Inst = previous;
	return accepted;
}
} // namespace hostile
} // namespace test
} // namespace zaz

#endif
