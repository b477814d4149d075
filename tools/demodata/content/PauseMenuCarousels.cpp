// The pause menu's three equipment carousels: their descriptions "SkateboardCaroussel.array",
// "SkateboardTruckCaroussel.array" and "SkateboardWheelCaroussel.array", one wheel of five slots in a row
// (each turning the board's length across the picture) and a camera above it, which sees the decks' tops.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/CarouselWriter.h"

namespace
{
namespace carousel = fixtures::carousel;

const char* const WHEEL_FILE = "CAROUSSEL_WHEEL.bdae";
const char* const CAMERA_FILE = "CAROUSSEL_CAMERA.bdae";
const char* const DESCRIPTIONS[] = {"SkateboardCaroussel.array", "SkateboardTruckCaroussel.array",
	"SkateboardWheelCaroussel.array"};
constexpr int SLOTS = 5;
//! Board lengths (80 units) apart, turned a quarter so that the nose points left.
constexpr float SPACING = 120.0f;
constexpr float SLOT_TURN = 90.0f;
constexpr float CAMERA_DISTANCE = 200.0f;
constexpr float CAMERA_HEIGHT = 300.0f;
constexpr float CAMERA_FOV = 60.0f;
} // namespace

void addPauseMenuCarousels(DemoFolder& folder)
{
	std::vector<std::string> slots;
	for (int i = 1; i <= SLOTS; ++i)
		slots.push_back("slot_" + std::to_string(i));
	folder.add(WHEEL_FILE, fixtures::bdae::writeBdae(carousel::wheelScene(slots, SPACING, SLOT_TURN)));
	folder.add(CAMERA_FILE, fixtures::bdae::writeBdae(carousel::cameraScene(CAMERA_DISTANCE, CAMERA_FOV, CAMERA_HEIGHT)));
	for (const char* file : DESCRIPTIONS)
	{
		carousel::Description d;
		d.cameraFilename = CAMERA_FILE;
		d.carousselAnimFilename = WHEEL_FILE;
		d.carousselMeshFilename = WHEEL_FILE;
		d.nodeFormat = "slot_%d";
		d.numNodes = SLOTS;
		// The band across the middle of the screen where the boards turn.
		d.screenX0 = 0;
		d.screenX1 = 479;
		d.screenY0 = 100;
		d.screenY1 = 220;
		folder.add(file, carousel::descriptionFile(d));
	}
}
