// The scene node as data: attributes, subtree searches, copying base state, tree dump, material utilities.
#include "IAttributes.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "osPrinter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace zaz
{
namespace scene
{
// Converts a node's state to named attributes and back, searches, copies and prints subtrees, and
// changes a node's materials. Culling kinds travel as text through this name table. Reading
// attributes goes through the transform setters, which mark the matrices stale, and ends with one
// matrix update. The searches for a single node share findInSubtree() and differ only in the test
// they pass, while copying, listing and printing recurse through the children.
const c8* const AutomaticCullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", nullptr};

namespace
{
// Paired by index with AutomaticCullingNames, so both must change together. Loops are bounded by
// this array, which has no counterpart to the closing nullptr of the names.
const E_CULLING_TYPE CULLING_KINDS[] = {EAC_OFF, EAC_BOX, EAC_FRUSTUM_BOX, EAC_FRUSTUM_SPHERE, EAC_FRUSTUM_BOX_3};
constexpr s32 WITH_LAYOUT_EXTRAS = 2;
constexpr f32 DEGREES_TO_RADIANS = 0.017453294f;
constexpr s32 LOG_LINE_WIDTH = 80;
} // namespace

const c8* cullingLiteral(E_CULLING_TYPE kind)
{
	for (u32 i = 0; i < sizeof(CULLING_KINDS) / sizeof(CULLING_KINDS[0]); ++i)
		if (CULLING_KINDS[i] == kind)
			return AutomaticCullingNames[i];
	return "";
}

// Matches the exact, case-sensitive name. Null or an unknown name gives E_CULLING_TYPE(-1), which
// cullingLiteral() turns into an empty string and SViewFrustum::isCulled() never culls.
E_CULLING_TYPE cullingOfLiteral(const c8* literal)
{
	for (u32 i = 0; literal && i < sizeof(CULLING_KINDS) / sizeof(CULLING_KINDS[0]); ++i)
		if (std::strcmp(AutomaticCullingNames[i], literal) == 0)
			return CULLING_KINDS[i];
	return E_CULLING_TYPE(-1);
}

namespace
{

bool layoutExtrasWanted(const io::SAttributeReadWriteOptions* options)
{
	// An exact comparison rather than a bit test: Flags of 3 does not ask for the extras, nor do
	// null options.
	return options && options->Flags == WITH_LAYOUT_EXTRAS;
}

bool sameTextIgnoringCase(const c8* a, const c8* b)
{
	// Null matches nothing, not even another null, so a search for a null text returns nullptr.
	return a && b && core::stringc(a).equals_ignore_case(core::stringc(b));
}

//! The first node of the subtree under node, in pre-order, for which matches is true.
template <class Node, class Match>
Node* findInSubtree(Node* node, const Match& matches)
{
	if (matches(node))
		return node;
	// Walks the live child list without a snapshot, so matches must not alter the tree.
	for (ISceneNode* child : node->getChildren())
		if (Node* found = findInSubtree<Node>(child, matches))
			return found;
	return nullptr;
}
} // namespace

// Builds the quaternion from half angles: r = (0, 0, pi) has sz = 1 and cz = 0, which gives (0, 0,
// 1, 0).
core::quaternion ISceneNode::quaternionFromEulerRadians(const core::vector3df& r)
{
	const f64 sx = std::sin(f64(r.X) * 0.5), cx = std::cos(f64(r.X) * 0.5);
	const f64 sy = std::sin(f64(r.Y) * 0.5), cy = std::cos(f64(r.Y) * 0.5);
	const f64 sz = std::sin(f64(r.Z) * 0.5), cz = std::cos(f64(r.Z) * 0.5);
	core::quaternion q(f32(sx * cy * cz - cx * sy * sz), f32(cx * sy * cz + sx * cy * sz),
	                   f32(cx * cy * sz - sx * sy * cz), f32(cx * cy * cz + sx * sy * sz));
	// Rounding to f32 can move the length off 1, so it is restored. The n > 0 test avoids dividing
	// by zero.
	const f32 n = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
	if (n != 1.0f && n > 0.0f)
		q *= 1.0f / std::sqrt(n);
	return q;
}

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addVector3d("Position", getPosition());
	out->addQuaternion("Rotation", getRotation());
	out->addVector3d("Scale", getScale());
	out->addBool("Visible", IsVisible != 0);
	out->addEnum("AutomaticCulling", cullingLiteral(AutomaticCulling), AutomaticCullingNames);
	out->addInt("DebugDataVisible", DebugDataVisible);
	out->addBool("IsDebugObject", isDebugObject());
	// These two are written under the same condition that deserializeAttributes() uses to read
	// them, so both sides need matching options.
	if (layoutExtrasWanted(options))
	{
		out->addFloat("Camera Offset", getCameraOffset());
		out->addInt("Rendering Layer", getRenderingLayer());
	}
}

// Overwrites each base field without asking whether the attribute exists; for an absent one,
// whatever the getter returns is stored.
void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");
	setPosition(in->getAttributeAsVector3d("Position"));
	const wchar_t* rotationType = in->getAttributeTypeString("Rotation");
	// A rotation stored as a vector3d holds Euler angles in degrees: 180 becomes about 3.14159
	// before the conversion. Other types are read as a quaternion.
	if (rotationType && std::wcscmp(rotationType, L"vector3d") == 0)
		setRotation(quaternionFromEulerRadians(in->getAttributeAsVector3d("Rotation") * DEGREES_TO_RADIANS));
	else
		setRotation(in->getAttributeAsQuaternion("Rotation"));
	setScale(in->getAttributeAsVector3d("Scale"));
	IsVisible = in->getAttributeAsBool("Visible") ? 1 : 0;
	AutomaticCulling = cullingOfLiteral(in->getAttributeAsEnumeration("AutomaticCulling"));
	DebugDataVisible = in->getAttributeAsInt("DebugDataVisible");
	setIsDebugObject(in->getAttributeAsBool("IsDebugObject"));
	if (layoutExtrasWanted(options))
	{
		setCameraOffset(in->getAttributeAsFloat("Camera Offset"));
		setRenderingLayer(in->getAttributeAsInt("Rendering Layer"));
	}
	// The setters above only raised flags, so one update covers them all. Children are not
	// refreshed here.
	updateAbsolutePosition(false);
}

ISceneNode* ISceneNode::getSceneNodeFromType(ESCENE_NODE_TYPE type)
{
	// ESNT_ANY matches at once, so it returns this node itself.
	return findInSubtree<ISceneNode>(this, [type](ISceneNode* n) { return type == ESNT_ANY || n->getType() == type; });
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
	// Casting const away is sound because this overload is called on a non-const node and the
	// result lies in its subtree.
	return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromUID(uid));
}

const ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid) const
{
	return findInSubtree<const ISceneNode>(this, [uid](const ISceneNode* n) { return sameTextIgnoringCase(n->getUID(), uid); });
}

ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name)
{
	return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromName(name));
}

const ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name) const
{
	return findInSubtree<const ISceneNode>(this,
	                                       [name](const ISceneNode* n) { return sameTextIgnoringCase(n->getName(), name); });
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeId)
{
	return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromScopeID(scopeId));
}

const ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeId) const
{
	return findInSubtree<const ISceneNode>(
	    this, [scopeId](const ISceneNode* n) { return sameTextIgnoringCase(n->getScopeID(), scopeId); });
}

// Appends in pre-order, this node first, and never clears out, so results of several calls can be
// gathered in one array.
void ISceneNode::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out)
{
	if (type == ESNT_ANY || getType() == type)
		out.push_back(this);
	for (ISceneNode* child : Children)
		child->getSceneNodesFromType(type, out);
}

// Copies base state, child subtrees and animators into this node. Parent is left alone and bound
// animators are not copied.
void ISceneNode::cloneMembers(ISceneNode* from)
{
	if (from != this)
		Name = from->Name;
	AbsoluteTransformation = from->AbsoluteTransformation;
	RelativeTransformation = from->RelativeTransformation;
	Position = from->Position;
	ID = from->ID;
	Rotation = from->Rotation;
	Scale = from->Scale;
	// The selector is shared with the source, not cloned; the setter handles both reference
	// counts.
	setTriangleSelector(from->TriangleSelector);
	DebugDataVisible = from->DebugDataVisible;
	AutomaticCulling = from->AutomaticCulling;
	NodeFlags = from->NodeFlags;
	IsVisible = from->IsVisible;
	// The copy belongs to no manager until it is added to a parent; setParent() then passes the
	// parent's manager down the subtree.
	SceneManager = nullptr;
	for (ISceneNode* child : from->Children)
		if (ISceneNode* copy = child->clone())
		{
			addChild(copy);
			// addChild() took its own reference, so the one from clone() is given up. A child
			// whose clone() returns null is skipped.
			copy->drop();
		}
	for (ISceneNodeAnimator* animator : from->Animators)
		if (ISceneNodeAnimator* copy = animator->createClone())
		{
			addAnimator(copy);
			copy->drop();
		}
}

void ISceneNode::LogTree(s32 depth)
{
	// Deeper levels stay at the last column rather than writing past the line.
	const s32 indent = depth < 0 ? 0 : (depth < LOG_LINE_WIDTH ? depth : LOG_LINE_WIDTH - 1);
	c8 line[LOG_LINE_WIDTH + 1];
	std::memset(line, ' ', LOG_LINE_WIDTH);
	line[LOG_LINE_WIDTH] = 0;
	// Writes after the indent and ends the text itself, cutting off what does not fit: depth 3
	// leaves three spaces and room for 77 characters.
	std::snprintf(line + indent, size_t(LOG_LINE_WIDTH - indent + 1), "%s %s %s", getUID(), getName(), getScopeID());
	os::Printer::print(line);
	for (ISceneNode* child : Children)
		child->LogTree(depth + 1);
}

void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* material = getMaterial(i))
			material->setFlag(flag, value);
}

void ISceneNode::setMaterialType(video::E_MATERIAL_TYPE type)
{
	// Skips null materials and those already of this type, so setMaterialType() runs only on a
	// real change.
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* material = getMaterial(i); material && material->MaterialType != type)
			material->setMaterialType(type);
}

void ISceneNode::setMaterialTexture(u32 layer, video::ITexture* texture)
{
	// Only layers 0 to 3 are accepted; a higher one is ignored silently.
	if (layer > 3)
		return;
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* material = getMaterial(i))
			material->setTexture(layer, texture);
}
} // namespace scene
} // namespace zaz
