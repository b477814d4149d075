// zaz::scene::SMD3QuaterionTag and SMD3QuaterionTagList: named attachment points of MD3 models.
#ifndef ZAZ_S_MD3_QUATERNION_TAG_H
#define ZAZ_S_MD3_QUATERNION_TAG_H

#include "IReferenceCounted.h"
#include "quaternion.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace scene
{
//! A named position and rotation, such as where a weapon or a head is attached to a body.
struct SMD3QuaterionTag
{
	SMD3QuaterionTag() = default;
	explicit SMD3QuaterionTag(const core::stringc& name) : Name(name) {}

	//! Tags are told apart by their names.
	bool operator==(const SMD3QuaterionTag& other) const { return Name == other.Name; }

	core::stringc Name;
	core::vector3df position;
	core::quaternion rotation;
};

//! A reference-counted list of tags with the behaviour of an array.
class SMD3QuaterionTagList : public virtual IReferenceCounted
{
public:
	u32 size() const { return Container.size(); }
	void set_used(u32 count) { Container.set_used(count); }
	void push_back(const SMD3QuaterionTag& tag) { Container.push_back(tag); }
	SMD3QuaterionTag& operator[](u32 index) { return Container[index]; }
	const SMD3QuaterionTag& operator[](u32 index) const { return Container[index]; }

private:
	core::array<SMD3QuaterionTag> Container;
};
} // namespace scene
} // namespace zaz

#endif
