// The plain node of a stored node record: name, placement, identifiers and the box of the meshes below.
#include "collada/CSceneNode.h"

namespace zaz
{
namespace collada
{
namespace
{
// Presents a stored SNode record as a scene node. The constructor takes the name from the record
// and resetTransform copies its placement, which can be repeated later to undo animation. The
// record may be null, as it is for the scene root, and each accessor then falls back to an empty
// string or null. The record is only pointed to, so it must outlive the node.
core::vector3df vectorOf(const SVector3& v) { return core::vector3df(v.X, v.Y, v.Z); }
} // namespace

CSceneNode::CSceneNode(const CColladaDatabase& collada, SNode* node) : CEmptySceneNode(-1), m_pNode(node)
{
	Collada = collada;
	if (!node)
		return;
	setName(node->name.c_str());
	resetTransform(false);
}

const c8* CSceneNode::getUID() const { return m_pNode ? m_pNode->id.c_str() : ""; }

const c8* CSceneNode::getScopeID() const { return m_pNode ? m_pNode->sid.c_str() : ""; }

const c8* CSceneNode::getUserProperty() const
{
	return m_pNode ? static_cast<const c8*>(m_pNode->pUserProperty.get()) : nullptr;
}

const c8* CSceneNode::getUserPropertyStr() const
{
	// Both the text record and the pointer inside it may be null, and either case yields null.
	const res::String* text = m_pNode ? m_pNode->pUserPropertyStr.get() : nullptr;
	return text ? text->ptr.get() : nullptr;
}

void CSceneNode::resetTransform(bool recursive)
{
	// A node without a record keeps its transform but still passes a recursive reset on to its
	// children.
	if (m_pNode)
	{
		setPosition(vectorOf(m_pNode->position));
		const SQuaternion& q = m_pNode->rotation;
		setRotation(core::quaternion(q.X, q.Y, q.Z, q.W));
		setScale(vectorOf(m_pNode->scale));
	}
	if (recursive)
		for (scene::ISceneNode* child : getChildren())
			child->resetTransform(true);
}

bool CSceneNode::computeBoundingBox(core::aabbox3df& box) const
{
	bool found = false;
	auto contribute = [&](const core::aabbox3df& part) {
		// The first part replaces the caller's box instead of extending it, so the starting value
		// never leaks into the result. When nothing is found, the box stays as it was.
		if (!found)
			box = part;
		else
			box.addInternalBox(part);
		found = true;
	};
	for (const scene::ISceneNode* child : getChildren())
	{
		if (child->getType() == scene::ESNT_COLLADA_MESH)
			contribute(child->getTransformedBoundingBox());
		else if (child->getType() == scene::ESNT_COLLADA_NODE)
		{
			const CSceneNode* node = dynamic_cast<const CSceneNode*>(child);
			// These starting values never count: the call below either replaces them or returns
			// false.
			core::aabbox3df part(-1, -1, -1, 1, 1, 1);
			if (node && node->computeBoundingBox(part))
				contribute(part);
		}
	}
	return found;
}
} // namespace collada
} // namespace zaz
