// The Color object and its four methods, working on the target's script-set colour transform.
#include "builtins/as_color.h"

#include "avm/fn_call.h"
#include "builtins/builtin_table.h"
#include "display/character.h"
#include "player/player.h"

#include <cmath>
#include <cstdint>

namespace swf
{
namespace
{
// The constructor installs these rows on each Color object it makes; every handler finds its clip
// again through live_target, so none of them runs on a dead target.
const builtin_entry k_methods[] = {
	{"getRGB", as_color_getRGB, builtin_entry::HIDDEN},
	{"setRGB", as_color_setRGB, builtin_entry::HIDDEN},
	{"getTransform", as_color_gettransform, builtin_entry::HIDDEN},
	{"setTransform", as_color_settransform, builtin_entry::HIDDEN},
};

//! The float nearest 1/255.
const float k_one_255th = 0.003921569f;
//! 100/255: a 0..255 channel as a percentage.
const float k_percent_per_step = 0.3921569f;

// Row index into cxform's m_, whose column 0 holds the multiplier. The two name tables below
// follow the same order, so one loop counter serves all three.
enum channel
{
	RED,
	GREEN,
	BLUE,
	ALPHA,
	CHANNEL_COUNT
};

//! The members of getTransform and setTransform per channel: the percentage and the 0..255 value.
const char* const k_percent_names[CHANNEL_COUNT] = {"ra", "ga", "ba", "aa"};
const char* const k_scale_names[CHANNEL_COUNT] = {"rb", "gb", "bb", "ab"};

//! The channel byte of 255 x multiplier: its ceiling, truncated to 32 bits, low 8 bits.
int channel_byte(float multiplier)
{
	// Rounds up, so a multiplier of 0.5 gives 127.5 and then 128. The negated range test below
	// also catches NaN, which fails both comparisons, before the cast to int32_t, which is
	// undefined for such values.
	const float scaled = std::ceil(255.0f * multiplier);
	if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
		return 0;
	// Wraps instead of clamping: a multiplier of 2.0 gives 510, which reads as 254, and -0.5 gives
	// -127, which reads as 129.
	return int32_t(scaled) & 0xFF;
}

//! The Color of the call, when its target is alive.
character* live_target(const fn_call& fn, as_color** color)
{
	*color = cast_to<as_color>(fn.this_ptr);
	return *color == nullptr ? nullptr : (*color)->get_target();
}
} // namespace

as_color::as_color(player* owner, character* target) : as_object(owner), m_target(target)
{
	// A copy taken once: later setRGB or setTransform calls change the target's transform but not
	// this base.
	if (target != nullptr)
		m_base = *target->m_cxform;
	install_builtins(this, make_builtin_table(k_methods), owner);
}

character* as_color::get_target()
{
	character* target = m_target.get_ptr();
	if (target == nullptr)
		m_target = nullptr;
	return target;
}

void as_global_color_ctor(const fn_call& fn)
{
	if (fn.nargs != 1)
		return;
	character* target = cast_to<character>(fn.arg(0).to_object());
	if (target == nullptr)
		return;
	player* owner = fn.get_player();
	const smart_ptr<as_color> color = new as_color(owner, target);
	as_value ctor;
	if (owner != nullptr && owner->get_global()->get_member("Color", &ctor))
		color->set_ctor(ctor);
	fn.set_result(as_value(static_cast<as_object*>(color.get_ptr())));
}

void as_color_getRGB(const fn_call& fn)
{
	as_color* color = nullptr;
	character* target = live_target(fn, &color);
	if (target == nullptr)
		return;
	const cxform& cx = *target->m_cxform;
	// Multipliers 1, 0.5 and 0 give 0xFF, 0x80 and 0x00, so the result is 0xFF8000.
	const int rgb = channel_byte(cx.m_[RED][0]) << 16 | channel_byte(cx.m_[GREEN][0]) << 8 | channel_byte(cx.m_[BLUE][0]);
	fn.set_result(as_value(rgb));
}

void as_color_setRGB(const fn_call& fn)
{
	as_color* color = nullptr;
	character* target = live_target(fn, &color);
	if (target == nullptr || fn.nargs < 1)
		return;
	const int32_t rgb = fn.arg(0).to_int();
	// Edits a copy of the whole transform, so whatever is not overwritten goes back unchanged
	// through set_cxform.
	cxform cx = *target->m_cxform;
	cx.m_[RED][0] = float((rgb >> 16) & 0xFF) * k_one_255th;
	cx.m_[GREEN][0] = float((rgb >> 8) & 0xFF) * k_one_255th;
	cx.m_[BLUE][0] = float(rgb & 0xFF) * k_one_255th;
	target->set_cxform(cx);
}

void as_color_gettransform(const fn_call& fn)
{
	as_color* color = nullptr;
	character* target = live_target(fn, &color);
	if (target == nullptr)
		return;
	const cxform& cx = *target->m_cxform;
	const smart_ptr<as_object> out = new as_object(fn.get_player());
	for (int c = RED; c < CHANNEL_COUNT; ++c)
	{
		// Both members come from the rounded byte, not from the multiplier itself: 0.5 reads as
		// 128 and about 50.2 percent, and 2.0 as 254 and about 99.6 percent.
		const int value = channel_byte(cx.m_[c][0]);
		out->set_member(k_percent_names[c], as_value(double(float(value) * k_percent_per_step)));
		out->set_member(k_scale_names[c], as_value(value));
	}
	fn.set_result(as_value(out.get_ptr()));
}

void as_color_settransform(const fn_call& fn)
{
	as_color* color = nullptr;
	character* target = live_target(fn, &color);
	if (target == nullptr || fn.nargs < 1 || !fn.arg(0).is_object())
		return;
	as_object* given = fn.arg(0).to_object();
	if (given == nullptr)
		return;
	// Starts from the base, not the current transform, so repeated calls do not compound and a
	// channel the object leaves out returns to its base value. A percentage scales the base and
	// wins over the 0..255 member, which ignores the base: with a base of 0.8, "ra" of 50 gives
	// 0.4, while "rb" of 128 alone gives about 0.502.
	cxform cx = color->get_base();
	for (int c = RED; c < CHANNEL_COUNT; ++c)
	{
		as_value member;
		// The cells filter an overflow to infinity into 0.
		if (given->get_member(k_percent_names[c], &member))
			cx.m_[c][0] = (float(color->get_base().m_[c][0]) * 0.01f) * float(member.to_number());
		else if (given->get_member(k_scale_names[c], &member))
			cx.m_[c][0] = float(member.to_number()) * k_one_255th;
	}
	target->set_cxform(cx);
}
} // namespace swf
