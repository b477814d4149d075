// CapturedOutput: standard output or standard error held from its making until `text()` is asked, or until it
// goes. A test that stops at a failed assertion in between still gives the stream back, so that the next test can
// capture it: GoogleTest allows one capture of a stream at a time and ends the program at a second.
#ifndef SKATE_CAPTURED_OUTPUT_H
#define SKATE_CAPTURED_OUTPUT_H

#include <gtest/gtest.h>

#include <string>

class CapturedOutput
{
public:
	enum Stream
	{
		Stdout,
		Stderr
	};

	explicit CapturedOutput(Stream stream) : m_stream(stream)
	{
		if (m_stream == Stdout)
			testing::internal::CaptureStdout();
		else
			testing::internal::CaptureStderr();
	}
	~CapturedOutput() { text(); }
	CapturedOutput(const CapturedOutput&) = delete;
	CapturedOutput& operator=(const CapturedOutput&) = delete;

	//! What was written since the capture began; the capture ends at the first call, and later ones give "".
	std::string text()
	{
		if (!m_capturing)
			return std::string();
		m_capturing = false;
		return m_stream == Stdout ? testing::internal::GetCapturedStdout() : testing::internal::GetCapturedStderr();
	}

private:
	const Stream m_stream;
	bool m_capturing = true;
};

#endif
