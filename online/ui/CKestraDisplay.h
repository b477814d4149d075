// The online host's display: its mode, and a full-screen picture it can turn upside down.
#ifndef KESTRA_C_KESTRA_DISPLAY_H
#define KESTRA_C_KESTRA_DISPLAY_H

#include <memory>

namespace kestra
{

class CKestraImage;

class CKestraDisplay
{
public:
	//! The mode that turns the screen picture upside down.
	static constexpr int kUpsideDown = 4;

	CKestraDisplay();
	~CKestraDisplay();
	CKestraDisplay(const CKestraDisplay&) = delete;
	CKestraDisplay& operator=(const CKestraDisplay&) = delete;

	//! 1.
	int InitializeScreen() { return 1; }
	//! Always 0, the one mode the host knows (480 x 320), whatever was written.
	int GetDisplayMode() const { return 0; }
	void SetMode(int mode) { m_mode = mode; }
	int GetMode() const { return m_mode; }

	//! The full-screen picture, owned; null unless given.
	void SetScreenImage(CKestraImage* image);
	CKestraImage* GetScreenImage() const { return m_screenImage.get(); }
	//! In mode 4, turns a 16-bit screen picture by 180 degrees in place; otherwise nothing.
	void UpdateOrientation();

private:
	int m_mode = 1;
	std::unique_ptr<CKestraImage> m_screenImage;
};

} // namespace kestra

#endif
