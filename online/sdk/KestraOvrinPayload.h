// Reading answer payloads of the online UI's components: bounded fields, numbers and the avatar-id rule.
#ifndef KESTRA_OVRIN_PAYLOAD_H
#define KESTRA_OVRIN_PAYLOAD_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra
{
//! A text a component keeps from an answer; absent (getters give null) until an answer fills it.
using OvrinText = std::optional<std::string>;

//! The length of the Base64 of `bytes` bytes. Keeping that much of a Base64 text keeps, decoded, the first
//! `bytes` bytes of what the whole text decodes to (a Base64 text cut after a group of four decodes to the start
//! of the whole one's decoding).
constexpr size_t Base64Length(size_t bytes)
{
	return (bytes + 2) / 3 * 4;
}

class OvrinPayload
{
public:
	//! Field n of text split at separator. Empty when it is missing or when it does not fit a buffer of
	//! capacity bytes with its terminator (an over-long value from the service is dropped, never cut or spilled).
	static std::string Field(std::string_view text, int n, char separator, size_t capacity);
	//! Field n of text split at separator, cut as Bounded cuts to fit a buffer of capacity bytes with its
	//! terminator; empty when it is missing.
	static std::string CutField(std::string_view text, int n, char separator, size_t capacity);
	//! Field n read as a decimal number (leading blanks and a sign allowed) through capacity bytes; 0 when
	//! missing, too long or not a number.
	static int IntField(std::string_view text, int n, char separator, size_t capacity);
	static double DoubleField(std::string_view text, int n, char separator, size_t capacity);
	//! Every field of text split at separator, in one pass; an empty text gives one empty field. The views point
	//! into text.
	static std::vector<std::string_view> Split(std::string_view text, char separator);
	//! The field of text that starts at `at`, moving `at` past it and its separator; `more` tells whether
	//! another field follows. Walking a text this way splits it as Split does, as far as the caller goes.
	static std::string_view NextField(std::string_view text, char separator, size_t& at, bool& more);
	//! At most `most` fields of text from field `first` on, walked with NextField: the rest of a long text is
	//! never looked at. The views point into text.
	static std::vector<std::string_view> Fields(std::string_view text, char separator, size_t first, size_t most);
	//! The entries of a counted list "<unused>|<n>|<unused>|<entry>|...": the first n of those present, at most
	//! `most`; n is read through numberCapacity bytes.
	static std::vector<std::string_view> CountedList(std::string_view text, size_t most, size_t numberCapacity);
	//! Field n of fields, empty when it is missing or does not fit capacity bytes with its terminator.
	static std::string Part(const std::vector<std::string_view>& fields, size_t n, size_t capacity);
	static int IntPart(const std::vector<std::string_view>& fields, size_t n, size_t capacity);
	static double DoublePart(const std::vector<std::string_view>& fields, size_t n, size_t capacity);
	//! Fields stepped over or handed out by the readers above since the last reset: the work of parsing an
	//! answer, which stays proportional to its size when every list is split once.
	static unsigned long long FieldVisits() { return s_fieldVisits; }
	static void ResetFieldVisits() { s_fieldVisits = 0; }

	//! The most a component keeps of a text the screens show whole on a page (a message's body, the attention
	//! text): a page holds 1000 wrapped lines of some forty characters, and a message written on the handheld
	//! is under a kilobyte.
	static constexpr size_t kMaxPageTextBytes = 64 * 1024;
	//! The most kept of a page text that may come in Base64 (a message's body): its decoding holds a byte past
	//! kMaxPageTextBytes, so that the screen that decodes it can cut it between characters.
	static constexpr size_t kMaxEncodedPageTextBytes = Base64Length(kMaxPageTextBytes + 1);
	//! The text cut to at most `most` bytes, before a character that would not fit whole.
	static std::string Bounded(std::string_view text, size_t most);
	//! The length of Bounded(text, most).
	static size_t BoundedLength(std::string_view text, size_t most);
	//! The text (null: empty) into a buffer of capacity bytes with its terminator, cut as Bounded cuts.
	static void CopyBounded(char* out, size_t capacity, const char* text);

	//! Number of occurrences of c.
	static int Count(std::string_view text, char c);

	//! The avatar id rule: an id that begins with 's' gets "-" and its update time appended, then every ':' of
	//! the whole text becomes '@' (the screens name cached pictures after it). A NUL becomes the bytes C0 80, so
	//! that the id is whole as a C string. Empty when the result does not fit capacity bytes.
	static std::string AvatarId(const std::string& id, std::string_view updateTime, size_t capacity);
	//! The id to send back: an 's' id is cut before its first '-' (the time the rule appended). False when the
	//! id is null or longer than 63 characters.
	static bool CutAvatarId(const char* id, std::string& out);

	//! The text of a kept value, or null when it is absent.
	static const char* CStr(const OvrinText& text) { return text ? text->c_str() : nullptr; }

private:
	static unsigned long long s_fieldVisits;
};
} // namespace kestra

#endif
