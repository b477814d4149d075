// The splash logo: a full-screen landscape picture drawn by code. Its four corners carry four different
// colours (red top-left, green top-right, blue bottom-left, yellow bottom-right), so a logo shown turned,
// mirrored or upside down is seen at once, by a player and by a test.
#include "content/Content.h"

#include "DemoFolder.h"
#include "Picture.h"

namespace
{
const int WIDTH = 480; // the landscape screen the splash fills
const int HEIGHT = 320;
const int CORNER = 40;

const Picture::Colour TOP_LEFT = {255, 0, 0};
const Picture::Colour TOP_RIGHT = {0, 255, 0};
const Picture::Colour BOTTOM_LEFT = {0, 0, 255};
const Picture::Colour BOTTOM_RIGHT = {255, 255, 0};

void drawCorners(Picture& logo)
{
	logo.fillRect(0, 0, CORNER, CORNER, TOP_LEFT);
	logo.fillRect(WIDTH - CORNER, 0, CORNER, CORNER, TOP_RIGHT);
	logo.fillRect(0, HEIGHT - CORNER, CORNER, CORNER, BOTTOM_LEFT);
	logo.fillRect(WIDTH - CORNER, HEIGHT - CORNER, CORNER, CORNER, BOTTOM_RIGHT);
}

void drawCentredText(Picture& logo, int y, const std::string& letters, int scale, Picture::Colour colour)
{
	logo.text((WIDTH - Picture::textWidth(letters, scale)) / 2, y, letters, scale, colour);
}

// A board seen from the side, nose to the right: a deck with a raised nose, two trucks, two wheels.
void drawSkateboard(Picture& logo)
{
	const Picture::Colour deck = {255, 140, 0};
	const Picture::Colour truck = {90, 90, 100};
	const Picture::Colour wheel = {230, 230, 220};
	logo.fillRect(140, 186, 200, 12, deck);
	logo.fillDisc(140, 192, 6, deck);
	logo.fillRect(336, 178, 14, 12, deck); // the nose kicks up
	logo.fillDisc(350, 184, 6, deck);
	for (int axle : {180, 300})
	{
		logo.fillRect(axle - 10, 198, 20, 6, truck);
		logo.fillDisc(axle, 212, 10, wheel);
	}
}
} // namespace

void addSplashLogo(DemoFolder& folder)
{
	Picture logo(WIDTH, HEIGHT, {0, 0, 0});
	logo.verticalGradient({24, 28, 56}, {70, 24, 80});
	drawCorners(logo);
	drawCentredText(logo, 70, "SKATE", 10, {250, 250, 250});
	drawSkateboard(logo);
	drawCentredText(logo, 250, "DEMO DATA", 3, {190, 190, 220});
	folder.add("logoZel.tga", logo.tga());
}
