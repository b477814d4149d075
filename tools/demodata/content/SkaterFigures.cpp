// The characters' models and the cellphone prop: for each of the eight characters a figure of boxes (legs, body, head) standing on
// a board, each character in its own shirt colour, its feet at the model's origin and its nose along -y
// (the skater turns its model by half a turn to face its front).
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/SyntheticLevelWriter.h"

namespace
{
struct Character
{
	const char* model;
	fixtures::bdae::Color shirt;
};

//! The model files of the character table, in its order.
const Character CHARACTERS[] = {
	{"CHAR_TATOOGUY.bdae", {200, 40, 40, 255}}, {"CHAR_ROCKGIRL.bdae", {40, 40, 40, 255}},
	{"CHAR_EMO.bdae", {120, 40, 160, 255}},     {"CHAR_PUNK.bdae", {40, 160, 60, 255}},
	{"CHAR_MISTY.bdae", {230, 150, 190, 255}},  {"CHAR_RASTA.bdae", {230, 200, 40, 255}},
	{"CHAR_GENGUY.bdae", {40, 90, 200, 255}},   {"CHAR_GENGIRL.bdae", {240, 120, 40, 255}},
};

std::vector<uint8_t> figure(const fixtures::bdae::Color& shirt)
{
	const fixtures::bdae::Color skin{230, 190, 150, 255}, jeans{50, 60, 110, 255}, deck{150, 100, 50, 255};
	return fixtures::bdae::writeBdae(fixtures::level::piecesScene({
		{"board", "", {{-10, -40, 6}, {10, 40, 10}}, deck, {}},
		{"legs", "", {{-12, -8, 10}, {12, 8, 80}}, jeans, {}},
		{"body", "", {{-16, -10, 80}, {16, 10, 140}}, shirt, {}},
		// The head leans forward (-y) a little so that front and back differ.
		{"head", "", {{-9, -13, 140}, {9, 5, 160}}, skin, {}},
	}));
}
} // namespace

void addSkaterFigures(DemoFolder& folder)
{
	for (const Character& character : CHARACTERS)
		folder.add(character.model, figure(character.shirt));
	// The cut scenes' cellphone: a dark slab held at the hand's height.
	folder.add("cell_cinematic.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene(
		{{"cellphone", "", {{14, -2, 100}, {18, 2, 110}}, {20, 20, 30, 255}, {}}})));
}
