// The scene manager's add operations of the text, volume light, water surface and particle system nodes.
#include "CSceneManager.h"

#include "CBillboardTextSceneNode.h"
#include "CParticleSystemSceneNode.h"
#include "CTextSceneNode.h"
#include "CVolumeLightSceneNode.h"
#include "CWaterSurfaceSceneNode.h"

namespace zaz
{
namespace scene
{
// Creates effect nodes and places each in the scene graph through attachNew, under the parent the
// caller gives. Nodes that cannot do without a mesh or font are refused with null before anything
// is allocated, so a refused call leaves the graph unchanged. The volume light and the particle
// system have no such requirement and are created on every call.
IVolumeLightSceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
                                                              video::SColor foot, video::SColor tail,
                                                              const core::vector3df& position,
                                                              const core::vector3df& rotation,
                                                              const core::vector3df& scale)
{
	return attachNew(new CVolumeLightSceneNode(id, subdivU, subdivV, foot, tail, position, rotation, scale), parent);
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
                                                    ISceneNode* parent, s32 id, const core::vector3df& position,
                                                    const core::vector3df& rotation, const core::vector3df& scale)
{
	// There is no flag to add the node without a mesh, as the animated mesh and oct tree nodes
	// have.
	if (!mesh)
		return nullptr;
	// This constructor takes the parent and the manager itself, and the parent is then given to
	// attachNew as well. The other nodes here get their parent from attachNew alone.
	return attachNew(new CWaterSurfaceSceneNode(waveHeight, waveSpeed, waveLength, mesh, parent, this, id, position,
	                                            rotation, scale),
	                 parent);
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent,
                                                                    s32 id, const core::vector3df& position,
                                                                    const core::vector3df& rotation,
                                                                    const core::vector3df& scale)
{
	// The emitter choice is left to the node's constructor; no emitter is added here.
	return attachNew(new CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale), parent);
}

ITextSceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
                                                ISceneNode* parent, const core::vector3df& position, s32 id)
{
	if (!font)
		return nullptr;
	// The text node also gets the scene's collision manager, which the billboard text node does
	// without. Only the font is checked; the text pointer is passed on as it is.
	return attachNew(new CTextSceneNode(id, font, getSceneCollisionManager(), position, text, color), parent);
}

ITextSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                                         ISceneNode* parent, const core::dimension2df& size,
                                                         const core::vector3df& position, s32 id,
                                                         video::SColor colorTop, video::SColor colorBottom)
{
	if (!font)
		return nullptr;
	// The constructor takes position before size, the reverse of this method's parameters, so keep
	// the two in this order.
	return attachNew(new CBillboardTextSceneNode(id, font, text, position, size, colorTop, colorBottom), parent);
}
} // namespace scene
} // namespace zaz
