// Characters found by dotted instance paths, the search index, and the changes the game makes to them:
// text, frames, visibility, colours, filters, position, members and script calls.
#include "menu/RudezeRA.h"

#include "avm/as_environment.h"
#include "avm/call_method.h"
#include "base/log.h"
#include "display/sprite_instance.h"
#include "display/bitmap_info.h"
#include "display/render_handler.h"
#include "player/bitmap_character.h"
#include "player/player.h"
#include "player/root.h"
#include "text/edit_text_character.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Null counts as "not a clip", so callers can pass the result of a failed Find straight in.
bool isClip(const swf::character* ch)
{
	return ch != nullptr && ch->is(swf::SPRITE_INSTANCE);
}

bool isTextField(const swf::character* ch)
{
	return ch != nullptr && ch->is(swf::EDIT_TEXT_CHARACTER);
}

swf::sprite_instance* asClip(swf::character* ch)
{
	return isClip(ch) ? static_cast<swf::sprite_instance*>(ch) : nullptr;
}

//! Parent steps from ch up to ancestor; -1 when the walk ends (a missing or dead parent) before it.
int distanceUpTo(swf::character* ch, const swf::character* ancestor)
{
	// The character itself is 0 steps away, its parent 1, and so on.
	int steps = 0;
	for (swf::character* at = ch; at != nullptr; at = at->get_parent(), ++steps)
		if (at == ancestor)
			return steps;
	return -1;
}

// The result holds at least one part, so back() is valid on it: "" gives one empty string, and
// "a..b" gives "a", "" and "b". The path must not be null.
std::vector<std::string> splitPath(const char* path)
{
	std::vector<std::string> parts;
	const char* start = path;
	for (const char* p = path;; ++p)
		if (*p == '.' || *p == 0)
		{
			parts.emplace_back(start, size_t(p - start));
			if (*p == 0)
				break;
			start = p + 1;
		}
	return parts;
}

//! The dotted path of ch's named ancestors and itself; false when it holds more names or bytes than an
//! index entry keeps: such a character is left out of the index rather than indexed under a cut path.
bool dottedPath(swf::character* ch, char* out, int size, int maxNames)
{
	// Names are gathered from the character upwards and joined in reverse. Unnamed ancestors leave
	// no trace: "ok" in an unnamed clip in "menu" gives "menu.ok".
	std::vector<const char*> names;
	for (swf::character* at = ch; at != nullptr; at = at->get_parent())
		if (at->m_name.size() > 0)
			names.push_back(at->m_name.c_str());
	if (int(names.size()) > maxNames)
		return false;
	std::string joined;
	for (auto it = names.rbegin(); it != names.rend(); ++it)
		joined += (joined.empty() ? "" : ".") + std::string(*it);
	// The comparison leaves room for the terminating zero: with a size of 256 the longest path
	// kept is 255 bytes.
	if (int(joined.size()) >= size)
		return false;
	std::memcpy(out, joined.c_str(), joined.size() + 1);
	return true;
}

// Each cast keeps the low byte of the shifted value: 0x80FF2010 gives red 255, green 32, blue 16,
// alpha 128.
swf::rgba packedToRgba(unsigned int colour)
{
	return swf::rgba(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), uint8_t(colour >> 24));
}
} // namespace

// ---- lookup

void RudezeRA::CollectCharacters(swf::character* start, const char* pattern, int flags)
{
	// Results are appended to collected without clearing it, which is what lets the recursion
	// below build one list. FindCharacters is the entry that starts from an empty list.
	if (start == nullptr)
		return;
	swf::sprite_instance* clip = asClip(start);
	// Only clips carry the enabled flag, so other characters pass this test whatever the flags
	// say.
	if ((flags & COLLECT_ENABLED) && clip != nullptr && !clip->get_enabled_flag())
		return;
	if ((flags & COLLECT_VISIBLE) && !start->get_visible())
		return;
	const char* name = start->m_name.c_str();
	// The pattern is a case-sensitive substring, and null or "" matches each name. A character
	// that fails here is only left out itself; its children are still visited below.
	if ((pattern == nullptr || std::strstr(name, pattern) != nullptr) && !((flags & COLLECT_NAMED) && name[0] == 0))
		collected.push_back(start);
	if (clip == nullptr)
		return;
	swf::display_list& children = clip->get_display_list();
	for (int i = 0; i < children.size(); ++i)
		CollectCharacters(children.get_character(i), pattern, flags);
}

// The reference returned is the handle's own list, which each path lookup also overwrites. Copy
// the pointers out before calling Find or a path form of another method while walking them.
RudezeRA::CharacterIterator& RudezeRA::FindCharacters(swf::character* start, const char* pattern, int flags)
{
	collected.resize(0);
	CollectCharacters(start, pattern, flags);
	return collected;
}

swf::character* RudezeRA::Find(const char* dottedPath, swf::character* start)
{
	// Each name is searched for in the whole subtree of the character found for the name before,
	// so a path may skip levels: "menu.ok" also finds an "ok" several clips below "menu". The
	// start is a candidate too, at distance 0.
	if (dottedPath == nullptr || start == nullptr)
		return nullptr;
	swf::character* current = start;
	for (const std::string& component : splitPath(dottedPath))
	{
		// The substring search only narrows the candidates; the exact comparison below decides.
		// Flags of 0 let invisible and disabled characters be found as well.
		FindCharacters(current, component.c_str(), 0);
		swf::character* nearest = nullptr;
		int nearestDistance = 0;
		for (int i = 0; i < collected.size(); ++i)
		{
			swf::character* ch = collected[i];
			// An empty name matches nothing, so "", "a..b" and "a." all end in null.
			if (component.empty() || component != ch->m_name.c_str())
				continue;
			// The fewest parent steps win. With equal distances the earlier character in pre-order
			// stays, because the comparison is strict. A broken parent chain gives -1 and rules
			// the candidate out.
			const int distance = distanceUpTo(ch, current);
			if (distance >= 0 && (nearest == nullptr || distance < nearestDistance))
			{
				nearest = ch;
				nearestDistance = distance;
			}
		}
		if (nearest == nullptr)
			return nullptr;
		current = nearest;
	}
	return current;
}

swf::character* RudezeRA::Find(const char* dottedPath)
{
	if (dottedPath == nullptr || root == nullptr)
		return nullptr;
	// With no context this step yields null and the search goes on under the root's movie, so a
	// name below the context hides the same name elsewhere.
	if (swf::character* found = Find(dottedPath, context))
		return found;
	swf::character* movie = root->get_root_movie();
	if (swf::character* found = Find(dottedPath, movie))
		return found;
	swf::as_environment* environment = movie->get_environment();
	swf::as_object* target = environment != nullptr ? environment->find_target(swf::as_value(dottedPath)) : nullptr;
	// A script path can also lead to an object that is not on the display list, so the type is
	// checked before the downcast.
	return target != nullptr && target->is(swf::CHARACTER) ? static_cast<swf::character*>(target) : nullptr;
}

RudezeRA::SearchIndex* RudezeRA::GetSearchIndex()
{
	// The index is rebuilt from the current context on each call and is empty without one. Its
	// entries are plain pointers, so fetch it again after the movie has changed. Building it also
	// replaces the last FindCharacters result.
	searchIndex.Init(*this, context);
	return &searchIndex;
}

void RudezeRA::SearchIndex::Clear()
{
	// The table holds owning pointers, so the lists are deleted before the table forgets them.
	for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
		delete it->second;
	m_entries.clear();
}

void RudezeRA::SearchIndex::Init(RudezeRA& owner, swf::character* start)
{
	Clear();
	if (start == nullptr)
		return;
	// This is the owner's shared list, so nothing in the loop may do another lookup.
	CharacterIterator& named = owner.FindCharacters(start, nullptr, COLLECT_NAMED);
	for (int i = 0; i < named.size(); ++i)
	{
		Entry entry;
		entry.character = named[i];
		// The stored path runs up to the topmost named ancestor, beyond start, so a search may
		// also name clips above the context.
		if (!dottedPath(named[i], entry.path, PATH_SIZE, MAX_PATH_NAMES))
			continue;
		// Several characters can share one name; they go into one list in pre-order, which makes
		// the first match in Find predictable.
		swf::array<Entry>* list = nullptr;
		if (!m_entries.get(named[i]->m_name, &list))
		{
			list = new swf::array<Entry>();
			m_entries.add(named[i]->m_name, list);
		}
		list->push_back(entry);
	}
}

swf::character* RudezeRA::SearchIndex::Find(const char* dottedPath) const
{
	if (dottedPath == nullptr)
		return nullptr;
	const std::vector<std::string> components = splitPath(dottedPath);
	swf::array<Entry>* list = nullptr;
	if (!m_entries.get(swf::rt_string(components.back().c_str()), &list))
		return nullptr;
	// Each name is looked for after the end of the previous one, and a match must finish at the
	// path's end. For "menu.ok" against "root.menu.ok", "menu" is found at 5 and moves from to 9,
	// then "ok" at 10 moves it to 12, the path's length.
	for (int i = 0; i < list->size(); ++i)
	{
		const Entry& entry = (*list)[i];
		const size_t length = std::strlen(entry.path);
		size_t from = 0;
		for (const std::string& component : components)
		{
			const char* at = std::strstr(entry.path + from, component.c_str());
			if (at == nullptr)
				break;
			from = size_t(at - entry.path) + component.size();
			if (from == length)
				return entry.character;
		}
	}
	return nullptr;
}

void RudezeRA::TraceHierarchy(swf::character* ch, int flags, int depth)
{
	// A null character stands for the whole movie.
	if (ch == nullptr)
		ch = GetFlashRoot();
	if (ch == nullptr)
		return;
	if (depth == 0)
		swf::log_msg("Hierarchy:\n");
	// Bit 1 leaves out invisible characters and those whose alpha multiplier, combined with their
	// ancestors', is zero, together with their subtrees.
	if ((flags & 1) && (!ch->get_visible() || float(ch->get_world_cxform().m_[3][0]) == 0.0f))
		return;
	const std::string indent(size_t(depth) * 3, ' ');
	const char* name = ch->m_name.c_str();
	if (isTextField(ch))
		swf::log_msg("%s edit: '%s' text='%s' @ %p\n", indent.c_str(), name, GetText(ch), static_cast<void*>(ch));
	else if (swf::sprite_instance* clip = asClip(ch))
	{
		swf::log_msg("%s sprite: '%s' f=%d %s @ %p\n", indent.c_str(), name, clip->get_current_frame(),
		             clip->get_play_state() != swf::character::PLAY ? "STOP" : "PLAY", static_cast<void*>(ch));
		swf::display_list& children = clip->get_display_list();
		for (int i = 0; i < children.size(); ++i)
			TraceHierarchy(children.get_character(i), flags, depth + 1);
	}
	else
		swf::log_msg("%s ch: '%s' @ %p\n", indent.c_str(), name, static_cast<void*>(ch));
}

void RudezeRA::DBG_TraceContextInformation(swf::character* ch)
{
	FindCharacters(ch, nullptr, 0);
	for (int i = 0; i < collected.size(); ++i)
		std::printf("Found child named %s\n", collected[i]->m_name.c_str());
	for (int i = 0; i < collected.size(); ++i)
		if (isClip(collected[i]))
			std::printf("child is a sprite ...\n");
}

// ---- text

const char* RudezeRA::GetText(swf::character* ch)
{
	// Null means "not a text field" and so differs from the empty text of a field.
	return isTextField(ch) ? static_cast<swf::edit_text_character*>(ch)->get_text().c_str() : nullptr;
}

const char* RudezeRA::GetText(const char* dottedPath)
{
	return GetText(Find(dottedPath));
}

void RudezeRA::SetText(swf::character* ch, const char* text, bool html)
{
	// A null text empties the field.
	if (isTextField(ch))
		static_cast<swf::edit_text_character*>(ch)->set_text_value(text != nullptr ? text : "", html);
}

void RudezeRA::SetText(const char* dottedPath, const char* text, bool html)
{
	SetText(Find(dottedPath), text, html);
}

//! Formats into a buffer as long as the text needs: a fixed one would cut or overrun long texts.
void RudezeRA::FormatInto(swf::character* ch, bool html, const char* format, va_list args)
{
	if (ch == nullptr || format == nullptr)
		return;
	// Formatting uses up an argument list, and it is needed twice: the copy serves the measuring
	// pass and args the real one.
	va_list measure;
	va_copy(measure, args);
	// The length excludes the terminating zero, hence the extra byte below: "Score %d" with 120
	// measures 9 and gets a buffer of 10. A negative result is a formatting error and leaves the
	// field's text alone.
	const int length = std::vsnprintf(nullptr, 0, format, measure);
	va_end(measure);
	if (length < 0)
		return;
	std::vector<char> text(size_t(length) + 1);
	std::vsnprintf(text.data(), text.size(), format, args);
	SetText(ch, text.data(), html);
}

void RudezeRA::FormatText(swf::character* ch, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	FormatInto(ch, false, format, args);
	va_end(args);
}

void RudezeRA::FormatText(const char* dottedPath, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	FormatInto(Find(dottedPath), false, format, args);
	va_end(args);
}

void RudezeRA::FormatHTML(swf::character* ch, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	FormatInto(ch, true, format, args);
	va_end(args);
}

void RudezeRA::FormatHTML(const char* dottedPath, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	FormatInto(Find(dottedPath), true, format, args);
	va_end(args);
}

// ---- frames

bool RudezeRA::GotoFrame(swf::character* ch, const char* label, bool play)
{
	// When the label does not exist the method returns before touching the play state, which
	// SetEnabled relies on to try a second label.
	if (!isClip(ch) || label == nullptr || !ch->goto_labeled_frame(label))
		return false;
	ch->set_play_state(play ? swf::character::PLAY : swf::character::STOP);
	return true;
}

bool RudezeRA::GotoFrame(const char* dottedPath, const char* label, bool play)
{
	return GotoFrame(Find(dottedPath), label, play);
}

void RudezeRA::GotoFrame(swf::character* ch, int frame, bool play)
{
	if (!isClip(ch))
		return;
	ch->goto_frame(frame);
	ch->set_play_state(play ? swf::character::PLAY : swf::character::STOP);
}

void RudezeRA::GotoFrame(const char* dottedPath, int frame, bool play)
{
	GotoFrame(Find(dottedPath), frame, play);
}

// The last parameter has no effect. False means that there is no such clip or label.
bool RudezeRA::PlayAnim(swf::character* ch, const char* label, int)
{
	return GotoFrame(ch, label, true);
}

bool RudezeRA::PlayAnim(const char* dottedPath, const char* label, int)
{
	return GotoFrame(Find(dottedPath), label, true);
}

int RudezeRA::GetFrameCount(swf::character* ch)
{
	return isClip(ch) ? ch->get_frame_count() : 0;
}

int RudezeRA::GetFrameCount(const char* dottedPath)
{
	return GetFrameCount(Find(dottedPath));
}

bool RudezeRA::IsAnimOver(swf::character* ch)
{
	// Frames count from 0, so a clip of 10 frames is over at frame 9, and a clip of one frame at
	// once. Playing or stopped makes no difference, and anything but a clip is never over.
	return isClip(ch) && ch->get_current_frame() >= ch->get_frame_count() - 1;
}

bool RudezeRA::IsAnimOver(const char* dottedPath)
{
	return IsAnimOver(Find(dottedPath));
}

void RudezeRA::SetEnabled(swf::character* ch, bool enabled)
{
	swf::sprite_instance* clip = asClip(ch);
	if (clip == nullptr)
		return;
	// Animations start only on a real change, so repeating a call does not restart them. Clips
	// without an "activated" label fall back to "focus_out"; a missing label is harmless.
	if (clip->get_enabled_flag() != enabled)
	{
		if (!enabled)
			GotoFrame(clip, "disabled", true);
		else if (!GotoFrame(clip, "activated", true))
			GotoFrame(clip, "focus_out", true);
	}
	// Set last, since the test above needs the old value. The flag changes even when the clip has
	// none of the labels.
	clip->set_enabled_flag(enabled);
}

void RudezeRA::SetEnabled(const char* dottedPath, bool enabled)
{
	SetEnabled(Find(dottedPath), enabled);
}

// ---- look and place

void RudezeRA::SetVisible(const char* dottedPath, bool visible)
{
	if (swf::character* ch = Find(dottedPath))
		ch->set_visible(visible);
}

float RudezeRA::GetAlpha(swf::character* ch)
{
	// This is the character's own multiplier, without its ancestors' share, unlike the world
	// transform used in TraceHierarchy.
	return ch != nullptr ? float(ch->m_cxform->m_[3][0]) : 0.0f;
}

void RudezeRA::SetAlpha(const char* dottedPath, float alpha)
{
	swf::character* ch = Find(dottedPath);
	if (ch == nullptr)
		return;
	// Starting from a fresh transform means that a tint set earlier by SetColorTransform is
	// replaced, not combined with the alpha.
	swf::cxform cx;
	cx.m_[3][0] = alpha; // an infinity is stored as 0
	ch->set_cxform(cx);
}

void RudezeRA::SetColorTransform(swf::character* ch, unsigned int multiply, unsigned int add)
{
	if (ch == nullptr)
		return;
	swf::cxform cx;
	const int shifts[4] = {16, 8, 0, 24}; // red, green, blue, alpha of 0xAARRGGBB
	for (int channel = 0; channel < 4; ++channel)
	{
		// A multiplier of 0x80FFFFFF keeps the colours at 1.0 and gives alpha 128/255, about 0.5;
		// an addition of 0x00200000 adds 32 to red.
		cx.m_[channel][0] = float((multiply >> shifts[channel]) & 0xFF) / 255.0f;
		cx.m_[channel][1] = float((add >> shifts[channel]) & 0xFF);
	}
	ch->set_cxform(cx);
}

void RudezeRA::SetColorTransform(const char* dottedPath, unsigned int multiply, unsigned int add)
{
	SetColorTransform(Find(dottedPath), multiply, add);
}

void RudezeRA::SetColorFilter(swf::character* ch, int index, unsigned int colour)
{
	if (ch == nullptr || index < 0 || index >= ch->m_effect->m_filters.size())
		return;
	// Work on a copy: after a first call m_effect already points at the character's own script
	// effect, and clearing that below would otherwise empty the very list being read.
	swf::effect changed;
	changed.m_blend_mode = ch->m_effect->m_blend_mode;
	for (int i = 0; i < ch->m_effect->m_filters.size(); ++i)
		changed.m_filters.push_back(ch->m_effect->m_filters[i]);
	swf::filter& target = changed.m_filters[index];
	// Filter colours are kept blue first, as the filter rasters are.
	const swf::rgba c = packedToRgba(colour);
	// Red and blue change places: 0xFFFF8000 is read as 255, 128, 0 and stored as 0, 128, 255.
	const swf::rgba stored(c.m_b, c.m_g, c.m_r, c.m_a);
	if (target.m_id == swf::filter::DROP_SHADOW)
		target.drop_shadow_color = stored;
	else if (target.m_id == swf::filter::GLOW)
		target.glow_color = stored;
	swf::character::custom* own = ch->get_custom();
	own->m_script_effect.m_blend_mode = changed.m_blend_mode;
	own->m_script_effect.m_filters.resize(0);
	for (int i = 0; i < changed.m_filters.size(); ++i)
		own->m_script_effect.m_filters.push_back(changed.m_filters[i]);
	// The character now uses its own effect, so others that share the one it pointed at before
	// keep their colours.
	ch->m_effect = &own->m_script_effect;
}

void RudezeRA::SetColorFilter(const char* dottedPath, int index, unsigned int colour)
{
	SetColorFilter(Find(dottedPath), index, colour);
}

void RudezeRA::SetPosition(swf::character* ch, int x, int y)
{
	if (ch == nullptr)
		return;
	const swf::matrix& current = *ch->m_matrix;
	swf::matrix m;
	// The matrix is rebuilt from two scales and an angle, so nothing else of the old one carries
	// over.
	m.set_scale_rotation(current.get_x_scale(), current.get_y_scale(), current.get_rotation());
	// Translations are in twips, 20 to a pixel: x = 15 is stored as 300.
	m.m_[0][2] = float(x) * 20.0f;
	m.m_[1][2] = float(y) * 20.0f;
	ch->set_matrix(m);
}

void RudezeRA::SetPosition(const char* dottedPath, int x, int y)
{
	SetPosition(Find(dottedPath), x, y);
}

swf::character* RudezeRA::SetTexture(const char* dottedPath, zaz::video::ITexture* texture)
{
	swf::character* ch = Find(dottedPath);
	if (!isClip(ch) || texture == nullptr)
		return nullptr;
	if (ch == GetFlashRoot())
	{
		swf::log_error("character can't replace _root\n");
		return nullptr;
	}
	// The smart pointers keep the new image and definition alive until replace_me has returned.
	swf::smart_ptr<swf::bitmap_info> image = swf::render::create_bitmap_info_texture(texture);
	swf::smart_ptr<swf::bitmap_character> definition = new swf::bitmap_character(ch->get_player(), image.get_ptr());
	return ch->replace_me(definition.get_ptr());
}

// ---- script values and calls

void RudezeRA::SetMember(const char* dottedPath, const char* member, const swf::as_value& value)
{
	if (dottedPath == nullptr || member == nullptr || root == nullptr)
		return;
	swf::as_object* target = Find(dottedPath);
	if (target == nullptr)
	{
		// Find accepts only characters from a script path; this second try takes whatever object
		// the path names, so members of plain script objects can be set too.
		swf::as_environment* environment = root->get_root_movie()->get_environment();
		target = environment != nullptr ? environment->find_target(swf::as_value(dottedPath)) : nullptr;
	}
	if (target != nullptr)
		target->set_member(member, value);
}

void RudezeRA::SetMember(const char* dottedPath, const char* member, int value)
{
	// Integers go to the script as double numbers.
	SetMember(dottedPath, member, swf::as_value(double(value)));
}

void RudezeRA::SetMember(const char* dottedPath, const char* member, const char* value)
{
	SetMember(dottedPath, member, swf::as_value(value != nullptr ? value : ""));
}

void RudezeRA::SetLocalVariable(const char* dottedPath, const char* variable, const swf::as_value& value)
{
	if (dottedPath == nullptr || variable == nullptr || root == nullptr)
		return;
	swf::as_object* target = Find(dottedPath);
	if (target == nullptr)
	{
		swf::as_environment* environment = root->get_root_movie()->get_environment();
		target = environment != nullptr ? environment->find_target(swf::as_value(dottedPath)) : nullptr;
	}
	// Locals live in a clip's environment, so any other kind of target is ignored.
	if (target == nullptr || !target->is(swf::SPRITE_INSTANCE))
		return;
	if (swf::as_environment* environment = static_cast<swf::sprite_instance*>(target)->get_environment())
		environment->set_local(variable, value);
}

bool RudezeRA::InvokeASCallback(swf::character* ch, const char* function, const swf::as_value* args, int nargs)
{
	if (ch == nullptr || function == nullptr)
		return false;
	// A character that is not a clip, such as a text field, runs the call in its parent clip's
	// environment, while the call is still made on the character itself.
	swf::character* owner = isClip(ch) ? ch : nullptr;
	if (owner == nullptr && isClip(ch->get_parent()))
		owner = ch->get_parent();
	swf::as_environment* environment = owner != nullptr ? owner->get_environment() : nullptr;
	if (environment == nullptr)
		return false;
	// The script may remove the character from the movie; this reference keeps it alive until the
	// call has returned.
	swf::smart_ptr<swf::character> hold(ch);
	LogScope scope(*this);
	swf::call_method(environment, ch, function, args, nargs);
	// True says that the call was attempted; the function's own result is not reported.
	return true;
}

bool RudezeRA::InvokeASCallback(const char* dottedPath, const char* function, const swf::as_value* args, int nargs)
{
	return InvokeASCallback(Find(dottedPath), function, args, nargs);
}

// False only means that there was no character; the callback and user pointer are passed on
// unchecked.
bool RudezeRA::RegisterDisplayCallback(swf::character* ch, swf::character::display_callback callback, void* user)
{
	if (ch == nullptr)
		return false;
	ch->set_display_callback(callback, user);
	return true;
}

bool RudezeRA::RegisterDisplayCallback(const char* dottedPath, swf::character::display_callback callback, void* user)
{
	return RegisterDisplayCallback(Find(dottedPath), callback, user);
}
