// The online screens' three packs: "kestra_font.pak" (the fourteen sprite fonts, rendered from DejaVu),
// "kestra_res.pak" (the "menu" and "flag" sprites on pictures drawn by code) and "kestra_str.pak" (the
// 245 texts of every language slot). The wording and the art are placeholders that show each screen's
// layout: a few texts are real words, the others name their number.
#include "content/Content.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "CKestraFont.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/GtxWriter.h"
#include "fixtures/KestraFontWriter.h"
#include "fixtures/KestraPakWriter.h"
#include "fixtures/KestraSpriteWriter.h"

#include <string>
#include <utility>
#include <vector>

using fixtures::KestraSpriteWriter;

namespace
{
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

//! Font n + 1 of the host: its face and pixel size. The first three are the titles' fonts.
const struct
{
	const char* face;
	int pixelSize;
} kFonts[] = {{kDejaVuBold, 18}, {kDejaVuBold, 16}, {kDejaVuBold, 14}, {kDejaVu, 13}, {kDejaVu, 12},
              {kDejaVu, 12},     {kDejaVu, 11},     {kDejaVuBold, 20}, {kDejaVu, 13}, {kDejaVu, 12},
              {kDejaVu, 11},     {kDejaVu, 16},     {kDejaVu, 12},     {kDejaVu, 10}};

//! Every code point the fonts show, with its glyph: ASCII, the accented letters and the three signs above
//! U+00FF; the stand-in for characters the fonts lack is a white square.
std::vector<std::pair<int, uint32_t>> fontGlyphs()
{
	std::vector<std::pair<int, uint32_t>> glyphs;
	std::vector<uint32_t> points;
	for (uint32_t c = 0x20; c <= 0xFF; ++c)
		points.push_back(c);
	for (uint32_t c : {0x20ACu, 0x2122u, 0x2022u})
		points.push_back(c);
	for (uint32_t c : points)
	{
		const int glyph = kestra::CKestraFont::GlyphOfCodePoint(static_cast<int>(c));
		if (glyph >= 0 && glyph != kestra::CKestraFont::kGlyphUnknown)
			glyphs.push_back({glyph, c});
	}
	glyphs.push_back({kestra::CKestraFont::kGlyphUnknown, 0x25A1});
	return glyphs;
}

std::vector<uint8_t> fontPack()
{
	const std::vector<std::pair<int, uint32_t>> glyphs = fontGlyphs();
	fixtures::KestraFontWriter writer;
	fixtures::KestraPakWriter pack(fixtures::KestraPakWriter::Zlib);
	int index = 0;
	for (const auto& font : kFonts)
	{
		writer.addFont(fixtures::KestraFontWriter::fromTrueType(font.face, font.pixelSize, glyphs));
		pack.add("font" + std::to_string(index + 1) + ".bsprite", writer.spriteRecord(index));
		++index;
	}
	pack.add("font.gtx", writer.pictureRecord());
	return pack.build();
}

// ---- sprites

//! A picture drawn by code as the texture record of its pixels, opaque.
std::vector<uint8_t> pictureRecord(const Picture& picture)
{
	std::vector<uint32_t> argb;
	for (int y = 0; y < picture.height(); ++y)
		for (int x = 0; x < picture.width(); ++x)
		{
			const Picture::Colour c = picture.pixel(x, y);
			argb.push_back(0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
		}
	return fixtures::GtxWriter::rgbaPicture(static_cast<uint16_t>(picture.width()), static_cast<uint16_t>(picture.height()), argb);
}

//! A frame of one module at its origin, with the module's size as its rectangle.
KestraSpriteWriter::Frame singleModuleFrame(int module, const KestraSpriteWriter::Module& m)
{
	KestraSpriteWriter::Frame frame;
	frame.fmodules.push_back({static_cast<uint16_t>(module), 0, 0, 0});
	frame.rect = {0, 0, static_cast<int16_t>(m.width), static_cast<int16_t>(m.height)};
	return frame;
}

// The "menu" picture: a background tile, a button and its pressed form, and eight panel tiles.
const Picture::Colour kBackground = {20, 40, 90};
const Picture::Colour kButton = {60, 140, 60};
const Picture::Colour kButtonPressed = {130, 210, 130};
const Picture::Colour kPanels[] = {{200, 200, 200}, {220, 80, 60},  {240, 200, 40}, {60, 160, 220},
                                   {160, 90, 200},  {240, 140, 40}, {90, 200, 180}, {120, 120, 120}};
const int kTile = 32;
const int kButtonWidth = 64, kButtonHeight = 48;
//! The frames of "menu" that are its back and go buttons, normal and pressed.
const int kButtonFrames[] = {8, 9, 10, 11};
//! The screens use frames up to 284.
const int kMenuFrames = 300;

std::vector<uint8_t> menuPicture()
{
	Picture picture(256, 128, kBackground);
	picture.fillRect(0, 0, kTile, kTile, kBackground);
	picture.fillRect(1, 1, kTile - 2, 1, {40, 70, 140}); // a faint line, so that the tiles show as a grid
	for (int pressed = 0; pressed < 2; ++pressed)
	{
		const int x = kTile + pressed * kButtonWidth;
		picture.fillRect(x, 0, kButtonWidth, kButtonHeight, {255, 255, 255});
		picture.fillRect(x + 2, 2, kButtonWidth - 4, kButtonHeight - 4, pressed ? kButtonPressed : kButton);
	}
	for (int i = 0; i < 8; ++i)
	{
		const int x = i * kTile, y = 64;
		picture.fillRect(x, y, kTile, kTile, {0, 0, 0});
		picture.fillRect(x + 1, y + 1, kTile - 2, kTile - 2, kPanels[i]);
	}
	return pictureRecord(picture);
}

//! Frame 0 is the whole 480 x 320 screen tiled with the background; the button frames show the buttons;
//! every other frame is one panel tile, its colour by the frame number.
std::vector<uint8_t> menuSprite()
{
	KestraSpriteWriter writer(KestraSpriteWriter::Plain); // frame 0's rectangle is larger than a byte
	const KestraSpriteWriter::Module background = {0, 0, kTile, kTile};
	const int backgroundModule = writer.addModule(background);
	KestraSpriteWriter::Module buttons[2];
	int buttonModules[2];
	for (int pressed = 0; pressed < 2; ++pressed)
	{
		buttons[pressed] = {static_cast<int16_t>(kTile + pressed * kButtonWidth), 0, kButtonWidth, kButtonHeight};
		buttonModules[pressed] = writer.addModule(buttons[pressed]);
	}
	int panelModules[8];
	KestraSpriteWriter::Module panels[8];
	for (int i = 0; i < 8; ++i)
	{
		panels[i] = {static_cast<int16_t>(i * kTile), 64, kTile, kTile};
		panelModules[i] = writer.addModule(panels[i]);
	}

	KestraSpriteWriter::Frame screen;
	for (int y = 0; y < 320; y += kTile)
		for (int x = 0; x < 480; x += kTile)
			screen.fmodules.push_back({static_cast<uint16_t>(backgroundModule), static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
	screen.rect = {0, 0, 480, 320};
	writer.addFrame(screen);
	for (int frame = 1; frame < kMenuFrames; ++frame)
	{
		int button = -1;
		for (int b = 0; b < 4; ++b)
			if (kButtonFrames[b] == frame)
				button = b % 2;
		if (button >= 0)
			writer.addFrame(singleModuleFrame(buttonModules[button], buttons[button]));
		else
			writer.addFrame(singleModuleFrame(panelModules[frame % 8], panels[frame % 8]));
	}
	return writer.bytes();
}

//! One flag a language slot (English twice, German, French, Italian, Spanish): three stripes each.
std::vector<uint8_t> flagPicture()
{
	const Picture::Colour stripes[6][3] = {
		{{1, 33, 105}, {255, 255, 255}, {200, 16, 46}}, {{1, 33, 105}, {255, 255, 255}, {200, 16, 46}},
		{{0, 0, 0}, {221, 0, 0}, {255, 206, 0}},         {{0, 85, 164}, {255, 255, 255}, {239, 65, 53}},
		{{0, 146, 70}, {255, 255, 255}, {206, 43, 55}}, {{170, 21, 27}, {241, 191, 0}, {170, 21, 27}},
	};
	Picture picture(256, 32, {0, 0, 0});
	for (int flag = 0; flag < 6; ++flag)
		for (int s = 0; s < 3; ++s)
			picture.fillRect(flag * 36 + s * 12, 0, 12, 24, stripes[flag][s]);
	return pictureRecord(picture);
}

std::vector<uint8_t> flagSprite()
{
	KestraSpriteWriter writer;
	for (int flag = 0; flag < 6; ++flag)
	{
		const KestraSpriteWriter::Module m = {static_cast<int16_t>(flag * 36), 0, 36, 24};
		writer.addFrame(singleModuleFrame(writer.addModule(m), m));
	}
	return writer.bytes();
}

std::vector<uint8_t> resourcePack()
{
	return fixtures::KestraPakWriter(fixtures::KestraPakWriter::Zlib)
		.add("menu.bsprite", menuSprite())
		.add("menu.gtx", menuPicture())
		.add("flag.bsprite", flagSprite())
		.add("flag.gtx", flagPicture())
		.build();
}

// ---- texts

const int kTextCount = 245;

//! The resource stem and the word for "text" of the five languages; slot 0 and 1 share English.
const struct
{
	const char* stem;
	const char* placeholder;
} kLanguages[] = {{"EN", "Text"}, {"DE", "Text"}, {"FR", "Texte"}, {"IT", "Testo"}, {"SP", "Texto"}};

//! The texts with real words, in the order of kLanguages.
const struct
{
	int id;
	const char* words[5];
} kWords[] = {
	{0, {"Back", "Zur\xC3\xBC" "ck", "Retour", "Indietro", "Atr\xC3\xA1s"}},
	{3, {"OK", "OK", "OK", "OK", "OK"}},
	{4, {"Name", "Name", "Nom", "Nome", "Nombre"}},
	{5, {"Password", "Passwort", "Mot de passe", "Password", "Contrase\xC3\xB1" "a"}},
	{10, {"Name", "Name", "Nom", "Nome", "Nombre"}},
	{11, {"E-mail", "E-Mail", "E-mail", "E-mail", "Correo"}},
	{12, {"Password", "Passwort", "Mot de passe", "Password", "Contrase\xC3\xB1" "a"}},
	{13, {"Confirm password", "Passwort best\xC3\xA4tigen", "Confirmer", "Conferma password", "Confirmar"}},
	{22, {"Error", "Fehler", "Erreur", "Errore", "Error"}},
	{38, {"Notice", "Hinweis", "Avis", "Avviso", "Aviso"}},
	{42, {"Send", "Senden", "Envoyer", "Invia", "Enviar"}},
	{136, {"Unknown error", "Unbekannter Fehler", "Erreur inconnue", "Errore sconosciuto", "Error desconocido"}},
	{241, {"Information", "Information", "Information", "Informazione", "Informaci\xC3\xB3n"}},
};

//! "<stem>.off": the count of the texts after the first (s16), then where each of them starts (u16);
//! "<stem>.bin": the texts one after another, each ended by a NUL.
void addTexts(fixtures::KestraPakWriter& pack, int language)
{
	std::vector<std::string> texts(kTextCount);
	for (int id = 0; id < kTextCount; ++id)
		texts[id] = std::string(kLanguages[language].placeholder) + " " + std::to_string(id);
	for (const auto& word : kWords)
		texts[word.id] = word.words[language];
	fixtures::ByteWriter offsets;
	fixtures::ByteWriter block;
	offsets.u16le(kTextCount - 1);
	for (int id = 0; id < kTextCount; ++id)
	{
		if (id > 0)
			offsets.u16le(static_cast<uint16_t>(block.data().size()));
		block.cstring(texts[id]);
	}
	const std::string stem = kLanguages[language].stem;
	pack.add(stem + ".off", offsets.data());
	pack.add(stem + ".bin", block.data());
}

std::vector<uint8_t> stringPack()
{
	fixtures::KestraPakWriter pack(fixtures::KestraPakWriter::Zlib);
	for (int language = 0; language < 5; ++language)
		addTexts(pack, language);
	return pack.build();
}
} // namespace

void addOnlinePacks(DemoFolder& folder)
{
	folder.add("kestra_font.pak", fontPack());
	folder.add("kestra_res.pak", resourcePack());
	folder.add("kestra_str.pak", stringPack());
}
