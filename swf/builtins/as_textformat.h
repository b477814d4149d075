// The TextFormat object: a plain bag of formatting members that scripts hand to text fields.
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

	bool is(int class_id) const override { return class_id == AS_TEXTFORMAT || as_object::is(class_id); }
};

//! "TextFormat": argument i becomes the member named by entry i of the parameter names ("font", "size",
//! "color", "bold", "italic", "underline", "url", "target", "align", "leftMargin", "rightMargin",
//! "indent", "leading"), unconverted; arguments past the thirteenth have no name and are ignored.
void as_global_textformat_ctor(const fn_call& fn);
} // namespace swf

#endif
