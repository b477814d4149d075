// The 3D carousels on real scene files and the real driver: the description file and its damage, slotting,
// swipes and flings, reversal, the settled-item flag, and an item drawn upright and unmirrored.
#include "menus/CarouselTestSupport.h"

#include "menus/SpinMenuDescriptor.h"
#include "menus/SubSpinMenuFramework.h"

#include "ISceneNode.h"

#include <gtest/gtest.h>

#include <memory>

using namespace carousel_test;

namespace
{
//! Captures standard error while f runs.
template <class F>
std::string logOf(F f)
{
	testing::internal::CaptureStderr();
	f();
	return testing::internal::GetCapturedStderr();
}

class Carousels : public CarouselTest
{
protected:
	void SetUp() override
	{
		CarouselTest::SetUp();
		writeCarousel(app, description());
	}
	void TearDown() override
	{
		carousel.reset();
		CarouselTest::TearDown();
	}

	SubSpinMenuFramework& build()
	{
		logOf([this] { carousel = std::make_unique<SubSpinMenuFramework>("carousel.array", "items.gmap"); });
		return *carousel;
	}

	//! The library element hanging on slot i (-1: none).
	int onSlot(unsigned slot) const
	{
		zaz::scene::ISceneNode* attach = carousel->m_spinMenu->m_attachSceneNodeArray[slot];
		if (attach == nullptr || attach->getChildren().getSize() != 1)
			return -1;
		for (unsigned e = 0; e < carousel->m_numElements; ++e)
			if (*attach->getChildren().begin() == carousel->m_elementSceneNode[e])
				return static_cast<int>(e);
		return -1;
	}

	//! Frames of 50 ms until the wheel rests with no step left (at most 5 s).
	void settle()
	{
		SpinMenu& s = *carousel->m_spinMenu;
		for (int i = 0; i < 100 && (s.m_rotation != SpinMenu::ROTATION_NONE || s.m_currentRemainScolling > 0); ++i)
		{
			tick(50);
			carousel->Update();
		}
	}

	std::unique_ptr<SubSpinMenuFramework> carousel;
};
} // namespace

TEST_F(Carousels, DescriptionFileIsReadAndItsDamageRefused)
{
	const SpinMenuDescriptor good("carousel.array");
	EXPECT_EQ(good.cameraFilename, "carousel_camera.bdae");
	EXPECT_EQ(good.numNodes, SLOT_COUNT);
	EXPECT_EQ(good.screenX1, 440);
	EXPECT_EQ(good.screenY1, 240);
	EXPECT_EQ(good.NodeName(3), "slot_03");

	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
	};
	fixtures::carousel::Description formatted = description();
	formatted.nodeFormat = "slot_%s%n";
	fixtures::carousel::Description twice = description();
	twice.nodeFormat = "slot_%d_%d";
	std::vector<uint8_t> longString = fixtures::carousel::descriptionFile(description());
	longString[3] = 0xFF; // the camera name claims 255 bytes more than the file holds
	longString[2] = 0x7F;
	std::vector<uint8_t> truncated = fixtures::carousel::descriptionFile(description());
	truncated.resize(truncated.size() - 3);
	const Case cases[] = {
		{"printf conversions in the node pattern", fixtures::carousel::descriptionFile(formatted)},
		{"two placeholders", fixtures::carousel::descriptionFile(twice)},
		{"string past the end", longString},
		{"truncated", truncated},
	};
	for (const Case& c : cases)
	{
		app.write("bad.array", c.bytes);
		std::unique_ptr<SpinMenuDescriptor> bad;
		const std::string log = logOf([&] { bad = std::make_unique<SpinMenuDescriptor>("bad.array"); });
		EXPECT_EQ(bad->numNodes, 0) << c.what;
		EXPECT_EQ(bad->cameraFilename, "") << c.what;
		EXPECT_NE(log.find("bad.array"), std::string::npos) << c.what << ": " << log;
	}
	EXPECT_EQ(SpinMenuDescriptor::IsValidNodeFormat("n%%_%-3u"), true);
	SpinMenuDescriptor d;
	d.nodeFormat = "n%%_%-3u|";
	EXPECT_EQ(d.NodeName(7), "n%_7  |");
}

TEST_F(Carousels, EightItemsOnFiveSlotsAroundTheFront)
{
	SubSpinMenuFramework& c = build();
	ASSERT_EQ(c.m_numElements, 8u);
	ASSERT_EQ(c.m_spinMenu->m_numNodes, 5u);
	for (unsigned slot = 0; slot < 5; ++slot)
		ASSERT_NE(c.m_spinMenu->m_attachSceneNodeArray[slot], nullptr) << slot;
	EXPECT_EQ((std::vector<int>{onSlot(0), onSlot(1), onSlot(2), onSlot(3), onSlot(4)}), (std::vector<int>{6, 7, 0, 1, 2}));
	EXPECT_EQ(c.m_lockNode[1] != nullptr, true);
	EXPECT_EQ(c.m_lockNode[0], nullptr);
	EXPECT_EQ(c.m_elementSceneNode[3]->getParent(), c.m_spinMenu->m_sceneManagerHidden->getRootSceneNode())
		<< "models off the slots are parked";

	// An inventory order written into the arrangement, then a jump to position 1.
	const unsigned order[8] = {5, 3, 0, 1, 2, 4, 6, 7};
	std::copy(order, order + 8, c.m_arrangementMap.begin());
	c.SetCurrentItem(1);
	EXPECT_EQ((std::vector<int>{onSlot(0), onSlot(1), onSlot(2), onSlot(3), onSlot(4)}), (std::vector<int>{7, 5, 3, 0, 1}));
	EXPECT_EQ(c.m_spinMenu->m_currentItem, 1u);

	c.SetCurrentItem(8);
	EXPECT_EQ(c.m_currentElement, 0u) << "a position past the elements selects the first";
	tick(50);
	c.Update();
	EXPECT_FALSE(c.m_isCurrentItemChanged) << "a jump raises no change";
}

// The middle slot, (slots - 1) div 2, shows the front item; an even count has one more slot right of it than left.
// A wheel may have as many slots as its model has nodes: 70 of them.
TEST_F(Carousels, TheMiddleSlotShowsTheFrontForAnyCountTheWheelHolds)
{
	const struct
	{
		int slots;
		std::vector<int> shown; // the items on slots 0, 1, ...
	} cases[] = {
		{2, {0, 1}},
		{4, {7, 0, 1, 2}},
		{5, {6, 7, 0, 1, 2}},
	};
	for (const auto& c : cases)
	{
		fixtures::carousel::Description d = description();
		d.numNodes = c.slots;
		app.write("carousel.array", fixtures::carousel::descriptionFile(d));
		build();
		std::vector<int> shown;
		for (int slot = 0; slot < c.slots; ++slot)
			shown.push_back(onSlot(unsigned(slot)));
		EXPECT_EQ(shown, c.shown) << c.slots << " slots";
		carousel.reset();
	}

	fixtures::carousel::Description wide = description();
	wide.numNodes = 70;
	writeCarousel(app, wide, 70);
	std::vector<std::string> names;
	for (int i = 1; i <= 70; ++i)
		names.push_back((i < 10 ? "slot_0" : "slot_") + std::to_string(i));
	app.write("carousel_wheel.bdae", bdae::writeBdae(fixtures::carousel::wheelScene(names, SPACING)));
	SubSpinMenuFramework& c = build();
	ASSERT_EQ(c.m_spinMenu->m_numNodes, 70u);
	// The front on slot 34; slot 0 is 34 places left of it (item 36), slot 69 35 places right (item 35).
	EXPECT_EQ(onSlot(34), 0);
	EXPECT_EQ(onSlot(35), 1);
	EXPECT_EQ(onSlot(33), 69);
	EXPECT_EQ(onSlot(0), 36);
	EXPECT_EQ(onSlot(69), 35);
}

// A node count no wheel could have (a negative one reads as over four billion) builds no slots and says so.
TEST_F(Carousels, ANodeCountTheWheelCannotHaveBuildsNoSlots)
{
	for (int count : {-1, 1 << 30, 1000})
	{
		fixtures::carousel::Description d = description();
		d.numNodes = count;
		app.write("carousel.array", fixtures::carousel::descriptionFile(d));
		std::string log = logOf([this] { carousel = std::make_unique<SubSpinMenuFramework>("carousel.array", "items.gmap"); });
		EXPECT_EQ(carousel->m_spinMenu->m_numNodes, 0u) << count;
		EXPECT_NE(log.find("carousel.array names more slots"), std::string::npos) << count << ": " << log;
		carousel->Update();
		carousel.reset();
	}
}

TEST_F(Carousels, SettledStepRaisesTheChangeFlagForOneUpdate)
{
	SubSpinMenuFramework& c = build();
	c.m_spinMenu->RotateCCW();
	c.m_spinMenu->RotateCW();
	EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_CCW) << "a caller's step runs to its end";
	std::vector<int> changedAt;
	for (int frame = 0; frame < 20; ++frame)
	{
		tick(50);
		c.Update();
		if (c.m_isCurrentItemChanged)
		{
			changedAt.push_back(frame);
			EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_NONE);
		}
	}
	ASSERT_EQ(changedAt.size(), 1u);
	EXPECT_GE(changedAt[0], 4) << "not before the 300 ms clip has played";
	EXPECT_EQ(c.m_currentElement, 1u);
	EXPECT_EQ(onSlot(2), 1);

	c.m_spinMenu->RotateCW();
	EXPECT_EQ(c.m_spinMenu->m_tempItem, 0u) << "a clockwise step moves the front back at once";
	EXPECT_EQ(c.m_spinMenu->m_currentItem, 1u);
	settle();
	EXPECT_EQ(c.m_currentElement, 0u);

	c.m_spinMenu->m_isEnabled = false;
	c.m_spinMenu->RotateCW();
	EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_NONE) << "disabled";
}

TEST_F(Carousels, ShortFingerMovesNeverTurnAndSmallOnesAddUp)
{
	SubSpinMenuFramework& c = build();
	press(0, 240, 160);
	for (int i = 0; i < 20; ++i)
	{
		moveFinger(0, static_cast<short>(240 + (i % 2 ? 8 : -8)), 160);
		tick(50);
		c.Update();
	}
	EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_NONE) << "8 pixels each way never turn";
	moveFinger(0, 245, 160);
	tick(50);
	c.Update();
	EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_NONE);
	moveFinger(0, 249, 160); // 9 pixels right of the last accepted place (240)
	tick(50);
	c.Update();
	EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_CW);
	lift(0);

	// A finger that starts outside the rectangle never turns the wheel.
	settle();
	press(0, 20, 160);
	for (short x = 60; x <= 300; x += 40)
	{
		moveFinger(0, x, 160);
		tick(50);
		c.Update();
	}
	EXPECT_EQ(c.m_spinMenu->m_rotation, SpinMenu::ROTATION_NONE);
	lift(0);
}

TEST_F(Carousels, FlingCarriesTheWheelAsFarAsTheRecordedMovesSum)
{
	struct Case
	{
		int move;  // pixels per frame, five frames
		int steps; // left to run after the release
	};
	for (const Case& k : {Case{-30, 1}, Case{-44, 2}, Case{-60, 3}, Case{-18, 0}, Case{60, 3}})
	{
		// The finger stays inside the touch rectangle (40 to 440).
		const int start = k.move < 0 ? 420 : 60;
		SubSpinMenuFramework& c = build();
		c.m_spinMenu->m_enabledInertia = true;
		SpinMenu& s = *c.m_spinMenu;
		press(0, static_cast<short>(start), 160);
		s.UpdateTouchScreen();
		for (int i = 1; i <= 5; ++i)
		{
			moveFinger(0, static_cast<short>(start + k.move * i), 160);
			tick(33);
			s.UpdateTouchScreen();
		}
		lift(0);
		s.UpdateTouchScreen();
		EXPECT_EQ(s.m_currentRemainScolling, k.steps) << "moves of " << k.move;
		settle();
		const unsigned expected = k.move < 0 ? unsigned(k.steps) : unsigned(8 - k.steps) % 8;
		EXPECT_EQ(c.m_currentElement, expected) << "moves of " << k.move << ": leftwards turns forward";
		carousel.reset();
	}
}

// A finger put down still in the frame after a fling, far from where the flinging one lifted, is a new touch: it
// neither turns the wheel back nor stops the fling, which ends three items on.
TEST_F(Carousels, AFingerDownRightAfterAFlingMeasuresFromItsOwnPlace)
{
	SubSpinMenuFramework& c = build();
	c.m_spinMenu->m_enabledInertia = true;
	SpinMenu& s = *c.m_spinMenu;
	press(0, 420, 160);
	s.UpdateTouchScreen();
	for (int i = 1; i <= 5; ++i)
	{
		moveFinger(0, static_cast<short>(420 - 60 * i), 160);
		tick(33);
		s.UpdateTouchScreen();
	}
	lift(0);
	s.UpdateTouchScreen();
	ASSERT_EQ(s.m_currentRemainScolling, 3);
	press(0, 300, 160);
	settle();
	lift(0);
	settle();
	EXPECT_EQ(c.m_currentElement, 3u);
}

TEST_F(Carousels, SwipeTheOtherWayReversesTheRunningStep)
{
	SubSpinMenuFramework& c = build();
	SpinMenu& s = *c.m_spinMenu;
	press(0, 240, 160);
	moveFinger(0, 260, 160);
	tick(50);
	c.Update();
	ASSERT_EQ(s.m_rotation, SpinMenu::ROTATION_CW);
	EXPECT_EQ(s.m_tempItem, 7u);
	EXPECT_TRUE(s.m_bJustStartedSpinning);
	tick(50);
	c.Update();
	EXPECT_FALSE(s.m_bJustStartedSpinning) << "only in the frame the step began";
	moveFinger(0, 240, 160);
	tick(50);
	c.Update();
	ASSERT_EQ(s.m_rotation, SpinMenu::ROTATION_CCW_BACK);
	EXPECT_EQ(s.m_signScale, -1.0f);
	lift(0);
	bool changed = false;
	for (int i = 0; i < 20 && s.m_rotation != SpinMenu::ROTATION_NONE; ++i)
	{
		tick(50);
		c.Update();
		changed = changed || c.m_isCurrentItemChanged;
	}
	EXPECT_EQ(s.m_rotation, SpinMenu::ROTATION_NONE);
	EXPECT_EQ(s.m_currentItem, 0u) << "the reversed step restores the front";
	EXPECT_EQ(onSlot(2), 0);
	EXPECT_FALSE(changed);
}

TEST_F(Carousels, FrontItemIsDrawnUprightAndUnmirrored)
{
	SubSpinMenuFramework& c = build();
	c.Update();
	c.m_spinMenu->Render();
	frame();
	const auto landscape = [this](int x, int y) { return pixel(320 - 1 - y, x); };
	// The front item (0), red: a stem 17 to 7 pixels left of the centre, 31 pixels above and below it,
	// and a foot along its bottom 10 pixels reaching 24 pixels right.
	EXPECT_TRUE(near(landscape(228, 140), 255, 0, 0)) << "stem " << landscape(228, 140);
	EXPECT_TRUE(near(landscape(255, 187), 255, 0, 0)) << "foot to the right " << landscape(255, 187);
	EXPECT_TRUE(near(landscape(252, 140), 0, 0, 0)) << "no stem on the right (mirrored) " << landscape(252, 140);
	EXPECT_TRUE(near(landscape(220, 187), 0, 0, 0)) << "no foot on the left (mirrored) " << landscape(220, 187);
	EXPECT_TRUE(near(landscape(255, 133), 0, 0, 0)) << "no foot at the top (upside down) " << landscape(255, 133);
	// Neighbours one slot (83 pixels) away: item 1 (blue) to the right, item 7 (white) to the left.
	EXPECT_TRUE(near(landscape(240 + 83 - 12, 140), 0, 0, 255)) << landscape(240 + 83 - 12, 140);
	EXPECT_TRUE(near(landscape(240 - 83 - 12, 140), 255, 255, 255)) << landscape(240 - 83 - 12, 140);
}

TEST_F(Carousels, MissingFilesNullNodesAndNoItemsBuildAnEmptyCarousel)
{
	fixtures::carousel::Description d = description();
	d.nodeFormat = "nothere_%d";
	app.write("carousel.array", fixtures::carousel::descriptionFile(d));
	SubSpinMenuFramework& c = build();
	EXPECT_EQ(c.m_spinMenu->m_attachSceneNodeArray[0], nullptr);
	c.m_spinMenu->RotateCCW();
	settle();
	EXPECT_EQ(c.m_currentElement, 1u) << "the wheel turns without slots to show";
	carousel.reset();

	// An arrangement entry past the items leaves its slot empty; the others are filled.
	app.write("carousel.array", fixtures::carousel::descriptionFile(description()));
	build();
	carousel->m_arrangementMap[0] = 99;
	carousel->SetCurrentItem(0);
	EXPECT_EQ((std::vector<int>{onSlot(0), onSlot(1), onSlot(2), onSlot(3), onSlot(4)}), (std::vector<int>{6, 7, -1, 1, 2}));
	carousel.reset();

	app.write("empty.gmap", fixtures::EquipmentFileWriter::library({}));
	logOf([this] { carousel = std::make_unique<SubSpinMenuFramework>("carousel.array", "empty.gmap"); });
	EXPECT_EQ(carousel->m_numElements, 0u);
	carousel->m_spinMenu->RotateCW();
	settle();
	carousel->SetCurrentItem(3);
	EXPECT_EQ(carousel->m_currentElement, 0u);
	carousel.reset();

	logOf([this] { carousel = std::make_unique<SubSpinMenuFramework>("missing.array", "missing.gmap"); });
	EXPECT_EQ(carousel->m_spinMenu->m_numNodes, 0u);
	carousel->Update();
	carousel->m_spinMenu->Render();
}
