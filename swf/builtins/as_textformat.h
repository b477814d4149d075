// The TextFormat script class: a bag of formatting members that text fields read and write.
#ifndef SWF_BUILTINS_AS_TEXTFORMAT_H
#define SWF_BUILTINS_AS_TEXTFORMAT_H

#include "avm/as_object.h"

namespace swf
{
struct fn_call;

class as_textformat : public as_object
{
public:
	enum
	{
		k_class_id = AS_TEXTFORMAT
	};

	explicit as_textformat(player* owner) : as_object(owner) {}
	bool is(int class_id) const override { return class_id == AS_TEXTFORMAT || class_id == AS_OBJECT; }
};

//! TextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin, rightMargin,
//! indent, leading): each argument given becomes the member of that name, unconverted; arguments past
//! the thirteenth are ignored.
void as_global_textformat_ctor(const fn_call& fn);
} // namespace swf

#endif
