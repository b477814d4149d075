// The pictures a frame may decode.
#include "KestraFrameBudget.h"

#include "KestraHostServices.h"

bool KestraFrameBudget::TakeDecode()
{
	// With one decode a frame, the second call stops here and the count stays 1.
	if (!CanDecode())
		return false;
	++m_decodes;
	return true;
}

// Reserves nothing: a true answer holds only until something else takes the frame's decode.
bool KestraFrameBudget::FrameCanDecode()
{
	const KestraFrameBudget* budget = kestra::HostServices().frameBudget;
	return !budget || budget->CanDecode();
}

bool KestraFrameBudget::TakeFrameDecode()
{
	KestraFrameBudget* budget = kestra::HostServices().frameBudget;
	return !budget || budget->TakeDecode();
}
