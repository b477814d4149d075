// The characters' figure drawn close up by the real OpenGL ES driver, culling on, as the chase camera sees the
// skater when a wall close behind it pushes the camera in: the body, a skin over its joint that the engine culls
// by the box of the joint, is in the picture wherever the body itself is.
#include "DemoFolder.h"
#include "content/Content.h"

#include "ColladaDrawingTest.h"
#include "ICameraSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
//! The first character's figure, its shirt's colour, and the height of its body's middle over its feet.
const char* const FIGURE = "CHAR_TATOOGUY.bdae";
const int SHIRT[3] = {200, 40, 40};
const float BODY_MIDDLE = 110;
//! The camera's distance from the figure, closer than the chase camera's least, and the height it looks at.
const float CLOSE = 100, LOOKED_AT = 50;
//! Pixels of the shirt's colour that show the body: a tenth of the picture.
const int SHIRT_SEEN = 320 * 480 / 10;

class SkaterFigureCloseUp : public ColladaDrawingTest
{
protected:
	//! The figure as the demo data writes it, loaded through the scene manager and unlit.
	scene::ISceneNode* loadFigure()
	{
		DemoFolder folder;
		addSkaterFigures(folder);
		const auto file = folder.files().find(FIGURE);
		scene::ISceneNode* root = file != folder.files().end() ? loadFile(FIGURE, file->second) : nullptr;
		if (root)
			unlit(root);
		return root;
	}

	//! Draws the scene from `eye` looking at `target`, the model's up (z) up in the picture.
	void drawFrom(const core::vector3df& eye, const core::vector3df& target)
	{
		scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, eye, target);
		camera->setUpVector(core::vector3df(0, 0, 1));
		drawOnBlack(Smgr);
	}
};
} // namespace

// Close up, level with the body and looking down past it at the board, the body fills the picture's upper part;
// the box of its joint, if it stood anywhere else, would be out of view and the body culled.
TEST_F(SkaterFigureCloseUp, TheBodyIsDrawnWithTheCameraCloseLevelWithIt)
{
	ASSERT_NE(loadFigure(), nullptr);
	for (const float side : {1.f, -1.f})
	{
		// Behind the figure (its nose along -y) and in front of it.
		drawFrom(core::vector3df(0, side * CLOSE, BODY_MIDDLE), core::vector3df(0, 0, LOOKED_AT));
		int shirt = 0;
		for (int y = 0; y < 480; ++y)
			for (int x = 0; x < 320; ++x)
				shirt += near(pixel(x, y), SHIRT[0], SHIRT[1], SHIRT[2]) ? 1 : 0;
		EXPECT_GT(shirt, SHIRT_SEEN) << "seen from y " << side * CLOSE;
		EXPECT_TRUE(near(pixel(5, 5), 0, 0, 0)) << "the picture's corner is the background: " << pixel(5, 5);
	}
}
} // namespace test
} // namespace zaz
