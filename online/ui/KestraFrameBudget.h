// The work one frame of the online UI may do: the pictures it may decode. The host starts every frame with a
// fresh count, and the picture cache takes one for each picture it decodes and refuses past the count, so no
// screen can hold a frame with more; a screen asks again on a later frame.
#ifndef KESTRA_FRAME_BUDGET_H
#define KESTRA_FRAME_BUDGET_H

class KestraFrameBudget
{
public:
	//! Decoding a picture takes up to some 50 ms (a 2048 x 2048 avatar), more than a frame of 30 a second:
	//! one a frame keeps every frame that short and still shows a screen's four to ten pictures within a
	//! third of a second.
	static constexpr int kDecodesPerFrame = 1;

	//! The host, as each frame starts.
	void NewFrame() { m_decodes = 0; }
	bool CanDecode() const { return m_decodes < kDecodesPerFrame; }
	//! Counts one decode; false, counting nothing, when the frame's are spent.
	bool TakeDecode();

	//! The running host's frame (KestraHostServices::frameBudget); without a host no frame is counted and
	//! every decode may happen.
	static bool FrameCanDecode();
	static bool TakeFrameDecode();

private:
	int m_decodes = 0;
};

#endif
