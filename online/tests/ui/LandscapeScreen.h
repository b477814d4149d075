// The online UI's drawing object on the headless portrait frame buffer, read back as the landscape window
// shows it, and pictures made of coloured letters.
#ifndef KESTRA_TESTS_LANDSCAPE_SCREEN_H
#define KESTRA_TESTS_LANDSCAPE_SCREEN_H

#include "CGLImage.h"
#include "CKestraGraphicsGL.h"
#include "TextureView.h"

#include "platform/gles_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestra_tests
{

//! Letters of test pictures: R G B Y C M K W are red, green, blue, yellow, cyan, magenta, black and white,
//! all exact in the 565 frame buffer; '.' is transparent.
uint32_t LetterColor(char letter);
Rgb LetterRgb(char letter);

//! A picture given as rows of letters, each letter a block x block square of its colour; pixels 0xAARRGGBB
//! from the top row.
struct Picture
{
	int width = 0, height = 0;
	std::vector<uint32_t> pixels;
};
Picture LetterPicture(const std::vector<std::string>& rows, int block);
//! The picture inside a width x height canvas of one letter at (x, y).
Picture Placed(const Picture& picture, int width, int height, int x, int y, char background);
//! A texture record of the picture, rows stored bottom-up as the renderer reads them, uploaded.
std::unique_ptr<kestra::CGLImage> UploadPicture(const Picture& picture);

class LandscapeScreen
{
public:
	bool create() { return m_context.create(false); }
	const std::string& error() const { return m_context.error(); }

	kestra::CKestraGraphicsGL& graphics() { return m_graphics; }
	void clear(Rgb colour);
	//! Finishes drawing and turns the portrait frame into the landscape window picture.
	void capture();
	//! The window pixel at landscape (x, y) of the last capture.
	Rgb at(int x, int y) const;
	//! The frame buffer pixel at portrait (x, y), counted from the portrait frame's top-left corner.
	Rgb portraitAt(int x, int y) const;
	//! Each letter of the rows is the colour expected at the centre of one block x block cell from (x, y).
	::testing::AssertionResult shows(int x, int y, int block, const std::vector<std::string>& rows) const;
	//! Writes the last capture as a PNG, to look at.
	bool savePng(const std::string& path) const;

private:
	platform::gles_context m_context;
	kestra::CKestraGraphicsGL m_graphics;
	const uint8_t* m_portrait = nullptr;
	std::vector<uint8_t> m_landscape;
};

} // namespace kestra_tests

#endif
