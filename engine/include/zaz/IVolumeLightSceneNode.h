// zaz::scene::IVolumeLightSceneNode: a faked shaft of light, a glowing foot with slices fanning out of it.
#ifndef ZAZ_I_VOLUME_LIGHT_SCENE_NODE_H
#define ZAZ_I_VOLUME_LIGHT_SCENE_NODE_H

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
class IVolumeLightSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	//! Slice steps along x and along z; setting one rebuilds the geometry.
	virtual void setSubDivideU(u32 inU) = 0;
	virtual void setSubDivideV(u32 inV) = 0;
	virtual u32 getSubDivideU() const = 0;
	virtual u32 getSubDivideV() const = 0;
	//! Colour of the foot and of the slices' far ends; setting one rebuilds the geometry.
	virtual void setFootColour(video::SColor inColour) = 0;
	virtual void setTailColour(video::SColor inColour) = 0;
	virtual video::SColor getFootColour() const = 0;
	virtual video::SColor getTailColour() const = 0;
	ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
};
} // namespace scene
} // namespace zaz

#endif
