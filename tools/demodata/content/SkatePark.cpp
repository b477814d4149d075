// The demo skate park: three areas of boxes, a kicker, rails, a quarter pipe and a bowl, with its start point,
// spawn zones and zones, under a blue sky, with the cut scenes' camera; and, facing the way the start point faces
// (+y), the lanes the skater's moves need: a long flat lane with a kicker ramp at x = 1600, a rail to grind at
// x = -1200, a ledge at x = 1200 and a manual pad.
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

using fixtures::level::Piece;

//! The lanes ahead of the start point; their pieces in the street's physical and drawn maps.
std::vector<Piece> laneGeometry()
{
	const fixtures::bdae::Color wood{170, 110, 60, 255}, metal{90, 90, 200, 255}, stone{120, 120, 110, 255},
		pad{200, 170, 60, 255};
	Piece kicker{"launch", "P=7", {{1450, 1200, 0}, {1750, 1400, 60}}, wood, {}};
	kicker.rampUpY = true;
	return {
		kicker,
		{"lanerail", "P=21", {{-1205, 600, 0}, {-1195, 1600, 30}}, metal, {}},
		{"ledge", "P=25", {{1150, 600, 0}, {1250, 1600, 40}}, stone, {}},
		{"manualpad", "P=17", {{500, 1800, 0}, {800, 2000, 15}}, pad, {}},
	};
}

//! The grind splines along the top of the rail and the ledge's near edge, in the street's information map.
std::vector<Piece> laneSplines()
{
	const fixtures::bdae::Color line{255, 255, 0, 255};
	Piece rail{"lanerail-spline", "GRIND", {{-1205, 600, 30}, {-1195, 1600, 31}}, line, {}};
	rail.rail = {{-1200, 600, 30}, {-1200, 1600, 30}};
	Piece ledge{"ledge-spline", "GRIND", {{1150, 600, 40}, {1152, 1600, 41}}, line, {}};
	ledge.rail = {{1152, 600, 40}, {1152, 1600, 40}};
	return {rail, ledge};
}
} // namespace

void addSkatePark(DemoFolder& folder)
{
	fixtures::level::Level park = fixtures::level::skatePark(DEMO_PRS_TYPE);
	fixtures::level::Area& street = park.areas.front();
	for (const Piece& piece : laneGeometry())
	{
		street.scenes[street.descriptor.physicalMap].push_back(piece);
		street.scenes[street.descriptor.foregroundMap].push_back(piece);
	}
	for (const Piece& piece : laneSplines())
		street.scenes[street.descriptor.informationMap].push_back(piece);
	// The park's own sky and camera file in place of the empty scenes the level writer gives them; the skater's
	// clips come with the skater figures.
	std::map<std::string, std::vector<uint8_t>> own;
	own[park.list.skyBox.substr(park.list.skyBox.rfind('/') + 1)] = skyScene();
	own["ANIM_CAMERA.bdae"] = cutSceneCamera();
	for (auto& file : fixtures::level::levelFiles(park))
		if (!own.count(file.first) && file.first != SKATER_CLIPS)
			folder.add(file.first, std::move(file.second));
	for (auto& file : own)
		folder.add(file.first, std::move(file.second));
}
