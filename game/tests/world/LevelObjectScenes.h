// Scene files for the level object tests: a model with a node "box" and an animation file of six clips.
#ifndef GAME_TESTS_WORLD_LEVEL_OBJECT_SCENES_H
#define GAME_TESTS_WORLD_LEVEL_OBJECT_SCENES_H

#include "ColladaTestSupport.h"
#include "collada/SColladaAnimation.h"

#include <string>

namespace levelscenes
{
namespace bdae = fixtures::bdae;

constexpr int CLIP_COUNT = 6;
constexpr int CLIP_LENGTH = 100;

//! A model: node "box" (with a child "Lid") under the visual scene.
inline bdae::Scene model()
{
	bdae::Node lid;
	lid.id = "lid";
	lid.name = "Lid";
	bdae::Node box;
	box.id = "box";
	box.name = "box";
	box.children = {lid};
	bdae::VisualScene visual;
	visual.id = "model";
	visual.nodes = {box};
	bdae::Scene scene;
	scene.visualScenes = {visual};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#model")};
	return scene;
}

//! The model with its box moving along X over 600 ms, cut into clips "c0" to "c5" of 100 ms each.
inline bdae::Scene animation()
{
	bdae::Scene scene = model();
	scene.animations = {bdae::Animation::keyed("slide", "box", zaz::collada::SChannel::CT_POSITION_X,
		{0, CLIP_COUNT * CLIP_LENGTH}, {0.f, 600.f})};
	for (int i = 0; i < CLIP_COUNT; ++i)
		scene.clips.push_back({"c" + std::to_string(i), i * CLIP_LENGTH, (i + 1) * CLIP_LENGTH});
	return scene;
}
} // namespace levelscenes

#endif
