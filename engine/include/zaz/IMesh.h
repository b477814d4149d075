// zaz::scene::IMesh: a static model: a list of mesh buffers and a box around them.
#ifndef ZAZ_I_MESH_H
#define ZAZ_I_MESH_H

#include "IMeshBuffer.h"
#include "zazString.h"

namespace zaz
{
namespace scene
{
class IMesh : public virtual IReferenceCounted
{
public:
	virtual u32 getMeshBufferCount() const = 0;
	//! The buffer at index, not grabbed; null when index is not below the count.
	virtual IMeshBuffer* getMeshBuffer(u32 index) const = 0;
	//! A buffer whose material equals material (the last such one), or null.
	virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
	virtual const core::aabbox3df& getBoundingBox() const = 0;
	virtual void setBoundingBox(const core::aabbox3df& box) = 0;
	//! Sets a switch on the material of every buffer.
	virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) = 0;
	//! Free text about the mesh; empty here.
	virtual core::stringc getUserProperty() const { return core::stringc(); }
};
} // namespace scene
} // namespace zaz

#endif
