// zaz::scene::IText: something that shows a text in a colour.
#ifndef ZAZ_I_TEXT_H
#define ZAZ_I_TEXT_H

#include "SColor.h"

namespace zaz
{
namespace scene
{
class IText
{
public:
	virtual ~IText() = default;
	//! Copies text; null makes it empty.
	virtual void setText(const wchar_t* text) = 0;
	virtual void setTextColor(video::SColor color) = 0;
};
} // namespace scene
} // namespace zaz

#endif
