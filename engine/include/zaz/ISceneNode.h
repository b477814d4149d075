// zaz::scene::ISceneNode: base of every scene graph node: tree, placement, lazy transforms, animators, hooks.
#ifndef ZAZ_I_SCENE_NODE_H
#define ZAZ_I_SCENE_NODE_H

#include "ESceneNodeTypes.h"
#include "IAttributeExchangingObject.h"
#include "ISceneNodeAnimator.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"
#include "zazArray.h"
#include "zazList.h"
#include "zazString.h"

namespace zaz
{
namespace scene
{
//! Literals of the culling kinds in attribute lists, null-terminated.
extern const c8* const AutomaticCullingNames[];
//! The literal of a culling kind; "" for a value that has none.
const c8* cullingLiteral(E_CULLING_TYPE kind);
//! The culling kind a literal names; -1 for a missing or unknown literal.
E_CULLING_TYPE cullingOfLiteral(const c8* literal);

class ISceneManager;
class ITriangleSelector;

class ISceneNode : public virtual io::IAttributeExchangingObject
{
public:
	ISceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
	           const core::quaternion& rotation = core::quaternion(),
	           const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1,
	           const core::vector3df& position = core::vector3df(0, 0, 0),
	           const core::quaternion& rotation = core::quaternion(),
	           const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~ISceneNode() override;

	ISceneNode(const ISceneNode&) = delete;
	ISceneNode& operator=(const ISceneNode&) = delete;

	//! Registers the visible children for rendering; node kinds register themselves first.
	virtual void OnRegisterSceneNode();
	//! Runs the animators, updates the absolute matrix and animates the children.
	virtual void OnAnimate(u32 timeMs);
	//! Advances the animators' clocks and those of the children; no transform is touched.
	virtual void OnUpdateTime(u32 timeMs);
	//! Draws the node; renderData is the value it registered with.
	virtual void render(void* renderData) = 0;
	//! Vertices drawn for renderData, or -1 when unknown.
	virtual s32 getRenderVertexCount(void* /*renderData*/) { return -1; }

	virtual const c8* getName() const { return Name.c_str(); }
	virtual void setName(const c8* name) { Name = name ? name : ""; }
	virtual void setName(const core::stringc& name) { Name = name; }

	//! The local box.
	virtual const core::aabbox3df& getBoundingBox() const = 0;
	//! The world box, recomputed lazily after the absolute matrix changed.
	virtual const core::aabbox3df& getTransformedBoundingBox() const;
	virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
	virtual void setAbsoluteTransformation(core::matrix4& mat);
	//! The local matrix, rebuilt lazily from position, rotation and scale.
	virtual const core::matrix4& getRelativeTransformation() const;
	virtual void setRelativeTransformation(const core::matrix4& mat);

	virtual bool isVisible() const { return IsVisible != 0; }
	virtual u32& getVisibility() { return IsVisible; }
	virtual void setVisible(bool isVisible) { IsVisible = isVisible ? 1 : 0; }
	virtual bool isAnimated(ESCENE_NODE_ANIMATION_FLAG flag) const { return (NodeFlags & flag) != 0; }
	virtual void setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flag, bool on);

	virtual s32 getID() const { return ID; }
	virtual void setID(s32 id) { ID = id; }
	virtual const c8* getUID() const { return ""; }
	virtual const c8* getScopeID() const { return ""; }

	//! Adopts child (moving it to the end when it is already a child).
	virtual void addChild(ISceneNode* child);
	//! Detaches child; false when it is not a child of this node.
	virtual bool removeChild(ISceneNode* child);
	virtual void removeAll();
	//! Detaches this node from its parent.
	virtual void remove();

	virtual void addAnimator(ISceneNodeAnimator* animator);
	virtual void removeAnimator(ISceneNodeAnimator* animator);
	virtual void removeAnimators();
	virtual void addBindedAnimator(ISceneNodeAnimator* animator);
	virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
	virtual void removeBindedAnimators();

	virtual video::SMaterial* getMaterial(u32 /*index*/) { return nullptr; }
	virtual u32 getMaterialCount() const { return 0; }
	virtual void notifyMaterialChanged() {}

	virtual const core::vector3df& getScale() const { return Scale; }
	virtual void setScale(const core::vector3df& scale);
	virtual const core::quaternion& getRotation() const { return Rotation; }
	virtual void setRotation(const core::quaternion& rotation);
	virtual const core::vector3df& getPosition() const { return Position; }
	virtual void setPosition(const core::vector3df& position);
	virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }

	virtual void setDebugDataVisible(s32 state) { DebugDataVisible = state; }
	virtual const c8* getUserProperty() const { return nullptr; }
	virtual const c8* getUserPropertyStr() const { return nullptr; }

	virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
	virtual void setTriangleSelector(ITriangleSelector* selector);

	//! Recomputes the absolute matrix when the node or its parent changed; optionally the children too.
	virtual void updateAbsolutePosition(bool updateChildren);
	virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }
	//! A copy of this node, or null for kinds that cannot be copied.
	virtual ISceneNode* clone() { return nullptr; }

	virtual void setGameData(void* data) { GameData = data; }
	virtual void* getGameData() const { return GameData; }
	virtual void setCameraOffset(f32 offset) { CameraOffset = offset; }
	virtual f32 getCameraOffset() const { return CameraOffset; }
	virtual void setRenderingLayer(s32 layer) { RenderingLayer = layer; }
	virtual s32 getRenderingLayer() const { return RenderingLayer; }
	virtual void onMaterialChanged() {}
	virtual void resetTransform(bool /*recursive*/) {}
	//! Unbinds and releases the animators before the node is destroyed.
	void onDelete() override;
	virtual void notifyVisibilityChanged(bool /*visible*/) {}
	virtual void onChangedSceneManager() {}

	//! Writes name, id, placement, visibility, culling and debug settings; camera offset and rendering
	//! layer too when options->Flags is 2.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads what serializeAttributes writes; "Rotation" may also be Euler angles in degrees.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	ISceneNode* getParent() const { return Parent; }
	const core::list<ISceneNode*>& getChildren() const { return Children; }
	const core::list<ISceneNodeAnimator*>& getAnimators() const { return Animators; }
	const core::list<ISceneNodeAnimator*>& getBindedAnimators() const { return BindedAnimators; }
	ISceneManager* getSceneManager() const { return SceneManager; }
	void setParent(ISceneNode* newParent);
	//! Hands mgr to the whole subtree; children are told before their parent.
	void setSceneManager(ISceneManager* mgr);
	void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3df(x, y, z)); }

	// Searches of the subtree, depth first, the node itself first; names and ids ignore ASCII case.
	ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type);
	ISceneNode* getSceneNodeFromUID(const c8* uid);
	const ISceneNode* getSceneNodeFromUID(const c8* uid) const;
	ISceneNode* getSceneNodeFromName(const c8* name);
	const ISceneNode* getSceneNodeFromName(const c8* name) const;
	ISceneNode* getSceneNodeFromScopeID(const c8* scopeId);
	const ISceneNode* getSceneNodeFromScopeID(const c8* scopeId) const;
	//! Appends every node of the subtree whose type is type (every node for ESNT_ANY).
	void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out);
	//! Copies the base state of from, with clones of its children and animators, into this node.
	void cloneMembers(ISceneNode* from);
	//! Prints the subtree, one indented line a node.
	void LogTree(s32 depth);
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value);
	void setMaterialType(video::E_MATERIAL_TYPE type);
	//! Layers above 3 are ignored.
	void setMaterialTexture(u32 layer, video::ITexture* texture);

	//! Euler angles in radians as a normalised quaternion, from the half angles.
	static core::quaternion quaternionFromEulerRadians(const core::vector3df& radians);

	void SetOption(u32 flag, bool on) { Options = on ? (Options | flag) : (Options & ~flag); }
	bool GetOption(u32 flag) const { return (Options & flag) != 0; }
	void SetNodeFlags(s32 flags) { NodeFlags = u32(flags); }
	u32 getNodeFlags() const { return NodeFlags; }
	void setAutomaticCulling(E_CULLING_TYPE state) { AutomaticCulling = state; }
	E_CULLING_TYPE getAutomaticCulling() const { return AutomaticCulling; }
	s32 isDebugDataVisible() const { return DebugDataVisible; }
	void setIsDebugObject(bool on);
	bool isDebugObject() const { return (NodeFlags & ESNF_DEBUG_OBJECT) != 0; }

protected:
	core::stringc Name;
	core::matrix4 AbsoluteTransformation;
	mutable core::matrix4 RelativeTransformation;
	core::vector3df Position;
	core::quaternion Rotation;
	core::vector3df Scale;
	mutable core::aabbox3df TransformedBoundingBox;
	ISceneNode* Parent = nullptr;
	core::list<ISceneNode*> Children;
	core::list<ISceneNodeAnimator*> Animators;
	core::list<ISceneNodeAnimator*> BindedAnimators;
	s32 ID;
	ISceneManager* SceneManager = nullptr;
	ITriangleSelector* TriangleSelector = nullptr;
	E_CULLING_TYPE AutomaticCulling = EAC_BOX;
	u32 Options = 0;
	mutable u32 NodeFlags = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED;
	u32 IsVisible = 1;
	s32 DebugDataVisible = 0;
	void* GameData = nullptr;
	f32 CameraOffset = 0.0f;
	s32 RenderingLayer = 0;

	//! Places the node at m's translation, rotation and row lengths through the virtual setters.
	void placeFromMatrix(const core::matrix4& m);

private:
	void detachAllChildren();
	static void releaseAnimators(core::list<ISceneNodeAnimator*>& animators, ISceneNode* node);
};
} // namespace scene
} // namespace zaz

#endif
