// The pre-order walk over an engine scene subtree and the node count of a subtree.
#ifndef GAME_CORE_SCENE_TREE_WALK_H
#define GAME_CORE_SCENE_TREE_WALK_H

#include "core/TraverseFunction.h"

//! Visits the root, then walks each of its children in order. The children are listed after the visitor has
//! seen their parent, so a visitor may change a node's children (the walk follows the change), and changes
//! further down do not disturb the walk at this level.
void TraverseTree(zaz::scene::ISceneNode* root, TraverseFunction* f);

//! 1 plus the count of every child's subtree.
int RecursiveCount(zaz::scene::ISceneNode* node);

#endif
