// zaz::collada::CResFileValidator: proves that every record of a loaded binary scene image lies inside it.
#ifndef ZAZ_C_RES_FILE_VALIDATOR_H
#define ZAZ_C_RES_FILE_VALIDATOR_H

#include "collada/SCollada.h"

#include <cstdint>

namespace zaz
{
namespace collada
{
//! Walks every record reachable from the root once the image is relocated, before anything else reads
//! it: every stored pointer, array and string must lie inside the image and be aligned for its type,
//! every index the cache turns into a pointer must name an element of its library (or, in an image
//! that was post-processed before, every such pointer must point at one), and selectors that decide
//! what a pointer names must be values the runtime knows. The walk is bounded: node trees deeper than
//! MAX_DEPTH and files whose records are reached more often than their size allows are refused, so a
//! hostile file cannot make it recurse or loop without end. After a successful check the rest of the
//! runtime reads the records without checks of its own beyond indices it is given by callers.
class CResFileValidator
{
public:
	static const u32 MAX_DEPTH = 256;

	CResFileValidator(const u8* image, u32 size);

	//! The root record reachable through the header, or null when it does not fit the image.
	const SCollada* findRoot(const void* root) const;

	//! True when the whole record tree is sound. `resolved` tells whether the cache's index
	//! resolution ran on this image before (its root's bPostLoadingDone).
	bool check(const SCollada& root, bool resolved);

private:
	template <class T>
	const T* target(const res::Ptr<T>& pointer) const;
	template <class T>
	bool fits(const T* record, u64 count = 1) const;
	template <class T>
	bool optional(const res::Ptr<T>& pointer) const;
	template <class T>
	bool required(const res::Ptr<T>& pointer) const;
	template <class T>
	bool array(const res::vector<T>& elements) const;
	template <class T>
	bool elementOf(const res::Ptr<T>& pointer, const res::vector<T>& library) const;
	template <class T>
	bool indexOrElement(s32 index, const res::Ptr<T>& pointer, const res::vector<T>& library, bool noneAllowed) const;
	bool string(const res::String& text) const;
	bool strings(const res::vector<res::String>& texts);
	bool spend(u32 visits);

	bool source(const SSource& source);
	bool animation(const SAnimation& animation);
	bool sampler(const SSampler& sampler, const SAnimation& animation) const;
	bool eventsTrack(const SEventsTrack& track);
	bool image(const SImage& image);
	bool effect(const SEffect& effect);
	//! resolvedByCache: the list's sampler indices are among those the cache resolves.
	bool colorOrTexture(const SCommonColorOrTexture& entry, const SEffect& effect, bool resolvedByCache);
	bool material(const SMaterial& material);
	bool geometry(const SGeometry& geometry);
	bool mesh(const SMesh& mesh);
	bool controller(const SController& controller);
	bool camera(const SCamera& camera) const;
	bool light(const SLight& light) const;
	bool emitter(const SEmitter& emitter) const;
	bool force(const SForce& force) const;
	bool node(const SNode& node, u32 depth);
	bool instance(const SInstance& instance, u32 depth);
	bool instanceController(const SInstanceController& instance);
	bool bindMaterial(const SBindMaterial& binding);

	uintptr_t Begin;
	uintptr_t End;
	//! Offset of the image's last zero byte plus one: a string that starts before it is terminated.
	uintptr_t TerminatedBefore;
	u32 VisitsLeft;
	bool Resolved = false;
	const SCollada* Root = nullptr;
};
} // namespace collada
} // namespace zaz

#endif
