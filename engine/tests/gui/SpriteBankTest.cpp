// Sprite banks: frame choice over time, centring, the texture list, and the environment's bank names.
#include "../io/FileTestSupport.h"
#include "CGUISpriteBank.h"
#include "GUITestSupport.h"

#include <filesystem>

namespace zaz
{
namespace test
{
namespace
{
class SpriteBanks : public GUITest
{
protected:
	SpriteBanks() : Bank(new gui::CGUISpriteBank(Environment))
	{
		for (s32 i = 0; i < 3; ++i)
			Bank->getPositions().push_back(core::rect<s32>(i * 10, 0, i * 10 + 10, 7));
		Bank->addTexture(&Texture);
		gui::SGUISprite sprite;
		for (u32 i = 0; i < 3; ++i)
			sprite.Frames.push_back(gui::SGUISpriteFrame{0, i});
		sprite.FrameTime = 100;
		Bank->getSprites().push_back(sprite);
	}
	~SpriteBanks() override { Bank->drop(); }

	//! The rectangle drawn for the sprite at a time, or -1 when nothing is drawn.
	s32 frameAt(u32 sprite, u32 now, bool loop)
	{
		Driver->Calls.clear();
		Bank->draw2DSprite(sprite, core::position2d<s32>(50, 50), nullptr, video::SColor(255, 255, 255, 255), 0,
		                   now, loop, false);
		return Driver->Calls.empty() ? -1 : Driver->Calls[0].Source.UpperLeftCorner.X / 10;
	}

	FakeTexture Texture{"sprites", core::dimension2d<s32>(30, 7)};
	gui::CGUISpriteBank* Bank;
};

TEST_F(SpriteBanks, FramesFollowTheTimeLoopingOrStoppingAtTheLast)
{
	const struct
	{
		u32 Now;
		bool Loop;
		s32 Frame;
	} cases[] = {{0, true, 0}, {99, true, 0}, {250, true, 2}, {350, true, 0}, {350, false, 2}, {100000, false, 2}};
	for (const auto& c : cases)
		EXPECT_EQ(frameAt(0, c.Now, c.Loop), c.Frame) << c.Now << (c.Loop ? " looping" : "");
	Bank->getSprites()[0].FrameTime = 0;
	EXPECT_EQ(frameAt(0, 250, true), 0);
	// A sprite, rectangle or texture that does not exist draws nothing.
	EXPECT_EQ(frameAt(1, 0, true), -1);
	Bank->getSprites()[0].Frames[0].RectIndex = 3;
	EXPECT_EQ(frameAt(0, 0, true), -1);
	Bank->getSprites()[0].Frames[0] = gui::SGUISpriteFrame{1, 0};
	EXPECT_EQ(frameAt(0, 0, true), -1);
}

TEST_F(SpriteBanks, CentringMovesByHalfTheRectangle)
{
	Bank->draw2DSprite(0, core::position2d<s32>(50, 50), nullptr, video::SColor(255, 0, 0, 0), 0, 0, true, true);
	ASSERT_EQ(Driver->Calls.size(), 1u);
	EXPECT_EQ(Driver->Calls[0].Rect.UpperLeftCorner, core::position2d<s32>(45, 47));
}

TEST_F(SpriteBanks, TextureListGrowsAndHoldsOneReferencePerEntry)
{
	gui::CGUISpriteBank* bank = new gui::CGUISpriteBank(Environment);
	FakeTexture texture;
	bank->setTexture(5, &texture);
	EXPECT_EQ(bank->getTextureCount(), 6u);
	EXPECT_EQ(bank->getTexture(4), nullptr);
	EXPECT_EQ(bank->getTexture(5), &texture);
	EXPECT_EQ(bank->getTexture(6), nullptr);
	EXPECT_EQ(texture.getReferenceCount(), 2);
	bank->setTexture(5, &texture);
	EXPECT_EQ(texture.getReferenceCount(), 2);
	bank->addTexture(nullptr);
	EXPECT_EQ(bank->getTextureCount(), 7u);
	bank->drop();
	EXPECT_EQ(texture.getReferenceCount(), 1);
}

// Banks are registered under the name given and looked up in lower case.
TEST_F(GUITest, BanksAreLookedUpInLowerCase)
{
	gui::IGUISpriteBank* lower = Environment->addEmptySpriteBank("icons/big.bank");
	ASSERT_NE(lower, nullptr);
	EXPECT_EQ(Environment->addEmptySpriteBank("icons/big.bank"), nullptr);
	EXPECT_EQ(Environment->getSpriteBank("icons/big.bank"), lower);
	EXPECT_EQ(Environment->getSpriteBank("ICONS/Big.BANK"), lower);

	// A capitalised name is a bank of its own, which no look-up finds, not even under its own name.
	gui::IGUISpriteBank* capitalised = Environment->addEmptySpriteBank("Icons/Big.bank");
	ASSERT_NE(capitalised, nullptr);
	EXPECT_NE(capitalised, lower);
	EXPECT_EQ(Environment->getSpriteBank("Icons/Big.bank"), lower);
	EXPECT_EQ(Environment->addEmptySpriteBank("Icons/Big.bank"), nullptr);
	EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(GUITest, AMissingBankLogsOnlyWhenItsLowerCaseFileIsMissing)
{
	// The names are relative to a scratch folder, whose own path may hold capitals.
	ScratchFolder folder;
	writeWholeFile(folder / "present.bank", "");
	const std::filesystem::path workingDirectory = std::filesystem::current_path();
	std::filesystem::current_path(folder.Path);
	gui::IGUISpriteBank* present = Environment->getSpriteBank("PRESENT.bank");
	const bool quiet = Log.Lines.empty();
	gui::IGUISpriteBank* missing = Environment->getSpriteBank("Never/Added.bank");
	std::filesystem::current_path(workingDirectory);

	// No file format is read: a bank that was never added is not found, whether or not its file exists.
	EXPECT_EQ(present, nullptr);
	EXPECT_TRUE(quiet) << "the file exists under the lower-case name";
	EXPECT_EQ(missing, nullptr);
	EXPECT_TRUE(logged("Could not load sprite bank because the file does not exist: Never/Added.bank"));
}
} // namespace
} // namespace test
} // namespace zaz
