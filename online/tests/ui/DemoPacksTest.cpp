// The demo data's packs read by the online host as the game starts it: texts of every language slot, the
// DejaVu sprite fonts (every character of the texts and account names drawn in each) and the menu sprite
// drawn on the headless screen.
#include "CKestra.h"
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "LandscapeScreen.h"
#include "OvrinHost.h"
#include "OvrinTestPeer.h"
#include "StringManager.h"
#include "TestFolder.h"

#include "DemoContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace
{

class DemoPacksTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(screen.create()) << screen.error();
		const DemoFolder demo = DemoContent::build();
		for (const char* pack : {"kestra_font.pak", "kestra_res.pak", "kestra_str.pak"})
		{
			const auto file = demo.files().find(pack);
			ASSERT_NE(file, demo.files().end()) << pack;
			folder.write(pack, file->second);
		}
		const std::string root = folder.path("");
		OvrinHost::SetCurrentPath([root](const char* name) { return root + name; });
		host.reset(new CKestra(nullptr, nullptr, nullptr, 0, nullptr, false));
		int calls = 0;
		while (!host->Loading() && ++calls < 100)
		{
		}
	}
	void TearDown() override
	{
		host.reset();
		OvrinHost::Reset();
	}

	//! Lit pixels (red above 96) in the rectangle of the last capture.
	int litPixels(int x, int y, int w, int h) const
	{
		int lit = 0;
		for (int j = y; j < y + h; ++j)
			for (int i = x; i < x + w; ++i)
				lit += screen.at(i, j).r > 96;
		return lit;
	}

	kestra_tests::LandscapeScreen screen;
	kestra_tests::TestFolder folder;
	std::unique_ptr<CKestra> host;
};

const int kFontCount = 14;

//! Every character of the texts of the six language slots and of the service's account names, but spaces
//! and line breaks, which draw nothing.
std::vector<std::string> shownCharacters()
{
	std::set<std::string> found;
	// UTF-8: a character is its lead byte and the continuation bytes after it.
	auto add = [&found](const std::string& text) {
		for (size_t i = 0; i < text.size();)
		{
			size_t end = i + 1;
			while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
				++end;
			if (static_cast<unsigned char>(text[i]) > ' ')
				found.insert(text.substr(i, end - i));
			i = end;
		}
	};
	for (int slot = 0; slot < 6; ++slot)
		for (int id = 0; id < 1000; ++id) // past the last text, "?"
			add(kestra::GetString(id, slot));
	for (const auto& account : OvrinTestPeer::SandboxAccounts())
		add(account.first);
	return std::vector<std::string>(found.begin(), found.end());
}

} // namespace

TEST_F(DemoPacksTest, TextsResolveInEveryLanguageSlot)
{
	const struct
	{
		int id, slot;
		const char* text;
	} cases[] = {
		{3, 0, "OK"},
		{0, 1, "Back"},
		{0, 2, "Zur\xC3\xBC" "ck"},
		{5, 5, "Contrase\xC3\xB1" "a"},
		{241, 3, "Information"},
		{17, 3, "Ce compte est bloqu\xC3\xA9" "."},
		{100, 4, "Malta"}, // the country names, English but in French
		{71, 3, "\xC3\x89" "quateur"},
		{237, 3, "Choisissez votre pays"},
		{243, 5, "Texto 243"},
		{245, 0, "?"}, // past the last text
	};
	for (const auto& c : cases)
		EXPECT_STREQ(kestra::GetString(c.id, c.slot), c.text) << c.id << " in slot " << c.slot;
}

TEST_F(DemoPacksTest, TheChatInvitationAndComparisonTextsHaveWordsInEnglishAndFrench)
{
	const int ids[] = {22, 38, 40, 151, 156, 157, 159, 160, 162, 166, 172, 189, 192, 199, 200, 202, 204, 206, 235, 239};
	for (int slot : {0, 3})
		for (int id : ids)
		{
			const std::string text = kestra::GetString(id, slot);
			EXPECT_NE(text, (slot == 0 ? "Text " : "Texte ") + std::to_string(id)) << "a placeholder in slot " << slot;
		}
	// The formats take what the chat screen gives them.
	EXPECT_NE(std::string(kestra::GetString(172, 3)).find("%s"), std::string::npos);
	EXPECT_NE(std::string(kestra::GetString(162, 0)).find("%d"), std::string::npos);
	EXPECT_STREQ(kestra::GetString(204, 3), "Bienvenue dans le chat !");
}

TEST_F(DemoPacksTest, TheInvitationsLabelEndsBeforeTheInvitersNameInEveryLanguage)
{
	// The invitation pop-up writes its label (text 40, font 3) from x 170 and the inviter's name from x 204.
	kestra::CKestraFont* font = host->GetFont(3);
	ASSERT_NE(font, nullptr);
	for (int slot = 0; slot < 6; ++slot)
	{
		font->UpdateStringSizeEN(kestra::GetString(40, slot));
		EXPECT_GT(font->GetWidth(), 10) << "a label in slot " << slot;
		EXPECT_LE(font->GetWidth(), 204 - 170 - 4) << kestra::GetString(40, slot) << ": a gap before the name, in slot " << slot;
	}
}

TEST_F(DemoPacksTest, AFontDrawsItsLettersUprightAndKnowsTheAccentedOnes)
{
	kestra::CKestraFont* font = host->GetFont(3);
	ASSERT_NE(font, nullptr);
	EXPECT_GT(font->GetLineHeight(), 10);
	// An accented letter has a glyph of its own, as wide as its base letter, not the stand-in square.
	const auto width = [font](const char* text) {
		font->UpdateStringSizeEN(text);
		return font->GetWidth();
	};
	EXPECT_EQ(width("\xC3\xA9"), width("e"));
	EXPECT_NE(width("\xC3\xA9"), width("\xE2\x9C\x93"));

	kestra::CKestraGraphicsGL& g = screen.graphics();
	screen.clear({0, 0, 0});
	g.BeginDraw2D(320, 480);
	g.ResetClip();
	font->SetFontColor(0xFFFFFFFF);
	font->DrawString(&g, "L", 100, 50, 20);
	g.EndDraw2D();
	screen.capture();
	int left = 480, right = -1, top = 320, bottom = -1;
	for (int y = 30; y < 90; ++y)
		for (int x = 80; x < 140; ++x)
			if (screen.at(x, y).r > 128)
			{
				left = std::min(left, x);
				right = std::max(right, x);
				top = std::min(top, y);
				bottom = std::max(bottom, y);
			}
	ASSERT_GT(right - left, 4);
	ASSERT_GT(bottom - top, 7);
	EXPECT_GE(left, 100) << "drawn from the anchor to the right";
	EXPECT_GT(screen.at(left, top).r, 128) << "the stem reaches the top";
	EXPECT_GT(screen.at(right, bottom).r, 128) << "the foot reaches the right";
	EXPECT_LT(screen.at(right, top).r, 128) << "nothing at the upper right";
}

TEST_F(DemoPacksTest, TheMenuSpriteShowsTheBackgroundAndTheButtons)
{
	kestra::CKestraASprite* menu = host->GetASprite(0);
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->GetFrameWidth(8), 64);
	EXPECT_EQ(menu->GetFrameHeight(11), 48);

	kestra::CKestraGraphicsGL& g = screen.graphics();
	screen.clear({0, 0, 0});
	g.BeginDraw2D(320, 480);
	g.ResetClip();
	menu->PaintFrame(&g, 0, 0, 0, 0);
	menu->PaintFrame(&g, 8, 0, 0, 0);  // back, where the screens show it: the frame holds its place
	menu->PaintFrame(&g, 11, 0, 0, 0); // go, pressed
	g.EndDraw2D();
	screen.capture();
	const auto near = [](kestra_tests::Rgb a, int r, int gr, int b) {
		return std::abs(a.r - r) < 12 && std::abs(a.g - gr) < 12 && std::abs(a.b - b) < 12;
	};
	EXPECT_TRUE(near(screen.at(240, 160), 20, 40, 90)) << "background in the middle";
	EXPECT_TRUE(near(screen.at(470, 20), 20, 40, 90)) << "and up to the far corner";
	// The back button's picture stands 6 pixels right of its place and 8 above, around the title in its corner.
	EXPECT_TRUE(near(screen.at(18 + 32, 243 + 24), 60, 140, 60)) << "the back button";
	EXPECT_TRUE(near(screen.at(18, 243), 255, 255, 255)) << "its border at its top-left";
	EXPECT_TRUE(near(screen.at(18 + 65, 243 + 24), 20, 40, 90)) << "and nothing right of it";
	EXPECT_TRUE(near(screen.at(406 + 8, 251 + 40), 130, 210, 130)) << "the pressed go button, beside its tick";
	EXPECT_TRUE(near(screen.at(406 + 32, 251 + 24), 255, 255, 255)) << "the tick";
}

TEST_F(DemoPacksTest, EveryFontDrawsEveryCharacterOfTheTextsAndTheAccountNames)
{
	const std::vector<std::string> characters = shownCharacters();
	ASSERT_GT(characters.size(), 60u);
	const int columns = 16, cellWidth = 29, cellHeight = 38;
	kestra::CKestraGraphicsGL& g = screen.graphics();
	for (int f = 0; f < kFontCount; ++f)
	{
		kestra::CKestraFont* font = host->GetFont(f);
		ASSERT_NE(font, nullptr) << f;
		font->SetFontColor(0xFFFFFFFF);
		// One character a cell, as many cells as fit on a screen.
		for (size_t first = 0; first < characters.size(); first += columns * 8)
		{
			screen.clear({0, 0, 0});
			g.BeginDraw2D(320, 480);
			g.ResetClip();
			const size_t last = std::min(characters.size(), first + columns * 8);
			for (size_t k = first; k < last; ++k)
			{
				const int cell = int(k - first);
				font->DrawString(&g, characters[k].c_str(), 4 + cell % columns * cellWidth, 4 + cell / columns * cellHeight, 20);
			}
			g.EndDraw2D();
			screen.capture();
			for (size_t k = first; k < last; ++k)
			{
				const int cell = int(k - first);
				EXPECT_GT(litPixels(4 + cell % columns * cellWidth, 4 + cell / columns * cellHeight, cellWidth, cellHeight), 0)
					<< "font " << f << " has no glyph for \"" << characters[k] << "\"";
			}
		}
	}
}

// The fonts the host draws with their characters closer than their cells (0 and 7, and 11, which writes
// the names on the friends, comparison and chat screens): each letter of an account name still stands
// apart, so the name's ink falls into as many runs of columns as it has letters.
// A space measures the width of module 0 plus the font's character spacing.
TEST_F(DemoPacksTest, FontsZeroSevenAndElevenAreSetCloserThanTheOthers)
{
	const struct
	{
		int font, spacing;
	} cases[] = {{0, -2}, {1, 0}, {6, 0}, {7, -4}, {11, -3}, {13, 0}};
	for (const auto& c : cases)
	{
		kestra::CKestraFont* font = host->GetFont(c.font);
		ASSERT_NE(font, nullptr) << c.font;
		ASSERT_NE(font->GetSprite(), nullptr) << c.font;
		font->UpdateStringSizeEN(" ");
		EXPECT_EQ(font->GetWidth() - font->GetSprite()->GetModuleWidth(0), c.spacing) << "font " << c.font;
	}
}

TEST_F(DemoPacksTest, EveryLetterOfANameStandsApartInTheFontsDrawnCloser)
{
	kestra::CKestraGraphicsGL& g = screen.graphics();
	for (int f : {0, 7, 11})
	{
		kestra::CKestraFont* font = host->GetFont(f);
		ASSERT_NE(font, nullptr) << f;
		font->SetFontColor(0xFFFFFFFF);
		for (const auto& account : OvrinTestPeer::SandboxAccounts())
		{
			const std::string& name = account.first;
			screen.clear({0, 0, 0});
			g.BeginDraw2D(320, 480);
			g.ResetClip();
			font->DrawString(&g, name.c_str(), 100, 60, 20);
			g.EndDraw2D();
			screen.capture();
			int runs = 0;
			bool inRun = false;
			for (int x = 60; x < 260; ++x)
			{
				const bool ink = litPixels(x, 50, 1, 50) > 0;
				runs += ink && !inRun;
				inRun = ink;
			}
			EXPECT_EQ(runs, int(name.size())) << "\"" << name << "\" in font " << f;
		}
	}
}
