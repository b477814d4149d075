// The skateboard: one model of three textured parts (deck, trucks, wheels) in a regular and a goofy version
// under a common "root", its (empty) animation file, the textures its materials name and the run's three
// default textures, and for every part of the equipment libraries a texture, which the skater and the main
// menu's showroom put on the board, and a model of the board wearing it, which the carousels and the reward
// pop-up show.
#include "content/Content.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "fixtures/BdaeWriter.h"
#include "fixtures/SyntheticLevelWriter.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace bdae = fixtures::bdae;

//! A part of the board: its box (model units, the nose along -y as the skater's figures), its colour, and the
//! two names its texture is looked for by: the run's default, which the skater's board replaces and puts back,
//! and the main menu's placeholder, which the showroom's boards replace and put back.
struct BoardPart
{
	const char* name;
	bdae::Box box;
	const char* defaultTexture;
	const char* menuPlaceholder;
	Picture::Colour colour;
};

const BoardPart PARTS[] = {
	{"deck", {{-10, -40, 8}, {10, 40, 11}}, "skateboard_dak_deck.tga", "skateboard_viz_deck.tga", {150, 100, 50}},
	{"trucks", {{-9, -30, 5}, {9, 30, 8}}, "skateboard_dak_trucks.tga", "skateboard_viz_trucks.tga", {170, 170, 180}},
	{"wheels", {{-11, -32, 0}, {11, 32, 5}}, "skateboard_dak_wheels.tga", "skateboard_viz_wheels.tga", {235, 235, 220}},
};
const int PART_COUNT = sizeof PARTS / sizeof PARTS[0];

//! The texture the model's material names for a part. The run and the main menu load the same board model, and
//! each dresses it by replacing the textures whose names contain its own name for the part: this one holds both.
//! (The menu's placeholders themselves come with the main menu's pictures.)
std::string modelTexture(const BoardPart& part)
{
	return std::string(part.defaultTexture) + "+" + part.menuPlaceholder;
}

//! The colours of the library's parts of each kind, in library order, so that each part looks its own.
const std::vector<Picture::Colour> PART_COLOURS[PART_COUNT] = {
	{{150, 100, 50}, {240, 150, 40}, {40, 110, 200}, {150, 60, 190}}, // Plank, Sunrise, Harbour, Comet
	{{170, 170, 180}, {210, 60, 60}, {230, 200, 40}},                  // Steel, Pivot, Rail King
	{{235, 235, 220}, {60, 200, 90}, {230, 90, 170}},                  // Street, Hard 99, Grip 78
};

//! A 32 x 32 picture in `colour` with the first letter of `label` near its top-left corner, so that a
//! mirrored or turned texture shows.
std::vector<uint8_t> partPicture(Picture::Colour colour, const std::string& label)
{
	Picture picture(32, 32, colour);
	picture.fillRect(0, 28, 32, 4, {30, 30, 30});
	picture.text(2, 2, label.substr(0, 1), 2, {20, 20, 20});
	return picture.tga();
}

//! The board's scene: images, effects and materials per part (its textures in part order), one geometry per
//! part, and the nodes "root" > "skateboard" and "skateboard_goofy", each holding the first `shownParts`
//! parts; `upsideDown` turns it over its length, so that trucks and wheels face a camera above it.
bdae::Scene boardScene(const std::string (&textures)[PART_COUNT], int shownParts = PART_COUNT, bool upsideDown = false)
{
	bdae::Scene scene;
	std::vector<bdae::Node> regular, goofy;
	for (int i = 0; i < shownParts; ++i)
	{
		const BoardPart& part = PARTS[i];
		bdae::Image image;
		image.id = std::string("image-") + part.name;
		image.name = image.id;
		image.path = textures[i];
		scene.images.push_back(image);
		bdae::Effect effect;
		effect.id = std::string("effect-") + part.name;
		effect.samplers = {0};
		effect.surfaces = {i};
		effect.diffuse.isTexture = true;
		effect.diffuse.textures = {bdae::TextureRef()};
		scene.effects.push_back(effect);
		bdae::Material material;
		material.id = std::string("material-") + part.name;
		material.effectUrl = "#" + effect.id;
		material.effect = i;
		scene.materials.push_back(material);
		const bdae::Vec3 centre{0, 0, (part.box.min.z + part.box.max.z) / 2};
		const std::string geometry = std::string(part.name) + "-mesh";
		scene.geometries.push_back(fixtures::level::boxGeometry(geometry, part.box, centre, true));
		for (auto* nodes : {&regular, &goofy})
		{
			bdae::Node node;
			node.name = part.name;
			node.id = node.name + (nodes == &goofy ? "-goofy" : "");
			node.position = centre;
			bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#" + geometry);
			instance.materials = {{"", "#" + material.id, i, 0, 0}};
			node.instances = {instance};
			nodes->push_back(node);
		}
	}
	bdae::Node board, boardGoofy, root;
	board.id = board.name = "skateboard";
	board.children = regular;
	boardGoofy.id = boardGoofy.name = "skateboard_goofy";
	boardGoofy.children = goofy;
	boardGoofy.visibility = 0;
	root.id = root.name = "root";
	if (upsideDown)
		root.rotation = {0, 1, 0, 0};
	root.children = {board, boardGoofy};
	scene.visualScenes = {{"board", "board", {root}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#board")};
	return scene;
}
} // namespace

void addSkateboard(DemoFolder& folder)
{
	std::string defaults[PART_COUNT];
	for (int i = 0; i < PART_COUNT; ++i)
		defaults[i] = modelTexture(PARTS[i]);
	folder.add("GENERIC_SKATEBOARD.bdae", bdae::writeBdae(boardScene(defaults)));
	bdae::Scene noClips;
	noClips.visualScenes = {{"scene", "scene", {}}};
	noClips.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#scene")};
	folder.add("ANIM_SKATEBOARD.bdae", bdae::writeBdae(noClips));
	for (const BoardPart& part : PARTS)
	{
		folder.add(modelTexture(part), partPicture(part.colour, "DAK"));
		folder.add(part.defaultTexture, partPicture(part.colour, "DAK"));
	}
	// Every library part in a colour of its own, and the board wearing it over the default parts, as a shop
	// shows it: a deck from above; trucks on the board turned over, without the wheels that would hide them;
	// wheels on the board turned over.
	for (const PartTexture& texture : partTextures())
	{
		const std::vector<Picture::Colour>& colours = PART_COLOURS[texture.kind];
		folder.add(texture.file, partPicture(colours[size_t(texture.position) % colours.size()], texture.name));
		std::string worn[PART_COUNT];
		std::copy(std::begin(defaults), std::end(defaults), std::begin(worn));
		worn[texture.kind] = texture.file;
		const bool deck = texture.kind == 0;
		folder.add(texture.model, bdae::writeBdae(boardScene(worn, deck ? PART_COUNT : texture.kind + 1, !deck)));
	}
}
