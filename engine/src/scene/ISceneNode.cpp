// The scene node base: tree links, lazy relative and absolute matrices, world box and animator lists.
#include "ISceneNode.h"
#include "SGrabbedSnapshot.h"

#include "ITriangleSelector.h"

#include <cmath>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
// Keeps a tree of reference-counted scene nodes and works out where each one stands. The position,
// rotation and scale setters just store a value and raise a bit in NodeFlags;
// getRelativeTransformation() and getTransformedBoundingBox() rebuild their cached result when the
// flags call it stale. updateAbsolutePosition() combines the relative matrix with the parent's
// absolute one, so a parent has to be updated before its children, and OnAnimate() walks the tree
// in that order. Children and animators are held by grab() and given up by drop(). The
// registration and animation passes walk an SGrabbedSnapshot, since hooks may change the lists.
constexpr u32 RELATIVE_STALE_MASK = 0x3F;
// A subset of RELATIVE_STALE_MASK: a change outside these bits leaves the rotation and scale block
// of the relative matrix as it was.
constexpr u32 ROTATION_OR_SCALE_MASK = 0x1B;
// RELATIVE_STALE_MASK plus 0x80, so whatever makes the relative matrix stale also makes the
// absolute one stale.
constexpr u32 ABSOLUTE_STALE_MASK = 0xBF;
constexpr u32 CHANGE_BITS = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED;

bool isUnitScale(f32 v) { return v >= 0.999999f && v <= 1.000001f; }

f32 rowLength(const core::matrix4& m, u32 row)
{
	return std::sqrt(m[4 * row] * m[4 * row] + m[4 * row + 1] * m[4 * row + 1] + m[4 * row + 2] * m[4 * row + 2]);
}

//! Parent absolute times relative, both taken as affine (fourth column 0, 0, 0, 1).
void setAffineProduct(core::matrix4& a, const core::matrix4& r, const core::matrix4& p)
{
	// The result is written while r and p are still being read, so a must be neither of them.
	for (u32 i = 0; i < 3; ++i)
		for (u32 j = 0; j < 3; ++j)
			a[4 * i + j] = r[4 * i] * p[j] + r[4 * i + 1] * p[4 + j] + r[4 * i + 2] * p[8 + j];
	// The relative offset is turned and scaled by the parent before the parent's own offset is
	// added: offset (1, 0, 0) under a parent with X row (2, 0, 0) and offset (5, 0, 0) gives X = 1
	// * 2 + 5 = 7.
	for (u32 j = 0; j < 3; ++j)
		a[12 + j] = r[12] * p[j] + r[13] * p[4 + j] + r[14] * p[8 + j] + p[12 + j];
	a[3] = a[7] = a[11] = 0.0f;
	a[15] = 1.0f;
	a.setDefinitelyIdentityMatrix(false);
}
} // namespace

ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : Position(position), Rotation(rotation), Scale(scale),
      TransformedBoundingBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)), ID(id)
{
	updateAbsolutePosition(false);
}

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
                       const core::quaternion& rotation, const core::vector3df& scale)
    : Position(position), Rotation(rotation), Scale(scale),
      TransformedBoundingBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)), ID(id), SceneManager(mgr)
{
	// addChild() takes a reference of its own, so the creator still holds and must drop its first
	// one. If the parent's manager differs from mgr, the parent's replaces it.
	if (parent)
		parent->addChild(this);
	updateAbsolutePosition(false);
}

ISceneNode::~ISceneNode()
{
	detachAllChildren();
	if (TriangleSelector)
		TriangleSelector->drop();
	// Only empties the lists. Unbinding and dropping the animators is the work of onDelete(),
	// which has to run before this.
	Animators.clear();
	BindedAnimators.clear();
}

void ISceneNode::onDelete()
{
	removeBindedAnimators();
	removeAnimators();
}

void ISceneNode::OnRegisterSceneNode()
{
	// An invisible node hides its whole subtree, because the walk stops here.
	if (!IsVisible)
		return;
	SGrabbedSnapshot<ISceneNode> children(Children);
	for (ISceneNode* child : children)
		child->OnRegisterSceneNode();
}

void ISceneNode::OnAnimate(u32 timeMs)
{
	if (!IsVisible || GetOption(EOF_DISABLE_ONANIMATE))
		return;
	{
		SGrabbedSnapshot<ISceneNodeAnimator> animators(Animators);
		for (ISceneNodeAnimator* animator : animators)
			animator->animateNode(this, timeMs);
	}
	// Runs after the animators, so their changes count in this pass, and before the children,
	// which read this matrix. No recursion is needed, as each child updates itself in its own
	// OnAnimate().
	updateAbsolutePosition(false);
	{
		SGrabbedSnapshot<ISceneNode> children(Children);
		for (ISceneNode* child : children)
			child->OnAnimate(timeMs);
	}
	// Cleared only after the children ran: they test this flag on their parent to learn that they
	// must recompute.
	NodeFlags &= ~u32(ESNF_ABSOLUTE_CHANGED);
}

void ISceneNode::OnUpdateTime(u32 timeMs)
{
	if (!IsVisible || GetOption(EOF_DISABLE_ONANIMATE))
		return;
	{
		SGrabbedSnapshot<ISceneNodeAnimator> animators(Animators);
		for (ISceneNodeAnimator* animator : animators)
			animator->updateTime(timeMs);
	}
	SGrabbedSnapshot<ISceneNode> children(Children);
	for (ISceneNode* child : children)
		child->OnUpdateTime(timeMs);
}

// Caches the world-aligned box around the transformed local box. The cache holds until
// ESNF_BOX_STALE is raised, so a change in getBoundingBox() alone goes unnoticed.
const core::aabbox3df& ISceneNode::getTransformedBoundingBox() const
{
	if (!(NodeFlags & ESNF_BOX_STALE))
		return TransformedBoundingBox;
	const core::aabbox3df& b = getBoundingBox();
	const core::matrix4& m = AbsoluteTransformation;
	const f32 bmin[3] = {b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z};
	const f32 bmax[3] = {b.MaxEdge.X, b.MaxEdge.Y, b.MaxEdge.Z};
	f32 outMin[3], outMax[3];
	for (u32 i = 0; i < 3; ++i)
	{
		outMin[i] = outMax[i] = m[12 + i];
		for (u32 j = 0; j < 3; ++j)
		{
			// Each matrix element adds its smaller product to the minimum and its larger one to
			// the maximum, which spares transforming eight corners. With element -2, range -1 to 3
			// and offset 5, the products are 2 and -6, giving -1 to 7.
			const f32 a = m[4 * j + i] * bmin[j];
			const f32 c = m[4 * j + i] * bmax[j];
			outMin[i] += a < c ? a : c;
			outMax[i] += a < c ? c : a;
		}
	}
	TransformedBoundingBox.MinEdge.set(outMin[0], outMin[1], outMin[2]);
	TransformedBoundingBox.MaxEdge.set(outMax[0], outMax[1], outMax[2]);
	NodeFlags &= ~u32(ESNF_BOX_STALE);
	return TransformedBoundingBox;
}

// The matrix lasts until updateAbsolutePosition() next finds this node stale or its parent moved,
// and is then overwritten.
void ISceneNode::setAbsoluteTransformation(core::matrix4& mat)
{
	AbsoluteTransformation = mat;
	// Intended: wrong result: left unflagged, the world box kept the old place and culling dropped the node on screen.
	NodeFlags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
}

const core::matrix4& ISceneNode::getRelativeTransformation() const
{
	if (!(NodeFlags & RELATIVE_STALE_MASK))
		return RelativeTransformation;
	core::matrix4& m = RelativeTransformation;
	if (NodeFlags & ROTATION_OR_SCALE_MASK)
	{
		Rotation.getMatrix(m);
		if (!isUnitScale(Scale.X) || !isUnitScale(Scale.Y) || !isUnitScale(Scale.Z))
		{
			const f32 s[3] = {Scale.X, Scale.Y, Scale.Z};
			// Scaling whole rows applies the scale before the rotation, since vectors multiply
			// from the left. It also makes each row's length the size of that axis's scale, which
			// placeFromMatrix() reads back.
			for (u32 row = 0; row < 3; ++row)
				for (u32 col = 0; col < 3; ++col)
					m[4 * row + col] *= s[row];
		}
	}
	m.setDefinitelyIdentityMatrix(false);
	m[12] = Position.X;
	m[13] = Position.Y;
	m[14] = Position.Z;
	NodeFlags &= ~CHANGE_BITS;
	return m;
}

void ISceneNode::placeFromMatrix(const core::matrix4& m)
{
	setPosition(core::vector3df(m[12], m[13], m[14]));
	setRotation(core::quaternion(m));
	setScale(core::vector3df(rowLength(m, 0), rowLength(m, 1), rowLength(m, 2)));
}

void ISceneNode::setRelativeTransformation(const core::matrix4& mat)
{
	placeFromMatrix(mat);
	RelativeTransformation = mat;
	NodeFlags &= ~CHANGE_BITS;
}

void ISceneNode::setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flag, bool on)
{
	NodeFlags = on ? (NodeFlags | flag) : (NodeFlags & ~u32(flag));
}

void ISceneNode::setIsDebugObject(bool on)
{
	NodeFlags = on ? (NodeFlags | ESNF_DEBUG_OBJECT) : (NodeFlags & ~u32(ESNF_DEBUG_OBJECT));
}

void ISceneNode::setScale(const core::vector3df& scale)
{
	Scale = scale;
	NodeFlags |= ESNF_SCALE_CHANGED;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
	Rotation = rotation;
	NodeFlags |= ESNF_ROTATION_CHANGED;
}

void ISceneNode::setPosition(const core::vector3df& position)
{
	Position = position;
	NodeFlags |= ESNF_POSITION_CHANGED;
}

// Recomputes if this node has a stale bit or its parent's absolute matrix changed. It trusts the
// parent's matrix as it stands and never updates upwards, so call it on the parent first.
void ISceneNode::updateAbsolutePosition(bool updateChildren)
{
	bool recompute = (NodeFlags & ABSOLUTE_STALE_MASK) != 0;
	if (Parent)
		recompute = recompute || (Parent->NodeFlags & ESNF_ABSOLUTE_CHANGED);
	if (recompute)
	{
		const core::matrix4& r = getRelativeTransformation();
		if (!Parent)
			AbsoluteTransformation = r;
		else
		{
			const core::matrix4& p = Parent->getAbsoluteTransformation();
			// The identity hints spare the product. A hint left set on a matrix that is no longer
			// identity would drop a transform here, hence the resets after element writes.
			if (p.getDefinitelyIdentityMatrix())
				AbsoluteTransformation = r;
			else if (r.getDefinitelyIdentityMatrix())
				AbsoluteTransformation = p;
			else
				setAffineProduct(AbsoluteTransformation, r, p);
		}
		NodeFlags &= ~u32(ESNF_PARENT_CHANGED);
		NodeFlags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
	}
	if (updateChildren)
	{
		SGrabbedSnapshot<ISceneNode> children(Children);
		for (ISceneNode* child : children)
			child->updateAbsolutePosition(true);
	}
}

void ISceneNode::addChild(ISceneNode* child)
{
	if (!child || child == this)
		return;
	// This becomes the reference owned by Children. It is taken before remove(), where the old
	// parent drops its own and could otherwise free the child.
	child->grab();
	child->remove();
	Children.push_back(child);
	child->setParent(this);
}

// Sets just the upward link; addChild() is what enters the node in the parent's Children.
void ISceneNode::setParent(ISceneNode* newParent)
{
	// Keeps the node alive through remove(), which may drop the last other reference.
	grab();
	remove();
	Parent = newParent;
	NodeFlags |= ESNF_PARENT_CHANGED;
	if (newParent && newParent->SceneManager != SceneManager)
		setSceneManager(newParent->SceneManager);
	drop();
}

void ISceneNode::setSceneManager(ISceneManager* mgr)
{
	SceneManager = mgr;
	for (ISceneNode* child : Children)
		child->setSceneManager(mgr);
	// Called after the loop, so the whole subtree already has the new manager when this hook runs,
	// and descendants are notified before their ancestors.
	onChangedSceneManager();
}

bool ISceneNode::removeChild(ISceneNode* child)
{
	for (auto it = Children.begin(); it != Children.end(); ++it)
	{
		if (*it != child)
			continue;
		child->Parent = nullptr;
		child->SceneManager = nullptr;
		Children.erase(it);
		// Comes last because it may delete the child, so the links are cleared and the entry
		// erased beforehand.
		child->drop();
		return true;
	}
	return false;
}

void ISceneNode::remove()
{
	if (Parent)
		Parent->removeChild(this);
}

void ISceneNode::removeAll() { detachAllChildren(); }

void ISceneNode::detachAllChildren()
{
	// Unlink first so that a child's destructor never sees itself in this list.
	core::list<ISceneNode*> children(Children);
	Children.clear();
	for (ISceneNode* child : children)
	{
		// A child that someone else still holds outlives this call and must not keep a pointer to
		// this node.
		child->Parent = nullptr;
		child->SceneManager = nullptr;
		child->drop();
	}
}

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	Animators.push_back(animator);
	animator->grab();
	animator->onBind(this);
}

void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	// A second add of the same animator is ignored and takes no reference, unlike addAnimator(),
	// which accepts duplicates.
	for (ISceneNodeAnimator* bound : BindedAnimators)
		if (bound == animator)
			return;
	animator->grab();
	BindedAnimators.push_back(animator);
}

namespace
{
void removeFirst(core::list<ISceneNodeAnimator*>& animators, ISceneNodeAnimator* animator, ISceneNode* node)
{
	for (auto it = animators.begin(); it != animators.end(); ++it)
	{
		if (*it != animator)
			continue;
		// Erased before onUnbind(), so the callback sees a list without this entry. The list's
		// reference is dropped only afterwards, and a duplicate entry further on stays.
		animators.erase(it);
		animator->onUnbind(node);
		animator->drop();
		return;
	}
}
} // namespace

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator) { removeFirst(Animators, animator, this); }

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator) { removeFirst(BindedAnimators, animator, this); }

void ISceneNode::removeAnimators() { releaseAnimators(Animators, this); }

void ISceneNode::removeBindedAnimators() { releaseAnimators(BindedAnimators, this); }

void ISceneNode::releaseAnimators(core::list<ISceneNodeAnimator*>& animators, ISceneNode* node)
{
	// Emptied before the callbacks run, so an animator that touches the list from onUnbind finds it consistent.
	core::list<ISceneNodeAnimator*> released(animators);
	animators.clear();
	for (ISceneNodeAnimator* animator : released)
	{
		animator->onUnbind(node);
		animator->drop();
	}
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
	// Grabbing before dropping keeps a selector alive when it is set again and this node holds its
	// only reference. Null just releases the old one.
	if (selector)
		selector->grab();
	if (TriangleSelector)
		TriangleSelector->drop();
	TriangleSelector = selector;
}
} // namespace scene
} // namespace zaz
