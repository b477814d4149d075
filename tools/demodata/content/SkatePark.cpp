// The demo skate park: three areas of boxes, a kicker, rails, a quarter pipe and a bowl, with its start point,
// spawn zones and zones, under a blue sky, with the cut scenes' camera.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/BdaeWriter.h"
#include "fixtures/SyntheticLevelWriter.h"

#include <map>

namespace
{
//! The sky: one double-sided box around the camera (the world keeps the sky scene centred on it), seen from
//! inside wherever the camera looks, drawn where no solid is.
std::vector<uint8_t> skyScene()
{
	fixtures::level::Piece sky;
	sky.name = "SKY_skybox";
	sky.box = {{-20000, -20000, -20000}, {20000, 20000, 20000}};
	sky.color = {110, 170, 235, 255};
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({sky});
	for (fixtures::bdae::Effect& effect : scene.effects)
		effect.doubleSided = 1;
	return fixtures::bdae::writeBdae(scene);
}

//! The cut scenes' camera file: one camera node (no path yet, so the cut-scene camera stands still).
std::vector<uint8_t> cutSceneCamera()
{
	fixtures::bdae::Scene scene = fixtures::level::piecesScene({});
	fixtures::bdae::Camera lens;
	lens.id = "lens";
	lens.znear = 10.0f;
	lens.zfar = 50000.0f;
	scene.cameras = {lens};
	fixtures::bdae::Node node;
	node.id = node.name = "cinematic_camera";
	node.instances = {fixtures::bdae::Instance::of(fixtures::bdae::IT_CAMERA, "#lens")};
	scene.visualScenes[0].nodes.push_back(node);
	return fixtures::bdae::writeBdae(scene);
}
} // namespace

void addSkatePark(DemoFolder& folder)
{
	const fixtures::level::Level park = fixtures::level::skatePark(DEMO_PRS_TYPE);
	// The park's own sky and camera file in place of the empty scenes the level writer gives them.
	std::map<std::string, std::vector<uint8_t>> own;
	own[park.list.skyBox.substr(park.list.skyBox.rfind('/') + 1)] = skyScene();
	own["ANIM_CAMERA.bdae"] = cutSceneCamera();
	for (auto& file : fixtures::level::levelFiles(park))
		if (!own.count(file.first))
			folder.add(file.first, std::move(file.second));
	for (auto& file : own)
		folder.add(file.first, std::move(file.second));
}
