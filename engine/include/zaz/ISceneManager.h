// zaz::scene::ISceneManager: builds, looks up, animates and draws the scene graph.
#ifndef ZAZ_I_SCENE_MANAGER_H
#define ZAZ_I_SCENE_MANAGER_H

#include "ESceneNodeTypes.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "SColorf.h"
#include "SEvent.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "vector3d.h"
#include "zazArray.h"

namespace zaz
{
namespace io
{
class IAttributes;
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
} // namespace video
namespace gui
{
class IGUIEnvironment;
} // namespace gui
namespace scene
{
class ICameraSceneNode;
class IMeshCache;
class IMeshManipulator;
class ISceneNode;

class ISceneManager : public virtual IReferenceCounted
{
public:
	virtual IMeshCache* getMeshCache() = 0;
	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

	//! A camera under parent (the root when null); made the active camera when makeActive is true.
	virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
	                                             const core::vector3df& position = core::vector3df(0, 0, 0),
	                                             const core::vector3df& lookat = core::vector3df(0, 0, 100),
	                                             s32 id = -1, bool makeActive = true) = 0;

	virtual ISceneNode* getRootSceneNode() = 0;
	virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) = 0;
	virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
	                                   ISceneNode* start = nullptr) = 0;
	virtual ICameraSceneNode* getActiveCamera() const = 0;
	virtual void setActiveCamera(ICameraSceneNode* camera) = 0;
	virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
	virtual video::SColor getShadowColor() const = 0;

	//! Files node for drawing in pass; false when it was culled or refused.
	virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = nullptr,
	                                      void* renderData = nullptr,
	                                      E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC,
	                                      const core::vector3df* absolutePosition = nullptr,
	                                      s32 layer = 0x7FFFFFFF) = 0;
	//! Registers the subtree under start (the whole scene when null) and draws every pass.
	virtual void drawAll(ISceneNode* start = nullptr) = 0;
	//! Advances the scene clock (-123456 follows the engine timer) and animates the scene.
	virtual void update(f32 timeMs = -123456.0f, bool timeOnly = false) = 0;
	virtual void enableCulling() = 0;
	virtual void disableCulling() = 0;
	virtual bool isCullingEnabled() const = 0;

	virtual IMeshManipulator* getMeshManipulator() = 0;
	//! Removes and releases node at the end of the next drawAll.
	virtual void addToDeletionQueue(ISceneNode* node) = 0;
	//! Offers an input event to the active camera; its answer, false without a camera.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! Removes every node of the scene.
	virtual void clear() = 0;
	virtual io::IAttributes* getParameters() = 0;
	virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
	//! Stores pass as the current one; the previous value.
	virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

	//! A new scene manager on the same driver, file system and mesh cache, owned by the caller.
	virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

	virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
	virtual const video::SColorf& getAmbientLight() const = 0;

	virtual bool isCulled(const ISceneNode* node) = 0;
	virtual bool isCulled(const core::aabbox3df& box, E_CULLING_TYPE kind) = 0;
	virtual ISceneNode* getCurrentRenderedNode(void** renderData = nullptr, s32* layer = nullptr) const = 0;
	virtual ISceneNode* getNextRenderedNode(void** renderData = nullptr, s32* layer = nullptr) const = 0;
	virtual bool isTransparentPassRegisteredAsSolid() const = 0;
	virtual void setRegisterTransparentPassAsSolid(bool asSolid) = 0;
};
} // namespace scene
} // namespace zaz

#endif
